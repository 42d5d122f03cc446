/*
 * Builds and runs the dialog that edits one TStil, and maps its check boxes to the bits of that
 * style. The constructor creates, arranges and fills the controls; from then on Fuellen carries
 * Stil into them and Uebernehmen carries them back into Stil. A changed control leads to
 * geaendert, which may hand the style to a view at once and then greys out what does not apply.
 * ChangeDisabled and FErzeugt keep that path shut while the code itself sets controls. The free
 * functions at the end run the dialog modally and copy its style out only after it was accepted.
 */
#include "bibhandler/ui/text_presentation_dialog.h"

#include "bibhandler/handler/bib_handler.h"
#include "bibhandler/ui/template_choice_dialog.h"
#include "core/configuration_record.h"
#include "core/message_dialogs.h"
#include "core/program_state.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>

namespace {

// Help contexts set by Fuellen: the first when the name can be edited (isFrei), the second when it
// is only displayed.
constexpr int32_t kHilfeFrei = 12062;
constexpr int32_t kHilfeFest = 12063;
constexpr int32_t kTextAktuell = 13000057;
constexpr int32_t kTextVorlage = 13000058;
constexpr int32_t kFehlerKeineArt = 219;
constexpr int kZeilenabstand = 20;
constexpr int kZusatzMax = 999;

// Captions by box number, not by place on the screen. The box number also fixes the bit in
// Stil.Arten, so a different screen order belongs in kTextartStapelfolge and not here.
const char *const kTextartVorgabe[kTextartBoxAnzahl] = {
    "Normaler Text",        "Überschrift 1 ",      "Verweiskürzel",   "Text Verweise",
    "Kürzel für Anmerkung", "Text Anmerkungen",    "Buchangabe",      "Kapitelangabe",
    "Versangabe",           "Wort-Verweisnummer",  "Grammatikkürzel", "Stichwörter 1",
    "Steuerinformationen",  "Erklärung/Auslegung", "Überschrift 2",   "Überschrift 3",
    "Überschrift 4",        "Stichwörter 2",
};

// Index 0 is empty because these boxes count from 1: box i stands for bit i - 1 of Stil.Vers.
const char *const kVersText[kVersBoxAnzahl + 1] = {
    nullptr,
    "&Linie nach Vers",
    "L&eerzeile nach Vers",
    "E&xtra Stellenangabe",
    "Stellen nur aus Liste",
    "Wörter markieren",
    "&Notizen",
    "Nach dem Text",
    "Ohne Zeilenwechsel",
    "Mit Klammern",
    "Anführungszeichen",
    "Angabe der Textausgabe",
    "Kommentar",
    "&Zusammenfassen",
};

QCheckBox *box(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QCheckBox(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QLineEdit *edit(QWidget *parent, const char *name, const QString &text, int maxLen)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    // The limit is set before the text, so an initial text that is too long is cut as well.
    e->setMaxLength(maxLen);
    e->setText(text);
    return e;
}

QWidget *panel(QWidget *parent, const char *name)
{
    auto *p = new QWidget(parent);
    p->setObjectName(QString::fromLatin1(name));
    return p;
}

void setFlagBit(uint16_t &wert, uint16_t bit, bool an)
{
    // The operators promote to int, so the result is cast back to 16 bits. With wert 5 and bit 4,
    // an = false gives 1 and an = true leaves 5.
    wert = an ? uint16_t(wert | bit) : uint16_t(wert & ~bit);
}

} // namespace

// Box numbers from top to bottom. 14 to 16 follow 1 so that the four headings stand together, and
// 17 follows 11 for the two keyword kinds. Each number from 0 to 17 has to occur once, since
// erzeugen sets position and visibility by walking this list.
const std::array<int, kTextartBoxAnzahl> kTextartStapelfolge = {0, 1, 14, 15, 16, 2,  3,  4,  5,
                                                                6, 7, 8,  9,  10, 13, 11, 17, 12};

// Box 10 gives 1 << 10 = 1024 and box 11 gives 1 << 13 = 8192. The two bits left out, 2048 and
// 4096, are kArtenExtraStellenangabe and kArtenImmer, so no box can collide with them.
uint32_t TextartBoxBit(int k) { return 1u << (TextartBoxTag(k) - 1); }

// From box 11 on the numbers jump by two: boxes 0 to 10 have the tags 1 to 11, boxes 11 to 17 the
// tags 14 to 20.
int TextartBoxTag(int k) { return k <= 10 ? k + 1 : k + 3; }

// The number is 90000 plus the bit position and therefore has the same gap: box 10 uses 90010, box
// 11 uses 90013.
int32_t TextartBoxTextNr(int k) { return k <= 10 ? 90000 + k : 90002 + k; }

std::function<TTextdarstellungUmfeld()> GlobalTextdarstellungUmfeld;

TTextdarstellungUmfeld StandardTextdarstellungUmfeld()
{
    // Works without the globals too. With no Bible handler Textarten stays 0 and just the first
    // nine kind boxes appear; with no configuration the highlight names stay empty and erzeugen
    // numbers them instead.
    TTextdarstellungUmfeld u;
    if (GlobalBibHandler)
        u.Textarten = GlobalBibHandler->HoleTextarten();
    u.Kfg = GlobalState.FKfg;
    if (u.Kfg)
        for (int i = 0; i < kHervorhebungBoxAnzahl; ++i)
            u.HervorhebungNamen[size_t(i)] = u.Kfg->KfgData.Hervorhebungen[size_t(i)].Bezeichnung;
    return u;
}

TTextdarstellungUmfeld AktuellesTextdarstellungUmfeld()
{
    return GlobalTextdarstellungUmfeld ? GlobalTextdarstellungUmfeld()
                                       : StandardTextdarstellungUmfeld();
}

TTextdarstellungsDlg::TTextdarstellungsDlg(const TStil &AStil, bool AIsTextv,
                                           ITextdarstellungsEmpfaenger *ATextanzFrame, bool AIsFrei,
                                           bool AIsAkt, TTextdarstellungUmfeld AUmfeld,
                                           QWidget *parent)
    : THandlerDialog(parent), Stil(AStil), SaveStil(AStil), isTextv(AIsTextv), isFrei(AIsFrei),
      isAkt(AIsAkt), TextanzFrame(ATextanzFrame), FUmfeld(std::move(AUmfeld))
{
    // The order matters: anordnen needs the heights that erzeugen measured, and Fuellen needs the
    // finished controls. FErzeugt comes last, so that no signal sent during the setup reaches the
    // work in geaendert.
    setObjectName(QStringLiteral("TextdarstellungsDlg"));
    setWindowTitle(QStringLiteral("Textdarstellung"));
    erzeugen();
    Lokalisieren();
    anordnen();
    Fuellen();
    FErzeugt = true;
}

void TTextdarstellungsDlg::erzeugen()
{
    LabelBezeichnung = new QLabel(QStringLiteral("Bezeichnung:"), this);
    LabelBezeichnung->setObjectName(QStringLiteral("LabelBezeichnung"));
    // The label is as wide as the whole line and lies under the edit, which starts at x = 90. When
    // Fuellen hides the edit, the label has room for the full name.
    LabelBezeichnung->setGeometry(8, 12, 420, 18);
    Edit1 = edit(this, "Edit1", QString(), kVorlagenBezMax);
    Edit1->setGeometry(90, 8, 340, 22);

    // The text kinds: a box is shown when a loaded work has its kind or it
    // is one of the first nine.
    GroupBoxTextarten = new QGroupBox(QStringLiteral("Anzeige &Textarten"), this);
    GroupBoxTextarten->setObjectName(QStringLiteral("GroupBoxTextarten"));
    for (int k = 0; k < kTextartBoxAnzahl; ++k) {
        QCheckBox *b = box(GroupBoxTextarten, "",
                           DlgText(TextartBoxTextNr(k), QString::fromUtf8(kTextartVorgabe[k])));
        b->setObjectName(QStringLiteral("CheckBoxTA") + QString::number(k));
        b->setProperty("BitTag", TextartBoxTag(k));
        CheckBoxTA[size_t(k)] = b;
    }
    int y = 20;
    for (int k : kTextartStapelfolge) {
        QCheckBox *b = CheckBoxTA[size_t(k)];
        // A hidden box still receives its state in Fuellen and is read in Uebernehmen, so a kind
        // that no loaded work has survives the editing of a style.
        const bool sichtbar = (FUmfeld.Textarten & TextartBoxBit(k)) != 0 || k <= 8;
        b->setVisible(sichtbar);
        // Hidden boxes take no row. With Textarten = 0 nine boxes stand at y = 20 to 180, y ends
        // at 200 and FTextartenUnten becomes 205.
        if (sichtbar) {
            b->setGeometry(10, y, 175, 18);
            y += kZeilenabstand;
        }
    }
    FTextartenUnten = y + 5;

    // The layout boxes and their panels.
    GroupBoxZusaetze = new QGroupBox(QStringLiteral("Anzeige &Zusätze"), this);
    GroupBoxZusaetze->setObjectName(QStringLiteral("GroupBoxZusaetze"));
    for (int i = 1; i <= kVersBoxAnzahl; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "CheckBox%02d", i);
        CheckBoxVers[size_t(i)] = box(GroupBoxZusaetze, name, QString::fromUtf8(kVersText[i]));
    }
    FPanelExt = panel(GroupBoxZusaetze, "PanelExtra");
    FPanelZus = panel(GroupBoxZusaetze, "PanelZusammenfassen");
    FPanelStZus = panel(GroupBoxZusaetze, "PanelStellenZusammenfassen");
    FPanelZSt = panel(GroupBoxZusaetze, "PanelZusaetzlicheStellen");
    FPanelZI = panel(GroupBoxZusaetze, "PanelZusatzinfo");
    CheckBoxStellenZusammenfassen = box(FPanelStZus, "CheckBoxStellenZusammenfassen",
                                        QStringLiteral("Absätze als Textblock"));
    CheckboxZusatzinfo = box(FPanelZI, "CheckboxZusatzinfo", QStringLiteral("Zusatzinformationen"));
    EditKlammern1 = edit(FPanelExt, "EditKlammern1", QStringLiteral("("), kStilKlammerMax);
    EditKlammern2 = edit(FPanelExt, "EditKlammern2", QStringLiteral(")"), kStilKlammerMax);
    EditAnfuehrungszeichen1 = edit(GroupBoxZusaetze, "EditAnfuehrungszeichen1", QStringLiteral("„"),
                                   kStilKlammerMax);
    EditAnfuehrungszeichen2 = edit(GroupBoxZusaetze, "EditAnfuehrungszeichen2", QStringLiteral("”"),
                                   kStilKlammerMax);
    SpinEditVor = new QSpinBox(FPanelZSt);
    SpinEditVor->setObjectName(QStringLiteral("SpinEditVor"));
    SpinEditNach = new QSpinBox(FPanelZSt);
    SpinEditNach->setObjectName(QStringLiteral("SpinEditNach"));
    // QSpinBox clamps what it is given: a style with 1200 would show 999, and Uebernehmen would
    // write 999 back.
    for (QSpinBox *s : {SpinEditVor, SpinEditNach})
        s->setRange(0, kZusatzMax);
    auto *labelVor = new QLabel(QStringLiteral("Zusätzliche Stellen vor"), FPanelZSt);
    auto *labelNach = new QLabel(QStringLiteral("Zusätzliche Stellen nach"), FPanelZSt);

