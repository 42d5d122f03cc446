#include "settings/ui/help_index_dialog.h"

#include "core/code_pages.h"
#include "core/language.h"
#include "settings/ui/language_text.h"
#include "core/message_dialogs.h"
#include "settings/help_html.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Item role for the raw index line; the list displays the title alone, so the identifier has to
// travel with the item.
constexpr int kIndexZeile = Qt::UserRole;

QString titelVon(const QByteArray &Zeile)
{
    return ansiToUnicode(TVeskHelpHtml::TopicZeileZuAuftrennen(Zeile).Titel);
}

// Cuts the identifier out of the index line stored in the item; no item gives an empty string.
QString kennungVon(const QListWidgetItem *Item)
{
    if (!Item)
        return {};
    return ansiToUnicode(
        TVeskHelpHtml::TopicZeileZuAuftrennen(Item->data(kIndexZeile).toByteArray()).Kennung);
}

// An item built with the list as parent appends itself and belongs to the list. Row n therefore
// shows Zeilen[n], which EditIndexChange relies on when it uses a list index as a row.
void zeilenFuellen(QListWidget *Liste, const QList<QByteArray> &Zeilen)
{
    Liste->clear();
    for (const QByteArray &z : Zeilen) {
        auto *item = new QListWidgetItem(titelVon(z), Liste);
        item->setData(kIndexZeile, z);
    }
}

// The "&" in a label text leads to a control only through setBuddy, which the constructor calls
// once the control below the label exists.
QLabel *beschriftung(QWidget *Seite, QVBoxLayout *Layout, const char *Name, int32_t Nr,
                     const QString &Vorgabe)
{
    auto *l = new QLabel(SprachtextOderVorgabe(Nr, Vorgabe), Seite);
    l->setObjectName(QString::fromLatin1(Name));
    l->setWordWrap(true);
    Layout->addWidget(l);
    return l;
}

// A control of a page, named and placed below the ones before.
template<typename W>
W *element(QWidget *Seite, QVBoxLayout *Layout, const char *Name, int Stretch = 0)
{
    auto *w = new W(Seite);
    w->setObjectName(QString::fromLatin1(Name));
    Layout->addWidget(w, Stretch);
    return w;
}

// Words that end in a letter are searched as prefixes.
bool endetMitBuchstabe(const QString &S)
{
    if (S.isEmpty())
        return false;
    const QChar c = S.back();
    if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        || (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
        return true;
    // Beyond ASCII a character counts when it has an ANSI code from 128 up, as "ä" does. Digits,
    // blanks and a "*" typed by the user do not count, so "Abra*" gets no second star.
    uint8_t ansi = 0;
    return unicodeCharToAnsi(c.unicode(), ansi) && ansi >= 128;
}

} // namespace

