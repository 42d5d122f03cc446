/*
 * Shows the result of a word lookup as a list and turns the rows picked there into text for the
 * term field. FrameZeigeWortliste takes a result, keeps a share of it in Erg and adds one row per
 * word; a delegate paints the rows from item data roles. A change of selection runs
 * KnoepfeEnablen, which asks UebernahmeText whether there is anything to hand over, and the
 * buttons pass that same text to the callbacks. Row i stands for word i of Erg, so the word list
 * must not be reordered while its rows are shown.
 */
#include "search/ui/word_list_frame.h"

#include "bibhandler/handler/bib_handler.h"
#include "core/ui/history_combo.h"
#include "core/vocabulary/last_error.h"
#include "search/word_lookup.h"
#include "shell/availability.h"
#include "textengine/lists/search_result.h"

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Without a global handler there is no index to ask, and Qt's own lower-casing stands in, so rows
// can still be built.
QString kleinImIndex(uint8_t U, const QString &S)
{
    return GlobalBibHandler ? GlobalBibHandler->BawLoString(U, S) : S.toLower();
}
// The parts of a row, kept beside its plain text for drawing.
enum WortZeilenRolle { kRolleWort = Qt::UserRole + 1, kRolleAnzahl, kRolleMarke, kRolleHebraeisch };

// Draws a row as the list shows it: the sign right-aligned 5 pixels from
// the right edge, the count 5 pixels left of it, the word at the left edge
// (in Hebrew reversed, right-aligned 5 pixels left of the count).
class WortZeilenZeichner : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Works from right to left: each part drawn narrows r by its width and 5 pixels, so the next
    // one ends left of it. In a row 200 pixels wide starting at 0, r ends at 194; a sign 10 pixels
    // wide moves that end to 179, where the count then stops. An empty part takes no room. A
    // separator row has none of the roles set and shows its background alone.
    void paint(QPainter *P, const QStyleOptionViewItem &Option,
               const QModelIndex &Index) const override
    {
        const bool gewaehlt = Option.state & QStyle::State_Selected;
        P->fillRect(Option.rect,
                    Option.palette.brush(gewaehlt ? QPalette::Highlight : QPalette::Base));
        // Selection wins over the item's own brush, and that brush over the palette, so a grey row
        // takes the highlight's text colour while selected.
        const QVariant farbe = Index.data(Qt::ForegroundRole);
        P->setPen(gewaehlt          ? Option.palette.color(QPalette::HighlightedText)
                  : farbe.isValid() ? farbe.value<QBrush>().color()
                                    : Option.palette.color(QPalette::Text));
        const QFontMetrics fm(Option.font);
        QRect r = Option.rect.adjusted(0, 0, -5, 0);
        const QString marke = Index.data(kRolleMarke).toString();
        if (!marke.isEmpty()) {
            P->drawText(r, Qt::AlignRight | Qt::AlignVCenter, marke);
            r.setRight(r.right() - fm.horizontalAdvance(marke) - 5);
        }
        const QString anzahl = Index.data(kRolleAnzahl).toString();
        if (!anzahl.isEmpty()) {
            P->drawText(r, Qt::AlignRight | Qt::AlignVCenter, anzahl);
            r.setRight(r.right() - fm.horizontalAdvance(anzahl) - 5);
        }
        QString wort = Index.data(kRolleWort).toString();
        if (Index.data(kRolleHebraeisch).toBool()) {
            // Turns round this local copy; the role keeps the stored order, so repeated painting
            // does not flip the word back and forth.
            std::reverse(wort.begin(), wort.end());
            P->drawText(r, Qt::AlignRight | Qt::AlignVCenter, wort);
        } else {
            P->drawText(Option.rect, Qt::AlignLeft | Qt::AlignVCenter, wort);
        }
    }
};

} // namespace