    // Rows of the group, from the top; a panel of a function the shell does
    // not offer stays hidden and takes no room.
    y = 20;
    // Places one full row at the running y and moves y on. Rows with several controls or a panel
    // do both steps by hand.
    auto zeile = [&](QWidget *w, int x, int breite) {
        w->setGeometry(x, y, breite, 18);
        y += kZeilenabstand;
    };
    zeile(CheckBoxVers[1], 10, 220);
    zeile(CheckBoxVers[2], 10, 220);
    zeile(CheckBoxVers[3], 10, 220);
    {
        // The boxes were created in the group and now move into the panel. They vanish together
        // with it, and their coordinates count from its top left corner.
        CheckBoxVers[7]->setParent(FPanelExt);
        CheckBoxVers[8]->setParent(FPanelExt);
        CheckBoxVers[11]->setParent(FPanelExt);
        CheckBoxVers[9]->setParent(FPanelExt);
        CheckBoxVers[7]->setGeometry(16, 0, 200, 18);
        CheckBoxVers[8]->setGeometry(16, 20, 200, 18);
        CheckBoxVers[11]->setGeometry(16, 40, 200, 18);
        CheckBoxVers[9]->setGeometry(16, 60, 110, 18);
        EditKlammern1->setGeometry(130, 58, 40, 22);
        EditKlammern2->setGeometry(176, 58, 40, 22);
        // Hiding the panel does not touch the values of its controls; Fuellen and Uebernehmen go
        // on carrying them, so these settings of the style are kept.
        FPanelExt->setVisible(FUmfeld.TxDarExt);
        if (FUmfeld.TxDarExt) {
            FPanelExt->setGeometry(0, y, 240, 82);
            y += 84;
        }
    }
    {
        CheckBoxVers[13]->setParent(FPanelZus);
        CheckBoxVers[13]->setGeometry(16, 0, 200, 18);
        FPanelZus->setVisible(FUmfeld.TxDarZus);
        if (FUmfeld.TxDarZus) {
            FPanelZus->setGeometry(0, y, 240, 18);
            y += kZeilenabstand;
        }
    }
    CheckBoxVers[10]->setGeometry(10, y, 150, 18);
    // The edits are taller than the box, so they start two pixels higher to stay centred on it,
    // and the row takes four pixels more than a plain one.
    EditAnfuehrungszeichen1->setGeometry(166, y - 2, 40, 22);
    EditAnfuehrungszeichen2->setGeometry(212, y - 2, 40, 22);
    y += kZeilenabstand + 4;
    zeile(CheckBoxVers[4], 10, 220);
    zeile(CheckBoxVers[5], 10, 220);
    zeile(CheckBoxVers[6], 10, 220);
    zeile(CheckBoxVers[12], 10, 220);
    {
        CheckBoxStellenZusammenfassen->setGeometry(10, 0, 220, 18);
        FPanelStZus->setVisible(FUmfeld.TxDarExt);
        if (FUmfeld.TxDarExt) {
            FPanelStZus->setGeometry(0, y, 240, 18);
            y += kZeilenabstand;
        }
    }
    {
        labelVor->setGeometry(10, 2, 150, 18);
        SpinEditVor->setGeometry(170, 0, 60, 22);
        labelNach->setGeometry(10, 28, 150, 18);
        SpinEditNach->setGeometry(170, 26, 60, 22);
        FPanelZSt->setVisible(FUmfeld.TxDarZSt);
        if (FUmfeld.TxDarZSt) {
            FPanelZSt->setGeometry(0, y, 240, 50);
            y += 52;
        }
    }
    {
        CheckboxZusatzinfo->setGeometry(10, 0, 220, 18);
        FPanelZI->setVisible(FUmfeld.TxDarZI);
        if (FUmfeld.TxDarZI) {
            FPanelZI->setGeometry(0, y, 240, 18);
            y += kZeilenabstand;
        }
    }
    // With all panels y ends at 380, with none of them at 184.
    FZusaetzeUnten = y;