THilfeIndexDlg::THilfeIndexDlg(QWidget *parent) : TDialogForm(parent)
{
    setObjectName(QStringLiteral("HilfeIndexDlg"));
    HelpContext = 2;
    setWindowTitle(QStringLiteral("Hilfethemen"));
    // A window of its own with a taskbar button.
    setWindowFlag(Qt::Window);
    auto *haupt = new QVBoxLayout(this);
    cxPageControl1 = new QTabWidget(this);
    cxPageControl1->setObjectName(QStringLiteral("cxPageControl1"));
    haupt->addWidget(cxPageControl1, 1);

    // The page has no parent yet; addTab hands it to the tab widget, which then owns it.
    cxTabSheetIndex = new QWidget;
    cxTabSheetIndex->setObjectName(QStringLiteral("cxTabSheetIndex"));
    auto *index = new QVBoxLayout(cxTabSheetIndex);
    LabelIndex1 = beschriftung(cxTabSheetIndex, index, "LabelIndex1", 120800110,
                               QStringLiteral("1. &Geben Sie den ersten Buchstaben des gesuchten "
                                              "Wortes ein."));
    EditIndex = element<QLineEdit>(cxTabSheetIndex, index, "EditIndex");
    LabelIndex2 = beschriftung(cxTabSheetIndex, index, "LabelIndex2", 120800120,
                               QStringLiteral("2. &Klicken Sie auf den gewünschten Eintrag und "
                                              "dann auf \"Anzeigen\"."));
    ListBoxIndex = element<QListWidget>(cxTabSheetIndex, index, "ListBoxIndex", 1);
    LabelIndex1->setBuddy(EditIndex);
    LabelIndex2->setBuddy(ListBoxIndex);
    cxPageControl1->addTab(cxTabSheetIndex,
                           SprachtextOderVorgabe(120800100, QStringLiteral("&Index")));

    cxTabSheetSuchen = new QWidget;
    cxTabSheetSuchen->setObjectName(QStringLiteral("cxTabSheetSuchen"));
    auto *suchen = new QVBoxLayout(cxTabSheetSuchen);
    LabelSuchen1 = beschriftung(cxTabSheetSuchen, suchen, "LabelSuchen1", 120800210,
                                QStringLiteral("1. &Geben Sie die zu suchenden Wörter ein."));
    EditSuchen = element<QLineEdit>(cxTabSheetSuchen, suchen, "EditSuchen");
    LabelSuchen2 = beschriftung(cxTabSheetSuchen, suchen, "LabelSuchen2", 120800220,
                                QStringLiteral("2. &Markieren Sie passende Wörter, um die Suche "
                                               "einzugrenzen."));
    ListBoxSuchenWoerter = element<QListWidget>(cxTabSheetSuchen, suchen, "ListBoxSuchenWoerter",
                                                1);
    // A plain click marks or unmarks a word, so several can be combined without a modifier key.
    ListBoxSuchenWoerter->setSelectionMode(QAbstractItemView::MultiSelection);
    LabelSuchen3 = beschriftung(cxTabSheetSuchen, suchen, "LabelSuchen3", 120800230,
                                QStringLiteral("3. &Klicken Sie auf ein Thema und anschließend "
                                               "auf 'Anzeigen'."));
    ListBoxSuchenTitel = element<QListWidget>(cxTabSheetSuchen, suchen, "ListBoxSuchenTitel", 2);
    LabelSuchen1->setBuddy(EditSuchen);
    LabelSuchen2->setBuddy(ListBoxSuchenWoerter);
    LabelSuchen3->setBuddy(ListBoxSuchenTitel);
    cxPageControl1->addTab(cxTabSheetSuchen,
                           SprachtextOderVorgabe(120800200, QStringLiteral("&Suchen")));

    auto *knoepfe = new QHBoxLayout;
    haupt->addLayout(knoepfe);
    knoepfe->addStretch();
    BitBtnOK = new QPushButton(QStringLiteral("Anzeigen"), this);
    BitBtnOK->setObjectName(QStringLiteral("BitBtnOK"));
    BitBtnOK->setDefault(true);
    BitBtnAbbruch = new QPushButton(QStringLiteral("&Abbruch"), this);
    BitBtnAbbruch->setObjectName(QStringLiteral("BitBtnAbbruch"));
    BitBtnHilfe = new QPushButton(QStringLiteral("&Hilfe"), this);
    BitBtnHilfe->setObjectName(QStringLiteral("BitBtnHilfe"));
    for (QPushButton *b : {BitBtnOK, BitBtnAbbruch, BitBtnHilfe})
        knoepfe->addWidget(b);

    TimerSuchen = new QTimer(this);
    TimerSuchen->setObjectName(QStringLiteral("TimerSuchen"));
    // Each start() begins the 500 ms anew: three keys typed 200 ms apart cause one search, half a
    // second after the last.
    TimerSuchen->setInterval(500);
    TimerSuchen->setSingleShot(true);

    connect(BitBtnOK, &QPushButton::clicked, this, &THilfeIndexDlg::BitBtnOKClick);
    connect(BitBtnAbbruch, &QPushButton::clicked, this, &QDialog::reject);
    // A result of its own, apart from accept and reject, tells the caller that help on this dialog
    // was asked for.
    connect(BitBtnHilfe, &QPushButton::clicked, this, [this] { done(mrRetry); });
    connect(TimerSuchen, &QTimer::timeout, this, &THilfeIndexDlg::TimerSuchenTimer);
    // This signal also comes when ListBoxIndexClick sets the text, hence the focus test in
    // EditIndexChange.
    connect(EditIndex, &QLineEdit::textChanged, this, [this] {
        EditIndexChange();
        OkAktualisieren();
    });
    EditIndex->installEventFilter(this);
    connect(ListBoxIndex, &QListWidget::itemClicked, this, [this] {
        ListBoxIndexClick();
        OkAktualisieren();
    });
    connect(ListBoxIndex, &QListWidget::itemDoubleClicked, this, [this] {
        ListBoxIndexClick();
        accept();
    });
    connect(EditSuchen, &QLineEdit::textChanged, this, [this] {
        ToDo = tdEditSuchen;
        TimerSuchen->start();
    });
    connect(ListBoxSuchenWoerter, &QListWidget::itemClicked, this, [this] {
        ToDo = tdListBoxSuchenWoerter;
        TimerSuchen->start();
    });
    // Also reached when titelFuellen selects the first row, so a finished search already sets the
    // topic. When the list is emptied there is no current item and the last identifier stays.
    connect(ListBoxSuchenTitel, &QListWidget::currentItemChanged, this, [this] {
        if (QListWidgetItem *i = ListBoxSuchenTitel->currentItem())
            GewaehlerterTopic = kennungVon(i);
        OkAktualisieren();
    });
    connect(ListBoxSuchenTitel, &QListWidget::itemDoubleClicked, this,
            &THilfeIndexDlg::BitBtnOKClick);
    // Connected after both addTab calls, so the change of page caused by adding the first one is
    // not seen here; AktSheet stays null until showEvent sets it.
    connect(cxPageControl1, &QTabWidget::currentChanged, this, [this] {
        AktSheet = cxPageControl1->currentWidget();
        OkAktualisieren();
    });
    LoadText();
}