TFrameWortliste::TFrameWortliste(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("FrameWortliste"));
    setFrameShape(QFrame::StyledPanel);
    auto *l = new QVBoxLayout(this);
    auto *titel = new QLabel(QStringLiteral("Wortliste / Begriffe nachschlagen"), this);
    l->addWidget(titel);
    auto *eingabeZeile = new QHBoxLayout;
    auto *eingabeLabel = new QLabel(QStringLiteral("Begriffs&angabe"), this);
    HistoryComboEingabe = NeueHistoryCombo(this, QStringLiteral("HistoryComboEingabe"),
                                           QStringLiteral("HistoryUnscharfeSuche"));
    eingabeLabel->setBuddy(HistoryComboEingabe);
    BitBtnLos = new QPushButton(QStringLiteral("&Los!"), this);
    BitBtnLos->setObjectName(QStringLiteral("BitBtnLos"));
    BitBtnLos->setToolTip(QStringLiteral("Angaben auswerten und in Liste darstellen."));
    l->addWidget(eingabeLabel);
    eingabeZeile->addWidget(HistoryComboEingabe, 1);
    eingabeZeile->addWidget(BitBtnLos);
    l->addLayout(eingabeZeile);

    PanelOptionen = new QWidget(this);
    auto *o = new QGridLayout(PanelOptionen);
    o->setContentsMargins(0, 0, 0, 0);
    CheckBoxLemma = new QCheckBox(QStringLiteral("&Lemma-Suche"), PanelOptionen);
    CheckBoxNamen = new QCheckBox(QStringLiteral("Suche mit &Namensliste"), PanelOptionen);
    CheckBoxThematisch = new QCheckBox(QStringLiteral("&Thematische Stichwortsuche"),
                                       PanelOptionen);
    CheckBoxWeit = new QCheckBox(QStringLiteral("weit"), PanelOptionen);
    CheckBoxWeit->setToolTip(QStringLiteral("Thematische Stichwortsuche weiter fassen"));
    o->addWidget(CheckBoxLemma, 0, 0);
    o->addWidget(CheckBoxNamen, 1, 0);
    o->addWidget(CheckBoxThematisch, 2, 0);
    o->addWidget(CheckBoxWeit, 2, 1);
    l->addWidget(PanelOptionen);
    // Hiding the panel also takes its options out of HoleSuchtext, since Gilt refuses a box hidden
    // within its window. The switch is read once, here.
    PanelOptionen->setVisible(GlobalVerfuegbar[vfgEwStell2]);

    l->addWidget(new QLabel(QStringLiteral("&Gefundene Begriffe"), this));
    ListBoxWoerter = new QListWidget(this);
    ListBoxWoerter->setObjectName(QStringLiteral("ListBoxWoerter"));
    ListBoxWoerter->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A view does not take ownership of its delegate; the list as parent frees it.
    ListBoxWoerter->setItemDelegate(new WortZeilenZeichner(ListBoxWoerter));
    l->addWidget(ListBoxWoerter, 1);
    auto *knoepfe = new QHBoxLayout;
    BitBtnErsetzen = new QPushButton(QStringLiteral("&Ersetzen"), this);
    BitBtnErsetzen->setToolTip(QStringLiteral(
        "Ausgewählte Wörter als neue Begriffsangabe übernehmen. Voriger Eintrag wird gelöscht."));
    BitBtnErgaenzen = new QPushButton(QStringLiteral("Erg&änzen"), this);
    BitBtnErgaenzen->setToolTip(
        QStringLiteral("Ausgewählte Wörter als neue Begriffsangabe hinzufügen."));
    // In a dialog, push buttons are auto-default and would react to Enter pressed in an input
    // field.
    for (QPushButton *b : {BitBtnErsetzen, BitBtnErgaenzen, BitBtnLos})
        b->setAutoDefault(false);
    knoepfe->addWidget(BitBtnErsetzen);
    knoepfe->addWidget(BitBtnErgaenzen);
    l->addLayout(knoepfe);
    auto *anzahlZeile = new QHBoxLayout;
    anzahlZeile->addWidget(new QLabel(QStringLiteral("Anzahl der ermittelten Stellen"), this));
    LabelAnzahl = new QLabel(this);
    LabelAnzahl->setObjectName(QStringLiteral("LabelWortlisteAnzahl"));
    anzahlZeile->addWidget(LabelAnzahl);
    l->addLayout(anzahlZeile);

    // The signal can arrive while FrameZeigeWortliste clears the list, when Erg already holds the
    // new words but the old rows are still there; UebernahmeText therefore stops at the shorter of
    // the two.
    connect(ListBoxWoerter, &QListWidget::itemSelectionChanged, this, [this] { KnoepfeEnablen(); });
    connect(BitBtnErsetzen, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, so an unset callback has to make the click do
        // nothing.
        if (FOnUebernehmen)
            FOnUebernehmen(UebernahmeText());
    });
    // Shared by the button and the double click. A double click also reaches rows that give no
    // text, where no disabled button stands in the way, so empty text is caught here.
    auto ergaenzen = [this] {
        const QString s = UebernahmeText();
        if (FOnErgaenzen && !s.isEmpty())
            FOnErgaenzen(s);
    };
    connect(BitBtnErgaenzen, &QPushButton::clicked, this, ergaenzen);
    connect(ListBoxWoerter, &QListWidget::itemDoubleClicked, this, ergaenzen);
    KnoepfeEnablen();
}

bool TFrameWortliste::Gilt(const QCheckBox *Box)
{
    // isVisibleTo asks whether the box would show once its window does, so a ticked box counts
    // even before the window is open.
    return Box->isChecked() && Box->isVisibleTo(Box->window()) && Box->isEnabled();
}

QString TFrameWortliste::HoleSuchtext() const
{
    return ::HoleSuchtext(HistoryComboEingabe->currentText(), Gilt(CheckBoxNamen),
                          Gilt(CheckBoxThematisch), CheckBoxWeit->isChecked(), Gilt(CheckBoxLemma));
}