    // Highlights and underlines.
    GroupBoxHervorhebungen = new QGroupBox(QStringLiteral("Anzeige Herv&orhebungen"), this);
    GroupBoxHervorhebungen->setObjectName(QStringLiteral("GroupBoxHervorhebungen"));
    for (int i = 0; i < kHervorhebungBoxAnzahl; ++i) {
        QString name = FUmfeld.HervorhebungNamen[size_t(i)];
        // A highlight without a name in the configuration gets a numbered caption counting from 1,
        // such as "Hervorhebung 1" for i = 0.
        if (name.isEmpty())
            name = QStringLiteral("Hervorhebung ") + QString::number(i + 1);
        QCheckBox *b = box(GroupBoxHervorhebungen, "", name);
        b->setObjectName(QStringLiteral("CheckBoxHervorhebung") + QString::number(i + 1));
        b->setGeometry(10, 20 + i * kZeilenabstand, 170, 18);
        b->setChecked(true);
        CheckBoxHervorhebung[size_t(i)] = b;
    }
    GroupBoxHervorhebungen->setVisible(FUmfeld.Hervor);
    GroupBoxUnterstreichungen = new QGroupBox(QStringLiteral("Anzeige Unterstreichungen"), this);
    GroupBoxUnterstreichungen->setObjectName(QStringLiteral("GroupBoxUnterstreichungen"));
    CheckBoxUnterstreichung1 = box(GroupBoxUnterstreichungen, "CheckBoxUnterstreichung1",
                                   QStringLiteral("Ver&weise im Text"));
    CheckBoxUnterstreichung1->setGeometry(10, 20, 170, 18);