void THilfeIndexDlg::showEvent(QShowEvent *Event)
{
    TDialogForm::showEvent(Event);
    cxPageControl1->setCurrentWidget(cxTabSheetIndex);
    // Set by hand, because setCurrentWidget sends no signal when the index page is already the
    // current one.
    AktSheet = cxTabSheetIndex;
    if (Hilfedaten) {
        Hilfedaten->TopicListeFiltern();
        zeilenFuellen(ListBoxIndex, Hilfedaten->TopicListeGefiltert);
    } else {
        ListBoxIndex->clear();
    }
    OkAktualisieren();
    EditIndex->setFocus();
}

// A click into the field selects the row for its text again. The zero timer delays this until the
// press has been handled and the field has the focus that EditIndexChange demands; the press
// itself goes on as usual.
bool THilfeIndexDlg::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == EditIndex && Event->type() == QEvent::MouseButtonPress)
        QTimer::singleShot(0, this, [this] {
            EditIndexChange();
            OkAktualisieren();
        });
    return TDialogForm::eventFilter(Watched, Event);
}

void THilfeIndexDlg::OkAktualisieren()
{
    const bool index = AktSheet == cxTabSheetIndex && !EditIndex->text().isEmpty();
    const bool suchen = AktSheet == cxTabSheetSuchen && ListBoxSuchenTitel->currentItem();
    BitBtnOK->setEnabled(index || suchen);
}