// Rebuilds the rows from a result, which may be null: that gives an empty list, a count of 0 and
// disabled buttons. Erg, U and FFont are set before the list is touched, because selection signals
// raised on the way lead to UebernahmeText, which reads all three.
void TFrameWortliste::FrameZeigeWortliste(uint8_t AU, std::shared_ptr<IErgebnis> &AErg,
                                          TEingabehilfeFont AFont)
{
    FFont = SFont = AFont;
    U = AU;
    Erg = AErg;
    TWortListe *w = Erg ? Erg->GetWoerter() : nullptr;
    const int passagen = Erg && Erg->GetListe() && GlobalBibHandler
                             ? GlobalBibHandler->AnzStellenInListe(*Erg->GetListe())
                             : 0;
    // The display order of word lists: numbers in labels compare by value.
    if (w)
        w->SetCompare(WortVergleichNummern);
    MitAnzahl = true;
    ListBoxWoerter->clear();
    const auto klein = [this](const QString &s) { return kleinImIndex(U, s); };
    for (int i = 0; w && i < w->Count(); ++i) {
        const TWortZeilenText z = WortZeilenText(*w->At(i), klein);
        QString text = z.Wort;
        if (!z.NurTrenner) {
            if (!z.Anzahl.isEmpty())
                text += QStringLiteral("\t") + z.Anzahl;
            if (!z.Marke.isEmpty())
                text += QStringLiteral(" ") + z.Marke;
        } else {
            text.clear();
        }
        auto *item = new QListWidgetItem(text, ListBoxWoerter);
        if (!z.NurTrenner) {
            item->setData(kRolleWort, z.Wort);
            item->setData(kRolleAnzahl, z.Anzahl);
            item->setData(kRolleMarke, z.Marke);
            item->setData(kRolleHebraeisch, AFont == efHebraeisch);
        }
        item->setToolTip(WortZeilenHinweis(*w->At(i)));
        // Row height by script; a word group's separator row takes a quarter.
        const int hoehe = AFont == efHebraeisch                       ? 22
                          : AFont == efGalatia || AFont == efSblGreek ? 20
                                                                      : 16;
        // Integer division makes a separator 5 pixels high where rows have 22 or 20, and 4 where
        // they have 16.
        item->setSizeHint(QSize(0, z.NurTrenner ? hoehe / 4 : hoehe));
        if (AFont == efHebraeisch)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (z.Grau)
            item->setForeground(Qt::gray);
    }
    // Selecting the first row raises the selection signal; an empty list raises none, hence the
    // extra KnoepfeEnablen at the end.
    if (ListBoxWoerter->count() > 0)
        ListBoxWoerter->setCurrentRow(0);
    if (HoleFehler() == 70)
        LoescheFehler();
    LabelAnzahl->setText(QString::number(passagen));
    SetzeItemHeight(AFont);
    KnoepfeEnablen();
}

// Sets the list's font; the row heights come from the size hints given in FrameZeigeWortliste.
void TFrameWortliste::SetzeItemHeight(TEingabehilfeFont AFont)
{
    QFont f = ListBoxWoerter->font();
    switch (AFont) {
    case efGalatia:
        f = QFont(QStringLiteral("SIL Galatia"), 12);
        break;
    case efHebraeisch:
        f = QFont(QStringLiteral("SIL Ezra"), 12);
        break;
    case efSblGreek:
        f.setPointSize(12);
        break;
    default:
        f.setPointSize(10);
    }
    ListBoxWoerter->setFont(f);
}

// Pairs each word with the selected state of the row at the same index and leaves the choice to
// the global function. Unlike HoleSuchtext it takes the plain ticks of the boxes, visible or not.
QString TFrameWortliste::UebernahmeText() const
{
    std::vector<TUebernahmeZeile> zeilen;
    TWortListe *w = Erg ? Erg->GetWoerter() : nullptr;
    for (int i = 0; w && i < w->Count() && i < ListBoxWoerter->count(); ++i)
        zeilen.push_back({w->At(i), ListBoxWoerter->item(i)->isSelected()});
    TUebernahmeOptionen o;
    o.KannLemmatisierung = KannLemmatisierung;
    o.LemmaBox = CheckBoxLemma->isChecked();
    o.ThematischBox = CheckBoxThematisch->isChecked();
    o.Hebraeisch = FFont == efHebraeisch;
    return ::UebernahmeText(zeilen, o, [this](const QString &s) { return kleinImIndex(U, s); });
}

void TFrameWortliste::KnoepfeEnablen()
{
    // A selection alone is not enough: an inflected form or a separator gives no text, so the text
    // is built to find out.
    const bool an = !ListBoxWoerter->selectedItems().isEmpty() && !UebernahmeText().isEmpty();
    BitBtnErsetzen->setEnabled(an);
    BitBtnErgaenzen->setEnabled(an);
}