    // The buttons.
    FPanelKnoepfe = panel(this, "PanelKnoepfe");
    BitBtnOk = DlgKnopf(FPanelKnoepfe, "BitBtnOk", QStringLiteral("OK"));
    BitBtnOk->setDefault(true);
    BitBtnAbbruch = DlgKnopf(FPanelKnoepfe, "BitBtnAbbruch", QStringLiteral("&Abbruch"));
    BitBtnHilfe = DlgKnopf(FPanelKnoepfe, "BitBtnHilfe", QStringLiteral("&Hilfe"));
    BitBtnVorlagen = DlgKnopf(FPanelKnoepfe, "BitBtnVorlagen", QStringLiteral("&Vorlagen"));
    BitBtnUebernehmen = DlgKnopf(FPanelKnoepfe, "BitBtnUebernehmen", QStringLiteral("Ü&bernehmen"));
    CheckBoxAutomatisch = box(this, "CheckBoxAutomatisch",
                              QStringLiteral("&Anzeige automatisch aktualisieren"));

    connect(BitBtnOk, &QPushButton::clicked, this, &TTextdarstellungsDlg::accept);
    connect(BitBtnAbbruch, &QPushButton::clicked, this, &TTextdarstellungsDlg::reject);
    connect(BitBtnHilfe, &QPushButton::clicked, this, [this] { HilfeZeigen(); });
    connect(BitBtnVorlagen, &QPushButton::clicked, this, &TTextdarstellungsDlg::VorlagenClick);
    connect(BitBtnUebernehmen, &QPushButton::clicked, this,
            &TTextdarstellungsDlg::UebernehmenClick);