// Selects the title that fits the typed text. The scan stops at the first title not below the
// text, so the list must be in title order: with "Bibel", "Drucken", "Karte", typing "Dr" gives
// row 1. "E" stops at "Karte", which does not begin with it, and falls back to row 1. "A" yields
// -1, no selection; text beyond the last title keeps the last row.
void THilfeIndexDlg::EditIndexChange()
{
    // Only the user's typing moves the selection, not a title taken over.
    if (!EditIndex->hasFocus() || !Hilfedaten)
        return;
    QString gesucht = EditIndex->text();
    // Text and titles both pass through BawUpString, so that they are compared in the same form.
    Hilfedaten->BawUpString(gesucht);
    const QList<QByteArray> &liste = Hilfedaten->TopicListeGefiltert;
    int wahl = int(liste.size()) - 1;
    for (int i = 0; i < int(liste.size()); ++i) {
        QString titel = titelVon(liste.at(i));
        Hilfedaten->BawUpString(titel);
        if (QString::localeAwareCompare(titel, gesucht) < 0)
            continue;
        wahl = titel.startsWith(gesucht) ? i : i - 1;
        break;
    }
    if (wahl < 0 || wahl >= ListBoxIndex->count()) {
        ListBoxIndex->setCurrentRow(-1);
        return;
    }
    ListBoxIndex->setCurrentRow(wahl);
    // Puts the row before the chosen one at the top, so that its predecessor stays visible; row 0
    // has none.
    ListBoxIndex->scrollToItem(ListBoxIndex->item(std::max(wahl - 1, 0)),
                               QAbstractItemView::PositionAtTop);
}

void THilfeIndexDlg::ListBoxIndexClick()
{
    QListWidgetItem *i = ListBoxIndex->currentItem();
    if (!i)
        return;
    EditIndex->setText(i->text());
    // Taken from the item fetched at the start: if the field has the focus, setText may have moved
    // the current row to another title.
    GewaehlerterTopic = kennungVon(i);
}

// Needs Hilfedaten, which the caller has tested. Topics are filtered before they are listed, and
// selecting the first row sets GewaehlerterTopic through the signal.
void THilfeIndexDlg::titelFuellen(const QList<QByteArray> &Titel)
{
    QList<QByteArray> gefiltert;
    Hilfedaten->TopicListeFilternOne(Titel, gefiltert);
    zeilenFuellen(ListBoxSuchenTitel, gefiltert);
    if (ListBoxSuchenTitel->count() > 0)
        ListBoxSuchenTitel->setCurrentRow(0);
}

void THilfeIndexDlg::TimerSuchenTimer()
{
    TimerSuchen->stop();
    if (FSucheLaeuft || !Hilfedaten)
        return;
    // Keeps a timeout that arrives while a search is still running from starting a second one.
    FSucheLaeuft = true;
    QStringList woerter;
    QList<QByteArray> titel;
    if (ToDo == tdEditSuchen) {
        Suchtext = EditSuchen->text();
        if (endetMitBuchstabe(Suchtext))
            Suchtext += QLatin1Char('*');
        Hilfedaten->HilfeSuchen(Suchtext, woerter, titel);
        ListBoxSuchenWoerter->clear();
        ListBoxSuchenWoerter->addItems(woerter);
    } else {
        QStringList gewaehlt;
        for (int i = 0; i < ListBoxSuchenWoerter->count(); ++i)
            if (ListBoxSuchenWoerter->item(i)->isSelected())
                gewaehlt << ListBoxSuchenWoerter->item(i)->text();
        Suchtext = gewaehlt.join(QLatin1Char(';'));
        // The words found are not shown here; refilling the word list would wipe the marks this
        // search was built from.
        Hilfedaten->HilfeSuchen(Suchtext, woerter, titel);
    }
    titelFuellen(titel);
    OkAktualisieren();
    FSucheLaeuft = false;
}

void THilfeIndexDlg::BitBtnOKClick()
{
    if (AktSheet == cxTabSheetIndex) {
        if (!ListBoxIndex->currentItem())
            return;
        // Typing only moves the row, so the topic must be taken over from the current item before
        // closing.
        ListBoxIndexClick();
        accept();
        return;
    }
    if (QListWidgetItem *i = ListBoxSuchenTitel->currentItem()) {
        GewaehlerterTopic = kennungVon(i);
        accept();
    }
}
