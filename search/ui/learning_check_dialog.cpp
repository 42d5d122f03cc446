/*
 * Runs a quiz dialog: the user picks sections, levels and limits, pages through the resulting
 * questions with a scroll bar, and has each answer checked and counted. LZKD holds the questions,
 * the current position and the score, while the dialog turns the current entry into one of several
 * overlapping pages. A changed choice goes through FilterAnwenden and a changed position through
 * the scroll bar's handler; both end in FrageAnzeigen and KnoepfeSetzen. BestaetigenClick checks
 * the input and hands the verdict to AntwortWerten, which counts, stores and moves on or asks what
 * to do next. Block mutes the handlers while the dialog changes its own controls.
 */
#include "search/ui/learning_check_dialog.h"

#include "core/message_dialogs.h"
#include "core/string_routines.h"
#include "core/vocabulary/last_error.h"
#include "search/learning_check_tasks.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

constexpr int kBreite = 830;
constexpr int kHoehe = 425;
constexpr int kAufgabeLinks = 250;
// The task area takes what the choice box leaves, less a margin of 8: 830 - 250 - 8 = 572 pixels.
constexpr int kAufgabeBreite = kBreite - kAufgabeLinks - 8;
constexpr int kSeiteOben = 36;
constexpr int kSeiteHoehe = 330;
constexpr int kFrageHoehe = 70;

QColor lueckenFarbe(int r, int g, int b) { return QColor(r, g, b); }

void setzeGrundfarbe(QLineEdit *Edit, const QColor &Farbe)
{
    QPalette p = Edit->palette();
    p.setColor(QPalette::Base, Farbe);
    Edit->setPalette(p);
}

// Unchecks a button of an exclusive group.
void radioLeeren(QRadioButton *B)
{
    // Qt refuses to uncheck the checked button of an exclusive group, so exclusivity is lifted for
    // the change and restored afterwards. Without this the previous question's choice would stay
    // marked.
    QButtonGroup *g = B->group();
    if (g)
        g->setExclusive(false);
    B->setChecked(false);
    if (g)
        g->setExclusive(true);
}