    // Every control that is part of the style has to report to geaendert, or the automatic update
    // would miss its changes. CheckBoxAutomatisch is left out: switching it on applies nothing by
    // itself, the next change does.
    std::vector<QCheckBox *> boxen(CheckBoxTA.begin(), CheckBoxTA.end());
    // Starts at 1 because CheckBoxVers[0] is a null pointer.
    for (int i = 1; i <= kVersBoxAnzahl; ++i)
        boxen.push_back(CheckBoxVers[size_t(i)]);
    boxen.insert(boxen.end(),
                 {CheckBoxStellenZusammenfassen, CheckboxZusatzinfo, CheckBoxUnterstreichung1});
    boxen.insert(boxen.end(), CheckBoxHervorhebung.begin(), CheckBoxHervorhebung.end());
    for (QCheckBox *b : boxen)
        connect(b, &QCheckBox::toggled, this, [this] { geaendert(); });
    for (QLineEdit *e :
         {Edit1, EditKlammern1, EditKlammern2, EditAnfuehrungszeichen1, EditAnfuehrungszeichen2})
        connect(e, &QLineEdit::textChanged, this, [this] { geaendert(); });
    for (QSpinBox *s : {SpinEditVor, SpinEditNach})
        connect(s, &QSpinBox::valueChanged, this, [this] { geaendert(); });
}

void TTextdarstellungsDlg::anordnen()
{
    // Without a view there is nothing to update live, so the button and the check box for that
    // disappear.
    const bool mitAnzeige = TextanzFrame != nullptr;
    BitBtnUebernehmen->setVisible(mitAnzeige);
    CheckBoxAutomatisch->setVisible(mitAnzeige);

    const int knopfHoehe = 26;
    const int knoepfe = mitAnzeige ? 5 : 4;
    const int panelHoehe = knoepfe * (knopfHoehe + 6) + 20;
    // The tallest of the three columns sets the common height. With all 18 kinds and all panels
    // the first two both need 385 and the buttons 180, so hoehe is 385 and the window 435 high.
    const int hoehe = std::max({FTextartenUnten, FZusaetzeUnten + 5, panelHoehe});
    const int oben = 40;
    GroupBoxTextarten->setGeometry(8, oben, 200, hoehe);
    GroupBoxZusaetze->setGeometry(216, oben, 266, hoehe);
    GroupBoxHervorhebungen->setGeometry(490, 45, 226, 135);
    FPanelKnoepfe->setGeometry(724, oben, 110, hoehe);
    // The buttons are stacked from the bottom upwards. With hoehe = 385 the help button lands at y
    // = 355, the next at 323 and so on; a hidden one leaves no gap.
    int y = hoehe - 4;
    for (QPushButton *b :
         {BitBtnHilfe, BitBtnAbbruch, BitBtnOk, BitBtnUebernehmen, BitBtnVorlagen}) {
        // isHidden and not isVisible: the dialog itself is not on the screen yet, so isVisible
        // would be false for all of its buttons.
        if (b->isHidden())
            continue;
        y -= knopfHoehe;
        b->setGeometry(4, y, 100, knopfHoehe);
        y -= 6;
    }
    CheckBoxAutomatisch->setGeometry(490, oben + hoehe - 22, 230, 18);
    setFixedSize(842, oben + hoehe + 10);
}

void TTextdarstellungsDlg::showEvent(QShowEvent *Event)
{
    THandlerDialog::showEvent(Event);
    Activated = true;
}

void TTextdarstellungsDlg::Fuellen()
{
    // Without this lock the first control set here could, with automatic update on, run
    // UebernehmenClick. That would read the controls not yet filled back into Stil and overwrite
    // the values still to be shown.
    ChangeDisabled = true;
    // Here the style itself is changed, not just the display. Aktivieren disables boxes 4 and 5 in
    // this case, so the user cannot undo the two settings.
    if (isTextv) {
        Stil.Vers |= kVersListOnly;
        Stil.Vers &= uint16_t(~kVersMarkWord);
    }
    setWindowTitle(isAkt ? DlgText(kTextAktuell, QStringLiteral("Aktuelle Textdarstellung"))
                         : DlgText(kTextVorlage, QStringLiteral("Vorlage für Textdarstellung")));
    // The hidden edit keeps the name too, so that taking over never loses it.
    Edit1->setText(Stil.Bez.left(kVorlagenBezMax));
    if (isFrei) {
        Edit1->setVisible(true);
        LabelBezeichnung->setText(QStringLiteral("Bezeichnung:"));
        SetHelpContext(kHilfeFrei);
    } else {
        Edit1->setVisible(false);
        QString s = Stil.Bez;
        // The comparison is case-sensitive; "ext" finds "Text" as well as "text" in the name.
        if (s.contains(QStringLiteral("ext")))
            s += QStringLiteral(" (Einstellung wird nicht dauerhaft gespeichert)");
        LabelBezeichnung->setText(s);
        SetHelpContext(kHilfeFest);
    }
    for (int k = 0; k < kTextartBoxAnzahl; ++k)
        CheckBoxTA[size_t(k)]->setChecked((Stil.Arten & TextartBoxBit(k)) != 0);
    // Box i shows bit i - 1: a Vers of 5 (binary 101) checks boxes 1 and 3.
    for (int i = 1; i <= kVersBoxAnzahl; ++i)
        CheckBoxVers[size_t(i)]->setChecked((Stil.Vers & (1u << (i - 1))) != 0);
    CheckBoxStellenZusammenfassen->setChecked((Stil.Vers & kVersAbsaetze) != 0);
    // This bit has the opposite sense, so the box is checked when the bit is clear. Uebernehmen
    // negates it in the same way.
    CheckboxZusatzinfo->setChecked((Stil.Vers & kVersOhneZusatzinfo) == 0);
    EditKlammern1->setText(Stil.AngabeVorne.left(kStilKlammerMax));
    EditKlammern2->setText(Stil.AngabeHinten.left(kStilKlammerMax));
    EditAnfuehrungszeichen1->setText(Stil.TextVorne.left(kStilKlammerMax));
    EditAnfuehrungszeichen2->setText(Stil.TextHinten.left(kStilKlammerMax));
    SpinEditVor->setValue(Stil.ZusSt.Vor);
    SpinEditNach->setValue(Stil.ZusSt.Nach);
    for (int i = 0; i < kHervorhebungBoxAnzahl; ++i)
        CheckBoxHervorhebung[size_t(i)]->setChecked((Stil.Hervorhebungen & (1u << i)) != 0);
    CheckBoxUnterstreichung1->setChecked((Stil.Unterstreichungen & 2u) != 0);
    // Has to be called directly, since geaendert returns at once while ChangeDisabled is set.
    Aktivieren();
    ChangeDisabled = false;
}