QLabel *frageLabel(QWidget *Seite)
{
    auto *l = new QLabel(Seite);
    l->setGeometry(8, 4, kAufgabeBreite - 16, kFrageHoehe);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

QString LernzielkontrolleEinfuehrung()
{
    return QStringLiteral(
        "Die Lernzielkontrolle baut auf den Texten zur Bibelkunde auf. Sie ist als Anreiz zum "
        "gründlichen Lesen gedacht, nicht als alleinige Vorbereitung auf eine Prüfung.\n\n"
        "Die Aufgaben umfassen das ganze Alte und Neue Testament (nicht die Apokryphen, die "
        "frühchristlichen Schriften und die thematischen Kapitel). Es gibt vier "
        "Schwierigkeitsstufen; Level 4 entspricht einer Prüfung an der Universität und bietet "
        "Lückentexte zu einzelnen Büchern, die auch der Verweis unter jedem Kapitel direkt "
        "öffnet.\n\n"
        "Es gibt Aufgaben mit mehreren richtigen Antworten, mit einer richtigen Antwort, "
        "Aufgaben zum Ordnen und Lückentexte; sie lassen sich mischen. Mit \"Nur ungelöste "
        "Fragen\" bleiben Fragen weg, die Sie schon einmal richtig beantwortet haben. Nach einer "
        "falschen Antwort führt die Pfeiltaste nach rechts zur nächsten Frage. Die Schaltfläche "
        "\"Hilfe\" öffnet eine Anleitung.\n\n"
        "Sie beginnen mit einem Klick auf den rechten Pfeil der Bildlaufleiste unten.");
}

// --- TLzkOrdnenListe ---------------------------------------------------------

TLzkOrdnenListe::TLzkOrdnenListe(QWidget *parent) : QListWidget(parent)
{
    // The drag code finds a row by dividing the mouse position by kZeilenHoehe, so all rows must
    // have that height. ordnenZeilenSetzen sets it as the size hint of each item.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

// Remembers the current row as the one being dragged. With no current row (-1) no drag starts, and
// ZiehenUeber then does nothing.
void TLzkOrdnenListe::ZiehenBeginnen()
{
    Typ3ListBoxStartIndex = currentRow();
    FZieht = Typ3ListBoxStartIndex >= 0;
}

void TLzkOrdnenListe::ZiehenUeber(int Y)
{
    // The test for an empty list also protects the clamp below, whose upper bound would otherwise
    // be -1 and lie under its lower bound.
    if (!FZieht || count() == 0)
        return;
    const int ziel = std::clamp(Y / kZeilenHoehe, 0, count() - 1);
    const int start = Typ3ListBoxStartIndex;
    if (start < 0 || start >= count())
        return;
    // The pointer is still over the dragged row, so nothing moves and only the listener is told.
    // After a real move the listener hears of it with the next event inside the row or with the
    // release.
    if (ziel == start) {
        if (Geaendert)
            Geaendert();
        return;
    }
    // Above the start the row goes in at the target, below it after it:
    // either way it ends at the target.
    QListWidgetItem *it = takeItem(start);
    insertItem(ziel, it);
    // The dragged row now lives at the target, so the next mouse move has to start from there.
    // With the old index it would pick up a neighbouring row instead.
    Typ3ListBoxStartIndex = ziel;
    setCurrentRow(ziel);
}

void TLzkOrdnenListe::mousePressEvent(QMouseEvent *Event)
{
    // The base class goes first because it makes the pressed row the current one, and
    // ZiehenBeginnen reads the current row.
    QListWidget::mousePressEvent(Event);
    if (Event->button() == Qt::LeftButton)
        ZiehenBeginnen();
    if (Geaendert)
        Geaendert();
}

void TLzkOrdnenListe::mouseMoveEvent(QMouseEvent *Event)
{
    // The base class is left out here, so its own selecting by dragging does not interfere with
    // the moving of rows.
    if (FZieht && (Event->buttons() & Qt::LeftButton))
        ZiehenUeber(int(Event->position().y()));
}

void TLzkOrdnenListe::mouseReleaseEvent(QMouseEvent *Event)
{
    QListWidget::mouseReleaseEvent(Event);
    if (FZieht) {
        FZieht = false;
        if (Geaendert)
            Geaendert();
    }
}

// --- TLernzielkontrolleNachfrageDlg ------------------------------------------

TLernzielkontrolleNachfrageDlg::TLernzielkontrolleNachfrageDlg(QWidget *parent)
    : TDialogForm(parent)
{
    setObjectName(QStringLiteral("LernzielkontrolleNachfrageDlg"));
    setWindowTitle(QStringLiteral("Nachfrage"));
    auto *v = new QVBoxLayout(this);
    LabelText = new QLabel(
        QStringLiteral("Ihre Antwort war leider nicht richtig. Was möchten Sie tun?"), this);
    v->addWidget(LabelText);
    auto *h = new QHBoxLayout;
    ButtonNochmals = new QPushButton(QStringLiteral("&Nochmals versuchen"), this);
    ButtonLoesung = new QPushButton(QStringLiteral("Lösung anzeigen"), this);
    ButtonNochmals->setDefault(true);
    h->addStretch();
    h->addWidget(ButtonNochmals);
    h->addWidget(ButtonLoesung);
    v->addLayout(h);
    // The two buttons end the dialog with different results. AntwortWerten tests only for mrYes,
    // so any other way of closing it counts as trying again.
    connect(ButtonNochmals, &QPushButton::clicked, this, [this] { done(mrRetry); });
    connect(ButtonLoesung, &QPushButton::clicked, this, [this] { done(mrYes); });
}

// --- TLernzielkontrolleDlg ---------------------------------------------------

TLernzielkontrolleDlg::TLernzielkontrolleDlg(QWidget *AOwner, const QString &ADateiErgebnisse,
                                             const QString &ADateiDaten, int AFrage, int AAbschnitt)
    : TDialogForm(AOwner)
{
    HelpContext = 12073;
    Block = true;
    // The question after a wrong answer is a replaceable callback that returns the dialog result.
    // AntwortWerten accepts an empty one and then behaves as for another try.
    Nachfrage = [this] {
        TLernzielkontrolleNachfrageDlg d(this);
        return d.exec();
    };
    // Errors left over from earlier work are cleared first, so that HoleFehler below reports only
    // what creating the data object caused. The message itself waits for showEvent.
    LoescheFehler();
    LZKD = std::make_unique<TLernzielkontrolleDaten>(ADateiDaten, ADateiErgebnisse);
    FOeffnungsFehler = HoleFehler() != 0;
    LZKD->AufrufAbschnitt = AAbschnitt;
    LZKD->AufrufFrage = AFrage;
    baueOberflaeche();
    LabelTitelFrage->setVisible(false);
    LabelErgebnis->setVisible(false);

    SeiteZeigen(PanelVorbemerkung);
    Block = true;
    LZKD->LeseDaten();
    ComboBoxAbschnittVon->addItems(LZKD->AbschnittNamen);
    // Sections count from 1 and combo box rows from 0, so section 3 selects row 2. An empty list
    // is handled separately because the clamp would get an upper bound of -1.
    ComboBoxAbschnittVon->setCurrentIndex(
        LZKD->AbschnittNamen.isEmpty()
            ? -1
            : std::clamp(LZKD->AktuellerAbschnitt - 1, 0, int(LZKD->AbschnittNamen.size()) - 1));
    // The order matters: the end list starts at the chosen section, and FilterAnwenden reads both
    // lists. FilterAnwenden also sets the current question to 0, so the requested question can be
    // set only afterwards.
    BisListeFuellen();
    FilterAnwenden();
    // A negative request stands for the entry numbered AnzahlFragenImAbschnitt. The clamp below
    // limits either value to the selection: with 12 entries a request for 20 becomes 11, and with
    // none it becomes 0.
    LZKD->AktuelleFrage = LZKD->AufrufFrage < 0 ? LZKD->AnzahlFragenImAbschnitt : LZKD->AufrufFrage;
    // A link may ask for more than the selection holds.
    LZKD->AktuelleFrage = std::clamp(LZKD->AktuelleFrage, 0,
                                     std::max(LZKD->AnzahlFragenAusgewaehlt - 1, 0));
    Block = false;
}

TLernzielkontrolleDlg::~TLernzielkontrolleDlg() = default;

void TLernzielkontrolleDlg::baueOberflaeche()
{
    setObjectName(QStringLiteral("LernzielkontrolleDlg"));
    setWindowTitle(QStringLiteral("Lernzielkontrolle"));
    setFixedSize(kBreite, kHoehe);

    // Choice.
    auto *wahl = new QGroupBox(QStringLiteral("Auswahl der Fragen"), this);
    wahl->setGeometry(8, 8, kAufgabeLinks - 16, 352);
    auto *lAbschnitt = new QLabel(QStringLiteral("&Abschnitt:"), wahl);
    lAbschnitt->setGeometry(10, 24, 200, 18);
    ComboBoxAbschnittVon = new QComboBox(wahl);
    ComboBoxAbschnittVon->setMaxVisibleItems(20);
    ComboBoxAbschnittVon->setGeometry(10, 44, 214, 24);
    lAbschnitt->setBuddy(ComboBoxAbschnittVon);
    cxCheckBoxAbschnittBis = new QCheckBox(QStringLiteral("bis"), wahl);
    cxCheckBoxAbschnittBis->setGeometry(10, 74, 60, 22);
    ComboBoxAbschnittBis = new QComboBox(wahl);
    ComboBoxAbschnittBis->setMaxVisibleItems(20);
    ComboBoxAbschnittBis->setGeometry(10, 98, 214, 24);
    ComboBoxAbschnittBis->setEnabled(false);
    auto *lLevel = new QLabel(QStringLiteral("Schwierigkeits-&Level:"), wahl);
    lLevel->setGeometry(10, 132, 200, 18);
    for (int i = 0; i < 4; ++i) {
        CheckBoxLevel[size_t(i)] = new QCheckBox(QString::number(i + 1), wahl);
        CheckBoxLevel[size_t(i)]->setObjectName(QStringLiteral("CheckBoxLevel%1").arg(i + 1));
        CheckBoxLevel[size_t(i)]->setGeometry(10 + i * 52, 152, 48, 22);
        CheckBoxLevel[size_t(i)]->setChecked(true);
    }
    lLevel->setBuddy(CheckBoxLevel[0]);
    cxCheckBoxUngeloest = new QCheckBox(QStringLiteral("Nur ungelöste Fragen"), wahl);
    cxCheckBoxUngeloest->setGeometry(10, 190, 214, 22);
    cxCheckBoxUngeloest->setChecked(true);
    cxCheckBoxMischen = new QCheckBox(QStringLiteral("Fragen mischen"), wahl);
    cxCheckBoxMischen->setGeometry(10, 216, 214, 22);
    cxCheckBoxMischen->setChecked(true);
    cxCheckBoxMaxAnzahl = new QCheckBox(QStringLiteral("Maximale Anzahl Fragen"), wahl);
    cxCheckBoxMaxAnzahl->setGeometry(10, 242, 214, 22);
    cxSpinEditMaxAnzahl = new QSpinBox(wahl);
    cxSpinEditMaxAnzahl->setRange(2, 99);
    cxSpinEditMaxAnzahl->setValue(25);
    cxSpinEditMaxAnzahl->setGeometry(28, 266, 70, 24);
    cxSpinEditMaxAnzahl->setEnabled(false);

    // Task area: the title bar and one page per kind of entry.
    PanelTitel = new QFrame(this);
    // SeiteZeigen leaves a panel with Tag 1 visible whichever page is shown; the pages themselves
    // get Tag 0.
    PanelTitel->setProperty("Tag", 1);
    PanelTitel->setFrameShape(QFrame::StyledPanel);
    PanelTitel->setGeometry(kAufgabeLinks, 8, kAufgabeBreite, 26);
    LabelTitelFrage = new QLabel(PanelTitel);
    LabelTitelFrage->setGeometry(6, 4, kAufgabeBreite - 170, 18);
    LabelErgebnis = new QLabel(PanelTitel);
    LabelErgebnis->setGeometry(kAufgabeBreite - 160, 4, 154, 18);
    LabelErgebnis->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The pages share one rectangle on top of each other, so exactly one of them should be visible
    // at a time. SeiteZeigen sees to that.
    auto seite = [this](const char *name) {
        auto *w = new QWidget(this);
        w->setObjectName(QLatin1String(name));
        w->setProperty("Tag", 0);
        w->setGeometry(kAufgabeLinks, kSeiteOben, kAufgabeBreite, kSeiteHoehe);
        return w;
    };
    PanelVorbemerkung = seite("PanelVorbemerkung");
    MemoVorbemerkung = new QTextEdit(PanelVorbemerkung);
    MemoVorbemerkung->setReadOnly(true);
    MemoVorbemerkung->setPlainText(LernzielkontrolleEinfuehrung());
    MemoVorbemerkung->setGeometry(0, 0, kAufgabeBreite, kSeiteHoehe);

    PanelTyp1 = seite("PanelTyp1");
    LabelTyp1 = frageLabel(PanelTyp1);
    auto *gruppe = new QButtonGroup(PanelTyp1);
    for (int i = 0; i < 9; ++i) {
        auto *b = new QRadioButton(PanelTyp1);
        b->setObjectName(QStringLiteral("RadioButtonTyp1_%1").arg(i + 1));
        // Nine rows at a distance of 27 fit the page: the last starts at 70 + 8 + 8 * 27 = 294 and
        // ends at 318, within the page height of 330.
        b->setGeometry(16, kFrageHoehe + 8 + i * 27, kAufgabeBreite - 32, 24);
        gruppe->addButton(b, i + 1);
        RadioButtonTyp1[size_t(i)] = b;
    }

    PanelTyp2 = seite("PanelTyp2");
    LabelTyp2 = frageLabel(PanelTyp2);
    for (int i = 0; i < 12; ++i) {
        auto *b = new QCheckBox(PanelTyp2);
        b->setObjectName(QStringLiteral("CheckBoxTyp2_%1").arg(i + 1));
        // The boxes fill two columns of six, top to bottom. Index 7 gives column 1 and row 1, so
        // it stands at x = 16 + 286 = 302 and y = 78 + 27 = 105.
        b->setGeometry(16 + (i / 6) * (kAufgabeBreite / 2), kFrageHoehe + 8 + (i % 6) * 27,
                       kAufgabeBreite / 2 - 24, 24);
        CheckBoxTyp2[size_t(i)] = b;
    }

    PanelTyp3 = seite("PanelTyp3");
    LabelTyp3 = frageLabel(PanelTyp3);
    Typ3ListBox = new TLzkOrdnenListe(PanelTyp3);
    Typ3ListBox->setObjectName(QStringLiteral("Typ3ListBox"));
    Typ3ListBox->setGeometry(16, kFrageHoehe + 8, kAufgabeBreite - 130, 240);
    // Clicking or dragging in the list changes the current row without the buttons Auf and Ab, so
    // the list reports back to have them enabled anew.
    Typ3ListBox->Geaendert = [this] { KnoepfeSetzen(); };
    ButtonAuf = new QPushButton(QStringLiteral("&Auf"), PanelTyp3);
    ButtonAuf->setProperty("Tag", 1);
    ButtonAuf->setGeometry(kAufgabeBreite - 100, kFrageHoehe + 8, 84, 26);
    ButtonAb = new QPushButton(QStringLiteral("A&b"), PanelTyp3);
    ButtonAb->setProperty("Tag", 1);
    ButtonAb->setGeometry(kAufgabeBreite - 100, kFrageHoehe + 40, 84, 26);

    PanelTyp4 = seite("PanelTyp4");
    LabelTyp4 = frageLabel(PanelTyp4);
    Typ4ScrollBox = new QScrollArea(PanelTyp4);
    Typ4ScrollBox->setGeometry(0, kFrageHoehe + 8, kAufgabeBreite, kSeiteHoehe - kFrageHoehe - 8);
    Typ4ScrollBox->setWidget(new QWidget);
    // The scroll area must not resize its content: LueckentextAufbauen computes the size of the
    // text area itself, and the scroll range follows from it.
    Typ4ScrollBox->setWidgetResizable(false);

    // Bottom.
    LabelBlaettern = new QLabel(QStringLiteral("Blä&ttern in den Aufgaben"), this);
    LabelBlaettern->setGeometry(8, 366, 300, 18);
    ScrollBarFrage = new QScrollBar(Qt::Horizontal, this);
    ScrollBarFrage->setPageStep(10);
    ScrollBarFrage->setGeometry(8, 388, 400, 20);
    LabelBlaettern->setBuddy(ScrollBarFrage);
    ButtonBestaetigen = new QPushButton(QStringLiteral("&Bestätigen"), this);
    ButtonBestaetigen->setDefault(true);
    ButtonHilfe = new QPushButton(QStringLiteral("&Hilfe"), this);
    ButtonBeenden = new QPushButton(QStringLiteral("B&eenden"), this);
    ButtonLueckentext = new QPushButton(QStringLiteral("&Lückentext"), this);
    int x = 420;
    for (QPushButton *b : {ButtonLueckentext, ButtonBestaetigen, ButtonHilfe, ButtonBeenden}) {
        // Buttons 96 wide at a distance of 101 start at 420, 521, 622 and 723; the last ends at
        // 819, inside the width of 830.
        b->setGeometry(x, 384, 96, 28);
        x += 101;
    }

    // A change of the choice rebuilds the selection, except while the
    // dialog sets its own controls.
    auto filtern = [this] {
        if (!Block)
            FilterAnwenden();
    };
    connect(ComboBoxAbschnittVon, &QComboBox::currentIndexChanged, this, [this] {
        if (Block)
            return;
        // Refilling the end list changes its current index, which would run the filter on a
        // half-built list. The change is muted and the selection rebuilt once, when both lists
        // agree.
        Block = true;
        BisListeFuellen();
        Block = false;
        FilterAnwenden();
    });
    // clicked comes from the user's click and not from setChecked, so this handler needs no test
    // of Block.
    connect(cxCheckBoxAbschnittBis, &QCheckBox::clicked, this, [this] {
        ComboBoxAbschnittBis->setEnabled(cxCheckBoxAbschnittBis->isChecked());
        ButtonLueckentext->setEnabled(!cxCheckBoxAbschnittBis->isChecked());
        FilterAnwenden();
    });
    connect(cxCheckBoxMaxAnzahl, &QCheckBox::clicked, this, [this, filtern] {
        cxSpinEditMaxAnzahl->setEnabled(cxCheckBoxMaxAnzahl->isChecked());
        filtern();
    });
    for (QCheckBox *c : CheckBoxLevel)
        connect(c, &QCheckBox::toggled, this, filtern);
    connect(cxCheckBoxUngeloest, &QCheckBox::toggled, this, filtern);
    connect(cxCheckBoxMischen, &QCheckBox::toggled, this, filtern);
    connect(ComboBoxAbschnittBis, &QComboBox::currentIndexChanged, this, filtern);
    connect(cxSpinEditMaxAnzahl, &QSpinBox::valueChanged, this, filtern);
    // This is the one way in which paging reaches the data: the position is the index of the
    // entry. FrageAnzeigen writes the position back with signals blocked, so the handler does not
    // call itself.
    connect(ScrollBarFrage, &QScrollBar::valueChanged, this, [this](int Position) {
        if (Block)
            return;
        LabelTitelFrage->setVisible(true);
        LabelErgebnis->setVisible(true);
        LZKD->AktuelleFrage = Position;
        FrageAnzeigen();
        KnoepfeSetzen();
    });
    connect(ButtonBestaetigen, &QPushButton::clicked, this,
            &TLernzielkontrolleDlg::BestaetigenClick);
    connect(ButtonHilfe, &QPushButton::clicked, this, [this] { Hilfe(); });
    connect(ButtonBeenden, &QPushButton::clicked, this, &TLernzielkontrolleDlg::BeendenClick);
    connect(ButtonLueckentext, &QPushButton::clicked, this,
            &TLernzielkontrolleDlg::LueckentextClick);
    connect(ButtonAuf, &QPushButton::clicked, this, &TLernzielkontrolleDlg::AufClick);
    connect(ButtonAb, &QPushButton::clicked, this, &TLernzielkontrolleDlg::AbClick);
}

void TLernzielkontrolleDlg::showEvent(QShowEvent *Event)
{
    TDialogForm::showEvent(Event);
    // Qt can send further show events during the dialog's life. Only the first may set up the
    // page, since FrageAnzeigen discards the answer entered so far.
    if (FGezeigt)
        return;
    FGezeigt = true;
    Block = false;
    // The constructor chose the starting question after FilterAnwenden had already displayed entry
    // 0, so the page has to be built again here.
    FrageAnzeigen();
    ErgebnisZeigen();
    KnoepfeSetzen();
    if (FOeffnungsFehler)
        ZeigeUndLoescheFehler(this);
}

void TLernzielkontrolleDlg::FilterAnwenden()
{
    const int von = ComboBoxAbschnittVon->currentIndex() + 1;
    // The end list begins with the start section, so its row is an offset. Start row 4 is section
    // 5, and end row 2 then gives section 7. An end row of -1 counts as 0 and leaves the single
    // start section.
    const int bis = cxCheckBoxAbschnittBis->isChecked()
                        ? von + std::max(ComboBoxAbschnittBis->currentIndex(), 0)
                        : von;
    LZKD->AktuellerAbschnitt = von;
    const int max = cxCheckBoxMaxAnzahl->isChecked() ? cxSpinEditMaxAnzahl->value()
                                                     : std::numeric_limits<int>::max();
    LZKD->SetzeAbschnittD(von, bis, max, CheckBoxLevel[0]->isChecked(),
                          CheckBoxLevel[1]->isChecked(), CheckBoxLevel[2]->isChecked(),
                          CheckBoxLevel[3]->isChecked(), cxCheckBoxUngeloest->isChecked(),
                          cxCheckBoxMischen->isChecked());
    // The constructor calls this with Block already set, the handlers with it clear, so the former
    // state is restored instead of simply cleared. Without the block, the new range or value would
    // run the paging handler in the middle of the rebuild.
    const bool alt = Block;
    Block = true;
    ScrollBarFrage->setMinimum(0);
    ScrollBarFrage->setMaximum(std::max(LZKD->AnzahlFragenAusgewaehlt - 1, 0));
    ScrollBarFrage->setValue(0);
    Block = alt;
    // Entry 0 is not a question to be answered, and BestaetigenClick ignores it, so it is left out
    // of the number: 26 entries are shown as 25.
    LabelBlaettern->setText(QStringLiteral("Blä&ttern in den Aufgaben (")
                            + QString::number(LZKD->AnzahlFragenAusgewaehlt - 1)
                            + QLatin1Char(')'));
    LZKD->AktuelleFrage = 0;
    FrageAnzeigen();
    KnoepfeSetzen();
}

void TLernzielkontrolleDlg::BisListeFuellen()
{
    // Clearing and filling emit index changes, so callers hold Block during the call. An earlier
    // end choice is lost, and the list falls back to its first row, the start section itself.
    ComboBoxAbschnittBis->clear();
    const int von = std::max(ComboBoxAbschnittVon->currentIndex(), 0);
    ComboBoxAbschnittBis->addItems(LZKD->AbschnittNamen.mid(von));
    ComboBoxAbschnittBis->setCurrentIndex(ComboBoxAbschnittBis->count() > 0 ? 0 : -1);
}

void TLernzielkontrolleDlg::SeiteZeigen(QWidget *Seite)
{
    for (QWidget *p : {static_cast<QWidget *>(PanelTitel), PanelVorbemerkung, PanelTyp1, PanelTyp2,
                       PanelTyp3, PanelTyp4})
        p->setVisible(p == Seite || p->property("Tag").toInt() == 1);
}

void TLernzielkontrolleDlg::FrageAnzeigen()
{
    {
        // The scroll bar follows when the question was changed from elsewhere, as after a right
        // answer. Its signal is blocked because the paging handler would call this method again.
        const QSignalBlocker stumm(ScrollBarFrage);
        ScrollBarFrage->setValue(LZKD->AktuelleFrage);
    }
    // This has to precede everything below, which reads the title, type and text of the entry at
    // AktuelleFrage from LZKD.
    LZKD->SetzeFrageD();
    LabelTitelFrage->setText(LZKD->FrageTitel);
    switch (LZKD->AktTyp) {
    case lzkEinfach:
        SeiteZeigen(PanelTyp1);
        seiteTyp1bis3();
        break;
    case lzkMehrfach:
        SeiteZeigen(PanelTyp2);
        seiteTyp1bis3();
        break;
    case lzkOrdnen:
        SeiteZeigen(PanelTyp3);
        seiteTyp1bis3();
        break;
    case lzkLueckentext:
        SeiteZeigen(PanelTyp4);
        LueckentextAufbauen();
        break;
    default:
        SeiteZeigen(PanelVorbemerkung);
        break;
    }
    const bool aufgabe = LZKD->AktTyp != lzkVorbemerkung;
    LabelTitelFrage->setVisible(aufgabe);
    LabelErgebnis->setVisible(aufgabe);
}

// Fills the page for choosing or ordering from the current entry and drops any earlier input. The
// answer string is split into the options to display and the solution, which stays in SAntwort for
// checking and for showing it later. Options beyond the end of the list read as empty, and their
// buttons are hidden.
void TLernzielkontrolleDlg::seiteTyp1bis3()
{
    SFrage = LZKD->AktFrage;
    ReplaceAllStr(SFrage, u"<nl>", u"\n");
    const TLzkAntwort antwort = LzkAntwortZerlegen(LZKD->AktAntwort);
    SAntwort = antwort.Loesung;
    auto option = [&antwort](int i) {
        return i < antwort.Optionen.size() ? antwort.Optionen.at(i) : QString();
    };
    switch (LZKD->AktTyp) {
    case lzkEinfach:
        LabelTyp1->setText(SFrage);
        for (int i = 0; i < 9; ++i) {
            QRadioButton *b = RadioButtonTyp1[size_t(i)];
            b->setText(option(i));
            b->setVisible(!option(i).isEmpty());
            // Hidden buttons are cleared as well, because typ1bis3Richtig looks at all nine.
            radioLeeren(b);
        }
        break;
    case lzkMehrfach:
        LabelTyp2->setText(SFrage);
        for (int i = 0; i < 12; ++i) {
            QCheckBox *b = CheckBoxTyp2[size_t(i)];
            b->setText(option(i));
            b->setVisible(!option(i).isEmpty());
            b->setChecked(false);
        }
        break;
    case lzkOrdnen:
        LabelTyp3->setText(SFrage);
        // Emptying the list here also removes the current row. Otherwise ordnenZeilenSetzen would
        // carry the row selected in the previous question over to this one.
        Typ3ListBox->clear();
        // Typ3Liste keeps the options in their given order while the user rearranges only the
        // widget. Checking and solving need both, so moving rows must not touch Typ3Liste.
        Typ3Liste.clear();
        for (const QString &o : antwort.Optionen)
            if (!o.isEmpty())
                Typ3Liste.append(o);
        ordnenZeilenSetzen(Typ3Liste);
        break;
    default:
        break;
    }
}

// Replaces the rows but keeps the current row number if it still exists. Each item adds itself to
// the list through its constructor and gets the fixed height on which dragging relies.
void TLernzielkontrolleDlg::ordnenZeilenSetzen(const QStringList &Zeilen)
{
    const int zeile = Typ3ListBox->currentRow();
    Typ3ListBox->clear();
    for (const QString &z : Zeilen) {
        auto *it = new QListWidgetItem(z, Typ3ListBox);
        it->setSizeHint(QSize(0, TLzkOrdnenListe::kZeilenHoehe));
    }
    if (zeile >= 0 && zeile < Typ3ListBox->count())
        Typ3ListBox->setCurrentRow(zeile);
}

QStringList TLernzielkontrolleDlg::ordnenZeilen() const
{
    QStringList r;
    for (int i = 0; i < Typ3ListBox->count(); ++i)
        r.append(Typ3ListBox->item(i)->text());
    return r;
}

// Sets the gap text by hand as a flow of labels and edit fields on a fresh area. Pieces run from
// left to right and move to the next row when they would cross the right limit; each source line
// also ends its row.
void TLernzielkontrolleDlg::LueckentextAufbauen()
{
    // Painting is suspended while many small widgets are created. Any way out of this method has
    // to switch it on again.
    setUpdatesEnabled(false);
    SFrage = LZKD->AktFrage;
    ReplaceAllStr(SFrage, u"<nl>", u"\n");
    LabelTyp4->setText(SFrage);
    auto *flaeche = new QWidget;
    // Both lists refer to the old area, whose fields are deleted when the new one is installed.
    // They are emptied first so that no pointer to a deleted field remains.
    Typ4EditListe.clear();
    Typ4LoesungsListe.clear();
    // With the area 572 wide the limit is 551. A piece 60 wide at position 500 would reach 560 and
    // therefore starts a new row at 5.
    const int grenze = Typ4ScrollBox->width() - 21;
    const QFontMetrics fm(font());
    int links = 5;
    int oben = 5;
    auto neueZeile = [&] {
        oben += 24;
        links = 5;
    };
    int nummer = 0;
    for (const QString &zeile : LZKD->AktTyp4Liste) {
        for (const TLueckenStueck &s : LueckentextZerlegen(zeile)) {
            if (s.Luecke) {
                const int breite = LueckenBreite(s.Text);
                if (links + breite > grenze)
                    neueZeile();
                auto *e = new QLineEdit(flaeche);
                e->setFrame(false);
                setzeGrundfarbe(e, lueckenFarbe(255, 255, 128));
                e->setProperty("Tag", ++nummer);
                e->setGeometry(links, oben + 2, breite, 18);
                links += breite;
                // The two lists run in parallel: the field at an index belongs to the solution at
                // the same index. BestaetigenClick depends on it, so both must be appended to
                // together.
                Typ4EditListe.append(e);
                Typ4LoesungsListe.append(s.Text);
            } else {
                const int breite = fm.horizontalAdvance(s.Text);
                if (links + breite > grenze)
                    neueZeile();
                auto *l = new QLabel(s.Text, flaeche);
                l->setGeometry(links, oben, breite, 20);
                links += breite;
            }
        }
        neueZeile();
    }
    // The last line break has already moved down a row, so a single row gives 5 + 24 + 5 = 34
    // pixels. The area is sized and filled before it is installed, because widgets added to a
    // visible parent would have to be shown one by one.
    flaeche->resize(std::max(grenze, 1), oben + 5);
    // The old pieces go with the old area.
    Typ4ScrollBox->setWidget(flaeche);
    setUpdatesEnabled(true);
    if (!Typ4EditListe.isEmpty())
        Typ4EditListe.first()->setFocus();
}

// Checks the choice and ordering pages without changing them. Gap texts are compared in
// BestaetigenClick, since each gap is coloured there, and yield false here.
bool TLernzielkontrolleDlg::typ1bis3Richtig() const
{
    switch (LZKD->AktTyp) {
    case lzkEinfach: {
        // Options count from 1, so 0 passes on that nothing was chosen.
        int gewaehlt = 0;
        for (int i = 0; i < 9; ++i)
            if (RadioButtonTyp1[size_t(i)]->isChecked())
                gewaehlt = i + 1;
        return LzkEinfachRichtig(SAntwort, gewaehlt);
    }
    case lzkMehrfach: {
        QList<bool> an;
        for (QCheckBox *b : CheckBoxTyp2)
            an.append(b->isChecked());
        return LzkMehrfachRichtig(SAntwort, an);
    }
    case lzkOrdnen:
        return LzkOrdnenRichtig(SAntwort, Typ3Liste, ordnenZeilen());
    default:
        return false;
    }
}

// Enters the solution in the controls in place of the user's answer. Option numbers outside the
// existing buttons are skipped, which keeps the array access in range.
void TLernzielkontrolleDlg::typ1bis3LoesungZeigen()
{
    switch (LZKD->AktTyp) {
    case lzkEinfach:
        if (!SAntwort.isEmpty()) {
            const int n = LzkOptionNummer(SAntwort.at(0));
            if (n >= 1 && n <= 9)
                RadioButtonTyp1[size_t(n - 1)]->setChecked(true);
        }
        break;
    case lzkMehrfach:
        // The user's marks go first, because the loop below only sets boxes and would leave wrong
        // ones checked.
        for (QCheckBox *b : CheckBoxTyp2)
            b->setChecked(false);
        for (QChar c : SAntwort) {
            const int n = LzkOptionNummer(c);
            if (n >= 1 && n <= 12)
                CheckBoxTyp2[size_t(n - 1)]->setChecked(true);
        }
        break;
    case lzkOrdnen:
        ordnenZeilenSetzen(LzkOrdnenLoesung(SAntwort, Typ3Liste, ordnenZeilen()));
        break;
    default:
        break;
    }
}

void TLernzielkontrolleDlg::BestaetigenClick()
{
    // Matches the condition under which KnoepfeSetzen enables the button: entry 0 has no answer,
    // and once the solution has been shown the question no longer counts.
    if (LZKD->AktuelleFrage <= 0 || !LZKD->RichtigZaehlenErlaubt)
        return;
    LabelTitelFrage->setVisible(true);
    LabelErgebnis->setVisible(true);
    // The type is kept because AntwortWerten may move on to the next question and so change
    // AktTyp.
    const int typ = LZKD->AktTyp;
    bool richtig = false;
    if (typ == lzkLueckentext) {
        richtig = true;
        for (int i = 0; i < Typ4EditListe.size(); ++i) {
            const bool ok = LueckeVergleichen(Typ4LoesungsListe.at(i), Typ4EditListe.at(i)->text());
            setzeGrundfarbe(Typ4EditListe.at(i),
                            ok ? lueckenFarbe(128, 255, 128) : lueckenFarbe(255, 128, 128));
            // The comparison has already been made above, so a wrong gap does not stop the loop
            // and the remaining gaps still get their colour.
            richtig = richtig && ok;
        }
    } else {
        richtig = typ1bis3Richtig();
    }
    AntwortWerten(richtig);
    // "Lösung anzeigen" after a wrong answer.
    if (!richtig && !LZKD->RichtigZaehlenErlaubt) {
        if (typ == lzkLueckentext) {
            for (int i = 0; i < Typ4EditListe.size(); ++i)
                Typ4EditListe.at(i)->setText(LueckeLoesungAnzeigen(Typ4LoesungsListe.at(i)));
        } else {
            typ1bis3LoesungZeigen();
        }
    }
    // A right answer may have led to a question of another type, so both the old and the new type
    // are tested before the order list is touched.
    if (typ == lzkOrdnen && LZKD->AktTyp == lzkOrdnen) {
        if (Typ3ListBox->count() > 0)
            Typ3ListBox->setCurrentRow(0);
        KnoepfeSetzen();
    }
}

void TLernzielkontrolleDlg::AntwortWerten(bool Richtig)
{
    // Each confirmation counts as an attempt, also a repeated one: a wrong answer followed by a
    // right one gives 1 right out of 2.
    ++LZKD->AnzahlVersuche;
    if (Richtig)
        ++LZKD->AnzahlRichtig;
    ErgebnisZeigen();
    // A failed save is only reported; the score on screen and the rest of the sequence go on as
    // usual.
    if (!LZKD->ErgebnisSpeichern(Richtig))
        ZeigeUndLoescheFehler(this);
    if (Richtig) {
        MeldungInfo(QStringLiteral("Die Antwort war richtig"));
        // The last entry has no successor, so the dialog stays on it. With 26 entries, index 24
        // moves on to 25, and 25 remains.
        if (LZKD->AktuelleFrage < LZKD->AnzahlFragenAusgewaehlt - 1) {
            ++LZKD->AktuelleFrage;
            FrageAnzeigen();
            KnoepfeSetzen();
        }
        return;
    }
    // Asking for the solution takes the question out of the scoring. The flag matters more than
    // the button, because KnoepfeSetzen derives the button's state from it again.
    if (Nachfrage && Nachfrage() == mrYes) {
        ButtonBestaetigen->setEnabled(false);
        LZKD->RichtigZaehlenErlaubt = false;
    }
}

void TLernzielkontrolleDlg::ErgebnisZeigen()
{
    LabelErgebnis->setText(LzkErgebnisText(LZKD->AnzahlRichtig, LZKD->AnzahlVersuche));
}

// Derives the state of the buttons from the list, the position and the choice, so it is called
// after each change of these. Without a current row (-1) both Auf and Ab are off; in a list of
// four, row 0 allows only Ab and row 3 only Auf.
void TLernzielkontrolleDlg::KnoepfeSetzen()
{
    const int zeile = Typ3ListBox->currentRow();
    ButtonAuf->setEnabled(zeile > 0);
    ButtonAb->setEnabled(zeile >= 0 && zeile < Typ3ListBox->count() - 1);
    ButtonBestaetigen->setEnabled(LZKD->AktuelleFrage > 0 && LZKD->RichtigZaehlenErlaubt);
    // The gap text button is off for a range of sections and also when the selection holds more
    // entries than the limit. With a limit of 25, 25 entries leave it on and 26 turn it off.
    if (cxCheckBoxAbschnittBis->isChecked())
        ButtonLueckentext->setEnabled(false);
    else
        ButtonLueckentext->setEnabled(!cxCheckBoxMaxAnzahl->isChecked()
                                      || LZKD->AnzahlFragenAusgewaehlt
                                             <= cxSpinEditMaxAnzahl->value());
}

void TLernzielkontrolleDlg::zeileVerschieben(int Von, int Nach)
{
    // AufClick and AbClick pass their target unchecked, so this catches the first row moved up,
    // the last moved down and a missing current row.
    if (Von < 0 || Nach < 0 || Von >= Typ3ListBox->count() || Nach >= Typ3ListBox->count())
        return;
    // takeItem hands over the item and insertItem gives it back to the list, so nothing may return
    // in between. Moving row 1 of A B C D to 2 leaves A C D first and then gives A C B D.
    QListWidgetItem *it = Typ3ListBox->takeItem(Von);
    Typ3ListBox->insertItem(Nach, it);
    Typ3ListBox->setCurrentRow(Nach);
}

void TLernzielkontrolleDlg::AufClick()
{
    const int z = Typ3ListBox->currentRow();
    zeileVerschieben(z, z - 1);
    KnoepfeSetzen();
}

void TLernzielkontrolleDlg::AbClick()
{
    const int z = Typ3ListBox->currentRow();
    zeileVerschieben(z, z + 1);
    KnoepfeSetzen();
}

void TLernzielkontrolleDlg::LueckentextClick()
{
    // Jumps to the last entry of the selection. The scroll bar's handler does the rest; if the bar
    // is already at its end, no signal comes and the page with its input stays as it is.
    ScrollBarFrage->setValue(ScrollBarFrage->maximum());
}

void TLernzielkontrolleDlg::BeendenClick()
{
    // An empty text means that there is nothing to report, and the dialog then closes without a
    // message.
    const QString meldung = LzkAbschlussMeldung(LZKD->AnzahlRichtig, LZKD->AnzahlVersuche);
    if (!meldung.isEmpty())
        MeldungInfo(meldung);
    done(mrOk);
}

// Runs the dialog modally and returns once it is closed. A negative Frage lets the constructor
// choose the entry, and one that is too large ends up on the last entry selected.
void LernzielkontrolleZeigen(QWidget *Owner, const QString &DateiErgebnisse,
                             const QString &DateiDaten, int Frage, int Abschnitt)
{
    TLernzielkontrolleDlg d(Owner, DateiErgebnisse, DateiDaten, Frage, Abschnitt);
    d.exec();
}