void TTextdarstellungsDlg::Aktivieren()
{
    // Box 3 is the master switch for boxes 7, 8 and 9 and the bracket edits; boxes 11 and 13 need
    // it and frei as well. Disabling does not uncheck anything, and Uebernehmen reads disabled
    // controls like the others.
    const bool extra = CheckBoxVers[3]->isChecked();
    const bool frei = isTextv || isFrei;
    for (QWidget *w :
         {static_cast<QWidget *>(CheckBoxVers[7]), static_cast<QWidget *>(CheckBoxVers[8]),
          static_cast<QWidget *>(CheckBoxVers[9]), static_cast<QWidget *>(EditKlammern1),
          static_cast<QWidget *>(EditKlammern2)})
        w->setEnabled(extra);
    CheckBoxVers[4]->setEnabled(!isTextv);
    CheckBoxVers[5]->setEnabled(!isTextv);
    SpinEditVor->setEnabled(!isTextv);
    SpinEditNach->setEnabled(!isTextv);
    CheckBoxStellenZusammenfassen->setEnabled(frei);
    CheckBoxVers[13]->setEnabled(frei && extra);
    CheckBoxVers[11]->setEnabled(frei && extra);
    GroupBoxHervorhebungen->setEnabled(!isTextv);
    GroupBoxUnterstreichungen->setEnabled(!isTextv);
    for (QCheckBox *b : CheckBoxHervorhebung)
        b->setEnabled(!isTextv);
    CheckBoxUnterstreichung1->setEnabled(!isTextv);
    // The highlight group covers y = 45 to 180, so the underline group follows at 185 or moves up
    // to 45 when the other is hidden.
    GroupBoxUnterstreichungen->setGeometry(490, GroupBoxHervorhebungen->isHidden() ? 45 : 185, 226,
                                           45);
}

void TTextdarstellungsDlg::Uebernehmen()
{
    Stil.Bez = Edit1->text().left(kVorlagenBezMax);
    // Arten is built anew, so an old bit with neither a box nor a constant here is dropped. Boxes
    // 0 and 11 plus box 3 of the layout group give 4096 + 1 + 8192 + 2048 = 14337.
    uint32_t arten = kArtenImmer;
    for (int k = 0; k < kTextartBoxAnzahl; ++k)
        if (CheckBoxTA[size_t(k)]->isChecked())
            arten |= TextartBoxBit(k);
    // This choice is stored twice, here in Arten and below as bit 2 of Vers. Fuellen reads it back
    // from Vers alone.
    if (CheckBoxVers[3]->isChecked())
        arten |= kArtenExtraStellenangabe;
    Stil.Arten = arten;
    uint16_t vers = 0;
    for (int i = 1; i <= kVersBoxAnzahl; ++i)
        setFlagBit(vers, uint16_t(1u << (i - 1)), CheckBoxVers[size_t(i)]->isChecked());
    setFlagBit(vers, kVersAbsaetze, CheckBoxStellenZusammenfassen->isChecked());
    setFlagBit(vers, kVersOhneZusatzinfo, !CheckboxZusatzinfo->isChecked());
    Stil.Vers = vers;
    Stil.AngabeVorne = EditKlammern1->text().left(kStilKlammerMax);
    Stil.AngabeHinten = EditKlammern2->text().left(kStilKlammerMax);
    Stil.TextVorne = EditAnfuehrungszeichen1->text().left(kStilKlammerMax);
    Stil.TextHinten = EditAnfuehrungszeichen2->text().left(kStilKlammerMax);
    Stil.ZusSt.Vor = SpinEditVor->value();
    Stil.ZusSt.Nach = SpinEditNach->value();
    // Unlike Arten and Vers, the bits above the five boxes are preserved. The mask 0x1F belongs to
    // kHervorhebungBoxAnzahl = 5 and has to change with it.
    uint32_t hervor = Stil.Hervorhebungen & ~0x1Fu;
    for (int i = 0; i < kHervorhebungBoxAnzahl; ++i)
        if (CheckBoxHervorhebung[size_t(i)]->isChecked())
            hervor |= 1u << i;
    Stil.Hervorhebungen = hervor;
    // Bit 0 is set in either case, so the value is 3 with the box checked and 1 without it.
    Stil.Unterstreichungen = (CheckBoxUnterstreichung1->isChecked() ? 2u : 0u) + 1u;
}

void TTextdarstellungsDlg::UebernehmenClick()
{
    Uebernehmen();
    // Without a view the style has still been read from the controls, but nobody is told about it.
    if (!TextanzFrame)
        return;
    // The view gets the style before it is asked to redraw. SaveStil then holds the style last
    // handed over.
    TextanzFrame->SetzeStil(Stil);
    TextanzFrame->NeuZeichnen();
    SaveStil = Stil;
    if (FUmfeld.GeaendertTextdarstellung)
        FUmfeld.GeaendertTextdarstellung();
}

void TTextdarstellungsDlg::VorlagenClick()
{
    TStil neu;
    QString bez;
    // A negative result means that nothing was chosen; Stil and the controls stay as they were.
    if (VorlageAuswaehlen(this, &neu, &bez, kHinweisVorlageKopieren, FUmfeld) < 0)
        return;
    Stil = neu;
    // The name comes back separately and replaces the one inside the copied template, so it is set
    // after the copy.
    Stil.Bez = bez;
    // Fuellen suppresses geaendert, so loading a template does not reach the view by itself; that
    // takes another change with automatic update, or "Übernehmen".
    Fuellen();
}

void TTextdarstellungsDlg::geaendert()
{
    if (ChangeDisabled || !FErzeugt)
        return;
    if (CheckBoxAutomatisch->isChecked() && TextanzFrame)
        UebernehmenClick();
    Aktivieren();
}

void TTextdarstellungsDlg::accept()
{
    // Stil is updated even if the check below keeps the dialog open. That does no harm to the
    // caller, who copies it only after Accepted.
    Uebernehmen();
    bool artGewaehlt = false;
    for (QCheckBox *b : CheckBoxTA)
        if (!b->isHidden() && b->isChecked())
            artGewaehlt = true;
    if (!artGewaehlt && !CheckBoxVers[3]->isChecked()) {
        ZeigeFehlerNr(this, kFehlerKeineArt, QString());
        return;
    }
    THandlerDialog::accept();
}

void TTextdarstellungsDlg::reject()
{
    // Brings Stil up to date on cancelling too; the free functions below ignore it then.
    Uebernehmen();
    THandlerDialog::reject();
}

bool TextdarstellungAendern(TStil &Stil, bool isTextv, ITextdarstellungsEmpfaenger *TextanzFrame,
                            bool isFrei, QWidget *Owner)
{
    // The dialog edits its own copy, so Stil is untouched when it is cancelled. The argument true
    // picks the title for the current presentation.
    TTextdarstellungsDlg dlg(Stil, isTextv, TextanzFrame, isFrei, true,
                             AktuellesTextdarstellungUmfeld(), Owner);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    Stil = dlg.Stil;
    return true;
}

bool VorlageBearbeiten(TStil &Vorlage, bool isTextv, bool isFrei, QWidget *Owner)
{
    return VorlageBearbeiten(Vorlage, isTextv, isFrei, AktuellesTextdarstellungUmfeld(), Owner);
}

bool VorlageBearbeiten(TStil &Vorlage, bool isTextv, bool isFrei,
                       const TTextdarstellungUmfeld &Umfeld, QWidget *Owner)
{
    // No view is passed, so the dialog has neither "Übernehmen" nor the automatic update; false
    // selects the template title.
    TTextdarstellungsDlg dlg(Vorlage, isTextv, nullptr, isFrei, false, Umfeld, Owner);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    Vorlage = dlg.Stil;
    // The mark is set on every OK, even if the style is the same as before.
    if (Umfeld.Kfg)
        Umfeld.Kfg->KfgChanged = true;
    return true;
}
