/*
 * Builds the settings pages for display fonts and colours, the hit diagram, the highlight styles
 * and text export, and picks the right one for a tree node. The constructors create the controls,
 * SetzeDaten fills them from the configuration record and Uebernehmen writes them back. User edits
 * are reported through Change. The font page keeps a working copy of one font table entry and
 * writes it to the table after each edit, while the diagram, highlight and export pages leave
 * their control values to Uebernehmen. The buttons for default fonts act on the configuration
 * directly.
 */
#include "settings/ui/settings_pages_display_frames.h"

#include "core/configuration_io.h"
#include "core/string_routines.h"
#include "settings/ui/language_text.h"
#include "settings/ui/settings_pages_general_controls.h"
#include "shell/availability.h"
#include "shell/ui/window_communication.h"
#include "wordproc/ui/tav_radio_panel.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include <utility>

using namespace kfgseiten;

namespace {

// The styles are numbered from 1 in object names and in Feld, but from 0 in the configuration
// array, hence the i - 1 in the loops below.
constexpr int kHervorhebungen = 5;

// Kind n stands at position n - 1, so the order is fixed by the kind numbers. The same names serve
// the display entries 1 to 20 and, with a prefix, the export entries 28 to 47.
const char16_t *const kTextartNamen[20] = {
    u"Normaler Text",    u"Überschrift 1",      u"Verweiskürzel",       u"Verweisangabe",
    u"Anmerkungskürzel", u"Text der Anmerkung", u"Buchangabe",          u"Kapitelangabe",
    u"Versangabe",       u"Wort-Verweisnummer", u"Grammatik-Kürzel",    u"Extra Stellenangabe",
    u"Notizen",          u"Stichwörter 1",      u"Steuerinformationen", u"Erklärung/Auslegung",
    u"Überschrift 2",    u"Überschrift 3",      u"Überschrift 4",       u"Stichwörter 2",
};

// The predefined word processors, by their stored number; three names are
// padded with blanks to 26 characters.
const char16_t *const kTextverarbeitungen[] = {
    u"Notizblock (Windows bis XP)",
    u"WordPad (Windows bis XP)",
    u"Wordstar für Windows V1.5",
    u"Wordstar für Windows V 2.0",
    u"MS-Works 2.0",
    u"MS-Works 3.0              ",
    u"MS-Works 4.0              ",
    u"MS-Word für Windows V 1.1 ",
    u"MS-Word für Windows V 2.0a",
    u"MS-Word für Windows V 2.0b",
    u"MS-Word für Windows V 2.0c",
    u"MS-Word für Windows ab V 6.0",
    u"Word Perfect V 5.2",
    u"Word Perfect ab Version 6",
    u"AmiPro 3.01",
    u"StarWriter 2.0",
    u"StarWriter 3.0",
    u"StarWriter 3.1",
    u"StarWriter 4.0",
    u"Page-Maker V 4.0",
    u"Page-Maker V 5.0",
    u"askSam f. Win 1.03 / 2.03",
    u"Corel Draw 5.0",
    u"Corel Ventura 5.0",
    u"Lotus Word Pro 7.0",
    u"MS-Publisher 2.0",
    u"TextMaker 6.0 Level 157",
    u"TextMaker 6.0 Level 164",
    u"TextMaker 6.0 ab Level 165",
    u"TextMaker 7.0",
    u"TextMaker 7.0 bei Windows95",
};

// The length is not passed, so the text must end with a zero character, as the literals in the
// tables above do.
QString text16(const char16_t *s) { return QString::fromUtf16(s); }

// Passing the page to the layout's constructor installs the layout on it, so this may be called
// once per page and before any other layout is set.
QVBoxLayout *darstellSeitenLayout(TFrameKfgBasis *Seite, const char *Name)
{
    Seite->setObjectName(QString::fromLatin1(Name));
    auto *l = new QVBoxLayout(Seite);
    l->setContentsMargins(4, 4, 4, 4);
    return l;
}

// Von and Bis are the first and last entry to reset. The defaults go straight into the
// configuration, without waiting for Uebernehmen. The window notice is sent after the reset, and
// also when there is no configuration.
void fontsZuruecksetzen(TKnfData *Kfg, int Von, int Bis)
{
    if (Kfg)
        Kfg->SchriftenZuruecksetzen(Von, Bis);
    if (GlobalFensterKomm)
        GlobalFensterKomm->FkGeaendertAnzeigeFonts();
}

// The explanation a group node or the diagram page shows when the language
// table has none.
QString zusatzTextVorgabe(int32_t Nr)
{
    // Number 0, used for a node without a text of its own, takes the default branch and so gets
    // the hint about text kinds.
    switch (Nr) {
    case 120060012:
        return QStringLiteral("Wählen Sie links im Baum eine Farbe aus!");
    case 120060014:
        return QStringLiteral("Legen Sie fest, wie das Diagramm der Fundstellen aussieht. "
                              "Schriften und Farben wählen Sie links im Baum.");
    default:
        return QStringLiteral("Wählen Sie links im Baum eine Textart aus!");
    }
}

// One slider stands for one byte of the colour value, hence the range 0 to 255. The caller
// connects the signals later, so setting the range here triggers no handler.
QSlider *farbRegler(QWidget *Eltern, QGridLayout *Gitter, int Zeile, const char *Name,
                    const QString &Text)
{
    auto *l = new QLabel(Text, Eltern);
    auto *s = new QSlider(Qt::Horizontal, Eltern);
    s->setObjectName(QString::fromLatin1(Name));
    s->setRange(0, 255);
    // The buddy makes the letter marked with & in the label move the focus to the slider.
    l->setBuddy(s);
    Gitter->addWidget(l, Zeile, 0);
    Gitter->addWidget(s, Zeile, 1);
    return s;
}

// Unlike farbRegler, which fills one row for each control, this takes one column for each: Spalte
// 2 puts the label at row 0 and the field at row 1 of column 2.
QSpinBox *darstellZahl(QWidget *Eltern, QGridLayout *Gitter, int Spalte, const char *Name,
                       const QString &Text, int Min, int Max)
{
    auto *l = new QLabel(Text, Eltern);
    auto *s = new QSpinBox(Eltern);
    s->setObjectName(QString::fromLatin1(Name));
    // A spin box clamps what it is given, so a stored value outside Min to Max is shown as the
    // nearer limit.
    s->setRange(Min, Max);
    l->setBuddy(s);
    // Side by side, each label above its field.
    Gitter->addWidget(l, 0, Spalte);
    Gitter->addWidget(s, 1, Spalte);
    return s;
}

} // namespace

// Kind 1 asks for text 120060200 and kind 20 for 120060219. For a number outside 1 to 20 the
// fallback is empty, and the range test also keeps the table access within bounds.
QString TextartBezeichnung(int Art)
{
    const QString vorgabe = (Art >= 1 && Art <= 20) ? text16(kTextartNamen[Art - 1]) : QString();
    return SprachtextOderVorgabe(120060199 + Art, vorgabe);
}

// The fallback name comes from one of three ranges. Entry 3 is "Verweiskürzel"; entry 30 is 30 -
// 27 - 1 = position 2 of the same table and gives "Export: Verweiskürzel"; entry 23 is found in
// the list of colours. Numbers in none of them, such as 0, 21 or 27, have an empty fallback.
QString SchriftEintragBezeichnung(int FarbIndex)
{
    QString vorgabe;
    if (FarbIndex >= 1 && FarbIndex <= 20)
        vorgabe = text16(kTextartNamen[FarbIndex - 1]);
    else if (FarbIndex > kExportSchriftVersatz && FarbIndex <= kExportSchriftVersatz + 20)
        vorgabe = QStringLiteral("Export: ")
                  + text16(kTextartNamen[FarbIndex - kExportSchriftVersatz - 1]);
    else {
        static const std::pair<int, const char16_t *> farben[] = {
            {22, u"Hintergrund normal"},
            {23, u"Hintergrund Wort"},
            {24, u"Hintergrund markiert"},
            {25, u"linker Balken"},
            {26, u"rechter Balken"},
            {48, u"Balken AT"},
            {49, u"Balken NT"},
            {50, u"Spätschriften"},
            {51, u"Sonstiges"},
            {52, u"Beschriftung"},
            {53, u"Hintergrund"},
            {54, u"Schrift der Auto-Recherche"},
        };
        for (const auto &[nr, name] : farben)
            if (nr == FarbIndex)
                vorgabe = text16(name);
    }
    return SprachtextOderVorgabe(120061000 + FarbIndex, vorgabe);
}

TSchriftEintragArt SchriftEintragArt(const QString &Name)
{
    // The empty test must come first, because front() may not be called on an empty string.
    if (Name.isEmpty() || Name.front() == u';')
        return TSchriftEintragArt::seFarbe;
    if (Name.front() == u'(')
        return TSchriftEintragArt::seKeine;
    return TSchriftEintragArt::seSchrift;
}

// --- Textanzeige ----------------------------------------------------------------------

TFrameKfgDarstellGesamt::TFrameKfgDarstellGesamt(QWidget *Owner) : TFrameKfgBasis(Owner)
{
    QVBoxLayout *l = darstellSeitenLayout(this, "FrameKfgDarstellGesamt");
    Erklaerung(this, l, 120060010,
               QStringLiteral("Wählen Sie links im Baum eine Textart, um ihre Schrift und Farbe "
                              "in der Textanzeige festzulegen."));
    ButtonStandardwerte = Knopf(this, l, "ButtonStandardwerte",
                                QStringLiteral("Standard&werte für alle Schriften"));
    l->addStretch();
    connect(ButtonStandardwerte, &QPushButton::clicked, this, [this] { StandardwerteClick(); });
    KontextmenuesUnterdruecken();
}

// Entries 1 to 26 cover the twenty text kinds and the background and bar colours 22 to 26. The
// export entries, which start at 28, are not touched.
void TFrameKfgDarstellGesamt::StandardwerteClick()
{
    fontsZuruecksetzen(XKfgFrameData.Kfg, 1, 26);
    Change(ButtonStandardwerte);
}

// --- Group nodes --------------------------------------------------------------------------

TFrameKfgDarstellBereich::TFrameKfgDarstellBereich(QWidget *Owner) : TFrameKfgBasis(Owner)
{
    QVBoxLayout *l = darstellSeitenLayout(this, "FrameKfgDarstellBereich");
    // The default hint stands here until SetzeDaten supplies the text of the node.
    LabelZusatz = new QLabel(zusatzTextVorgabe(0), this);
    LabelZusatz->setObjectName(QStringLiteral("LabelZusatz"));
    LabelZusatz->setWordWrap(true);
    LabelZusatz->setFrameShape(QFrame::StyledPanel);
    LabelZusatz->setMargin(6);
    l->addWidget(LabelZusatz);
    l->addStretch();
}

void TFrameKfgDarstellBereich::SetzeDaten(TKfgFrameData Daten)
{
    TFrameKfgBasis::SetzeDaten(Daten);
    // A text number is looked up in the language table first, with the built-in hint for the same
    // number as fallback. Number 0 skips the lookup, since it names no text.
    LabelZusatz->setText(Daten.ZusatzTextNr != 0 ? SprachtextOderVorgabe(
                             Daten.ZusatzTextNr, zusatzTextVorgabe(Daten.ZusatzTextNr))
                                                 : zusatzTextVorgabe(0));
}

// --- One font entry -------------------------------------------------------------------------

TFrameKfgDarstellEinzel::TFrameKfgDarstellEinzel(QWidget *Owner) : TFrameKfgBasis(Owner)
{
    // One page serves colour entries and font entries alike: it builds the controls for both, and
    // sichtbarkeitSetzen later shows those that fit the loaded entry.
    QVBoxLayout *l = darstellSeitenLayout(this, "FrameKfgDarstellEinzel");
    LabelUeberschrift = new QLabel(this);
    LabelUeberschrift->setObjectName(QStringLiteral("LabelUeberschrift"));
    QFont f = LabelUeberschrift->font();
    f.setBold(true);
    LabelUeberschrift->setFont(f);
    l->addWidget(LabelUeberschrift);

    PanelFarbe = new QGroupBox(QStringLiteral("Farbe"), this);
    PanelFarbe->setObjectName(QStringLiteral("PanelFarbe"));
    auto *fg = new QGridLayout(PanelFarbe);
    TrackBarRot = farbRegler(PanelFarbe, fg, 0, "TrackBarRot", QStringLiteral("&Rot"));
    TrackBarGruen = farbRegler(PanelFarbe, fg, 1, "TrackBarGruen", QStringLiteral("&Grün"));
    TrackBarBlau = farbRegler(PanelFarbe, fg, 2, "TrackBarBlau", QStringLiteral("&Blau"));
    ShapeFarbe = new QLabel(PanelFarbe);
    ShapeFarbe->setObjectName(QStringLiteral("ShapeFarbe"));
    ShapeFarbe->setFixedSize(40, 40);
    ShapeFarbe->setFrameShape(QFrame::Box);
    // The colour sample spans rows 0 and 1 of the third column, which leaves row 2 for the button
    // beside the blue slider.
    fg->addWidget(ShapeFarbe, 0, 2, 2, 1);
    ButtonFarbe = new QToolButton(PanelFarbe);
    ButtonFarbe->setObjectName(QStringLiteral("ButtonFarbe"));
    ButtonFarbe->setText(QStringLiteral("..."));
    fg->addWidget(ButtonFarbe, 2, 2);
    l->addWidget(PanelFarbe);

    PanelSchrift = new QGroupBox(QStringLiteral("Schrift"), this);
    PanelSchrift->setObjectName(QStringLiteral("PanelSchrift"));
    auto *sg = new QGridLayout(PanelSchrift);
    auto *ln = new QLabel(QStringLiteral("&Name"), PanelSchrift);
    ComboBoxSchriftname = new QComboBox(PanelSchrift);
    ComboBoxSchriftname->setObjectName(QStringLiteral("ComboBoxSchriftname"));
    // The list is read once, when the page is built. laden adds a stored font name that is not in
    // it.
    ComboBoxSchriftname->addItems(QFontDatabase::families());
    // Long font names must not widen the page beyond its panel.
    ComboBoxSchriftname->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboBoxSchriftname->setMinimumContentsLength(12);
    ln->setBuddy(ComboBoxSchriftname);
    auto *lg = new QLabel(QStringLiteral("&Größe"), PanelSchrift);
    SpinEditGroesse = new QSpinBox(PanelSchrift);
    SpinEditGroesse->setObjectName(QStringLiteral("SpinEditGroesse"));
    // The lower limit of 4 also means that a stored size of 0 appears as 4 in the field.
    SpinEditGroesse->setRange(4, 500);
    lg->setBuddy(SpinEditGroesse);
    sg->addWidget(ln, 0, 0);
    sg->addWidget(ComboBoxSchriftname, 0, 1);
    sg->addWidget(lg, 0, 2);
    sg->addWidget(SpinEditGroesse, 0, 3);
    sg->setColumnStretch(1, 1);
    LabelBeispiel = new QLabel(QStringLiteral("AaBbYyZz"), PanelSchrift);
    LabelBeispiel->setObjectName(QStringLiteral("LabelBeispiel"));
    LabelBeispiel->setMinimumHeight(48);
    sg->addWidget(LabelBeispiel, 1, 0, 1, 4);
    l->addWidget(PanelSchrift);

    PanelAbstaende = new QGroupBox(QStringLiteral("Lage und Abstände"), this);
    PanelAbstaende->setObjectName(QStringLiteral("PanelAbstaende"));
    auto *ag = new QGridLayout(PanelAbstaende);
    SpinEditVersatz = darstellZahl(PanelAbstaende, ag, 0, "SpinEditVersatz",
                                   QStringLiteral("&Hochstellung"), -100, 100);
    SpinEditAbstandOben = darstellZahl(PanelAbstaende, ag, 1, "SpinEditAbstandOben",
                                       QStringLiteral("Abstand &oben"), 0, 100);
    SpinEditAbstandUnten = darstellZahl(PanelAbstaende, ag, 2, "SpinEditAbstandUnten",
                                        QStringLiteral("Abstand &unten"), 0, 100);
    l->addWidget(PanelAbstaende);
    l->addStretch();

    // The connections are made after the controls have their ranges and items, so building the
    // page does not count as an edit. Sliders, spin boxes and the font list share one handler,
    // which reads the controls again instead of using the value from the signal.
    for (QSlider *s : {TrackBarRot, TrackBarGruen, TrackBarBlau})
        connect(s, &QSlider::valueChanged, this, [this] { geaendert(); });
    for (QSpinBox *s :
         {SpinEditGroesse, SpinEditVersatz, SpinEditAbstandOben, SpinEditAbstandUnten})
        connect(s, &QSpinBox::valueChanged, this, [this] { geaendert(); });
    connect(ComboBoxSchriftname, &QComboBox::currentIndexChanged, this, [this] { geaendert(); });
    connect(ButtonFarbe, &QToolButton::clicked, this, [this] { FarbeAuswaehlen(); });
    KontextmenuesUnterdruecken();
    // Nothing is loaded yet, so this hides the heading and the three panels until SetzeDaten
    // brings an entry.
    sichtbarkeitSetzen();
}

void TFrameKfgDarstellEinzel::SetzeDaten(TKfgFrameData Daten)
{
    // The base call has to come first: laden reads the entry number and the configuration from
    // XKfgFrameData, not from the parameter.
    TFrameKfgBasis::SetzeDaten(Daten);
    laden();
}

void TFrameKfgDarstellEinzel::EnabledUndVisible() { sichtbarkeitSetzen(); }

// Decides from FGeladen, FArt and the entry number what is shown. A colour entry gets the heading
// and the colour panel, a font entry also the font panel, and an entry of kind seKeine the heading
// alone. The spacing panel needs a font entry below 52 and the vfgHochst feature. Uebernehmen
// relies on this panel's state, so a change here also changes what is stored.
void TFrameKfgDarstellEinzel::sichtbarkeitSetzen()
{
    const bool da = FGeladen;
    const bool schrift = da && FArt == TSchriftEintragArt::seSchrift;
    LabelUeberschrift->setVisible(da);
    PanelFarbe->setVisible(da && FArt != TSchriftEintragArt::seKeine);
    PanelSchrift->setVisible(schrift);
    PanelAbstaende->setVisible(schrift && GlobalVerfuegbar[vfgHochst]
                               && XKfgFrameData.FarbIndex < 52);
}

void TFrameKfgDarstellEinzel::laden()
{
    // An entry number outside the table or a missing configuration leaves the page unloaded. The
    // panels are then hidden, and FGeladen makes geaendert and Uebernehmen return early, so the
    // old working copy is not written anywhere.
    const int index = XKfgFrameData.FarbIndex;
    FGeladen = XKfgFrameData.Kfg && index >= 0 && index < kSchriftenTAAnzahl;
    if (!FGeladen) {
        sichtbarkeitSetzen();
        return;
    }
    LabelUeberschrift->setText(SchriftEintragBezeichnung(index));
    // Setting a control emits its change signal. Without the block, the first slider would run
    // geaendert, which would mix the new red with the previous entry's green and blue, overwrite
    // FBeispiel.Farbe before the other two sliders are read from it, and store the result.
    FontChangeBlocked = true;
    // This is a copy. Edits change the copy first and reach the table through Uebernehmen.
    FBeispiel = XKfgFrameData.Kfg->KfgData.Darstellung.SchriftenTA[size_t(index)];
    // The kind must be known before sichtbarkeitSetzen runs, as the choice of panels depends on
    // it.
    FArt = SchriftEintragArt(FBeispiel.Name);
    sichtbarkeitSetzen();
    beispielSetzen();
    // Red is in the lowest byte, green in the next and blue in the third. The value 0x0080FF
    // therefore sets red to 255, green to 128 and blue to 0.
    TrackBarRot->setValue(int(FBeispiel.Farbe & 0xFF));
    TrackBarGruen->setValue(int((FBeispiel.Farbe >> 8) & 0xFF));
    TrackBarBlau->setValue(int((FBeispiel.Farbe >> 16) & 0xFF));
    HintergrundSetzen(ShapeFarbe, FBeispiel.Farbe);
    if (FArt == TSchriftEintragArt::seSchrift) {
        // A font this system lacks stays chosen, so that it is stored back.
        int i = ComboBoxSchriftname->findText(FBeispiel.Name);
        // By default findText compares whole names and respects case, so a name that differs only
        // in case is added as well. Added names stay in the list for entries loaded later.
        if (i < 0) {
            ComboBoxSchriftname->addItem(FBeispiel.Name);
            i = ComboBoxSchriftname->count() - 1;
        }
        ComboBoxSchriftname->setCurrentIndex(i);
    }
    SpinEditGroesse->setValue(FBeispiel.Hoehe);
    SpinEditVersatz->setValue(FBeispiel.Versatz);
    SpinEditAbstandOben->setValue(FBeispiel.AbstandOben);
    SpinEditAbstandUnten->setValue(FBeispiel.AbstandUnten);
    // Released only after the last control is set; from here on a change counts as an edit by the
    // user.
    FontChangeBlocked = false;
}

// Starts from the font the label already has, so an empty name or a size of 0 keeps the family or
// size of the previous sample. Bold, italic and underline come from the stored entry, as this page
// has no controls for them.
void TFrameKfgDarstellEinzel::beispielSetzen()
{
    QFont f = LabelBeispiel->font();
    if (!FBeispiel.Name.isEmpty())
        f.setFamily(FBeispiel.Name);
    if (FBeispiel.Hoehe > 0)
        f.setPointSize(FBeispiel.Hoehe);
    f.setBold(FBeispiel.Fett != 0);
    f.setItalic(FBeispiel.Italic != 0);
    f.setUnderline(FBeispiel.Line != 0);
    LabelBeispiel->setFont(f);
    QPalette p = LabelBeispiel->palette();
    p.setColor(QPalette::WindowText, QColorAusFarbe(FBeispiel.Farbe));
    LabelBeispiel->setPalette(p);
}

void TFrameKfgDarstellEinzel::geaendert()
{
    // Ignores signals raised while laden or FarbeAuswaehlen sets the controls, and those that
    // arrive with no entry loaded.
    if (FontChangeBlocked || !FGeladen)
        return;
    // The reverse of the split in laden: red 255, green 128 and blue 0 give 255 + 128 * 256 =
    // 33023, which is 0x0080FF. Bits above the lower 24 are not carried over.
    FBeispiel.Farbe = uint32_t(TrackBarRot->value()) + uint32_t(TrackBarGruen->value()) * 256
                      + uint32_t(TrackBarBlau->value()) * 65536;
    HintergrundSetzen(ShapeFarbe, FBeispiel.Farbe);
    // A colour-only entry has no font: its name and size stay as stored.
    if (FArt == TSchriftEintragArt::seSchrift) {
        FBeispiel.Name = ComboBoxSchriftname->currentText();
        FBeispiel.Hoehe = SpinEditGroesse->value();
    }
    beispielSetzen();
    // The entry is written to the table before Change reports the edit, so whoever reacts to the
    // report finds the new values there. The spacing values are not copied to FBeispiel here;
    // Uebernehmen takes them from the spin boxes.
    Uebernehmen(XKfgFrameData);
    Change(this);
}

void TFrameKfgDarstellEinzel::Uebernehmen(TKfgFrameData Daten)
{
    // The dialog's Apply passes no font entry: the page writes the one it
    // was loaded with.
    TKnfData *k = Daten.Kfg ? Daten.Kfg : XKfgFrameData.Kfg;
    // The entry number is taken from the loaded data even when Daten names another configuration,
    // because the working copy belongs to that entry.
    const int index = XKfgFrameData.FarbIndex;
    if (!FGeladen || !k || index < 0 || index >= kSchriftenTAAnzahl)
        return;
    // An entry that is neither colour nor font has nothing on this page.
    if (FArt == TSchriftEintragArt::seKeine)
        return;
    TSchriftTA &ziel = k->KfgData.Darstellung.SchriftenTA[size_t(index)];
    TSchriftTA e = FBeispiel;
    // A colour entry is stored with an empty name, even if it was loaded with one starting with
    // ";". SchriftEintragArt reads both as a colour, so the kind stays the same at the next load.
    if (FArt != TSchriftEintragArt::seSchrift)
        e.Name.clear();
    // isVisibleTo ignores whether the page itself is on screen. With isVisible, saving while
    // another page is shown would take the other branch and drop the spacing the user entered.
    if (PanelAbstaende->isVisibleTo(this)) {
        e.Versatz = SpinEditVersatz->value();
        e.AbstandOben = SpinEditAbstandOben->value();
        e.AbstandUnten = SpinEditAbstandUnten->value();
    } else {
        // With the panel hidden, the spacing already in the table is kept, so that the clamped
        // contents of unseen spin boxes do not replace it. It must be read before ziel is
        // overwritten below.
        e.Versatz = ziel.Versatz;
        e.AbstandOben = ziel.AbstandOben;
        e.AbstandUnten = ziel.AbstandUnten;
    }
    ziel = e;
}

void TFrameKfgDarstellEinzel::FarbeAuswaehlen()
{
    // The chooser starts from the current colour and hands the choice back in f. If it reports no
    // choice, neither controls nor entry change.
    uint32_t f = FBeispiel.Farbe;
    if (!FarbeWaehlen(this, f))
        return;
    // Moving three sliders would otherwise cause up to three edits with half-mixed colours. They
    // are set silently, and one call of geaendert then stores the finished colour; the block must
    // be lifted before that call, or it would return at once.
    FontChangeBlocked = true;
    TrackBarRot->setValue(int(f & 0xFF));
    TrackBarGruen->setValue(int((f >> 8) & 0xFF));
    TrackBarBlau->setValue(int((f >> 16) & 0xFF));
    FontChangeBlocked = false;
    geaendert();
}

// --- Diagramm ---------------------------------------------------------------------------------

TFrameKfgDarstellDiagramm::TFrameKfgDarstellDiagramm(QWidget *Owner) : TFrameKfgBasis(Owner)
{
    QVBoxLayout *l = darstellSeitenLayout(this, "FrameKfgDarstellDiagramm");
    // The label is kept in a member because SetzeDaten can replace its text with the one named by
    // the tree node.
    LabelErklaerung = Erklaerung(this, l, 120060014, zusatzTextVorgabe(120060014));
    CheckBoxTitel = KontrollKaestchen(this, l, "CheckBoxTitel", QStringLiteral("&Überschrift"));
    CheckBoxRaster = KontrollKaestchen(this, l, "CheckBoxRaster", QStringLiteral("&Raster"));
    RadioGroupRelativ = RadioGruppe(
        this, l, "GroupBoxRelativ", QStringLiteral("Balkenlänge nach Häufigkeit"),
        "RadioGroupRelativ",
        {{0, QStringLiteral("absolut (Gesamtzahl der Treffer je Buch)")},
         {1, QStringLiteral("relativ (im Verhältnis zur Buchlänge)")}});
    CheckBoxBuecherOhne = KontrollKaestchen(
        this, l, "CheckBoxBuecherOhne", QStringLiteral("Auch Bücher ohne Fundstellen anzeigen"));
    ButtonStandardwerte = Knopf(this, l, "ButtonStandardwerte",
                                QStringLiteral("Standard&werte für alle Schriften"));
    l->addStretch();
    // clicked is emitted for the user's action but not for setChecked, so loading the page does
    // not report a change.
    for (QCheckBox *c : {CheckBoxTitel, CheckBoxRaster, CheckBoxBuecherOhne})
        connect(c, &QCheckBox::clicked, this, [this, c] { Change(c); });
    RadioGroupRelativ->OnClick = [this](TTavRadioPanel *Sender) { Change(Sender); };
    connect(ButtonStandardwerte, &QPushButton::clicked, this, [this] { StandardwerteClick(); });
    KontextmenuesUnterdruecken();
}

void TFrameKfgDarstellDiagramm::SetzeDaten(TKfgFrameData Daten)
{
    TFrameKfgBasis::SetzeDaten(Daten);
    // Without a text number the explanation set by the constructor stays.
    if (Daten.ZusatzTextNr != 0)
        LabelErklaerung->setText(
            SprachtextOderVorgabe(Daten.ZusatzTextNr, zusatzTextVorgabe(Daten.ZusatzTextNr)));
    if (!Daten.Kfg)
        return;
    const TKnfData &k = *Daten.Kfg;
    CheckBoxTitel->setChecked(k.GetBool(kbDiagrammTitel));
    CheckBoxRaster->setChecked(k.GetBool(kbDiagrammRaster));
    // Choice 1 is the relative length and stands for true, choice 0 is the absolute one.
    // Uebernehmen turns it back the same way and stores false for an index other than 1.
    RadioGroupRelativ->SetItemIndex(k.GetBool(kbDiagrammRelativ) ? 1 : 0);
    CheckBoxBuecherOhne->setChecked(k.GetBool(kbDiagrammBuecherOhne));
}

void TFrameKfgDarstellDiagramm::Uebernehmen(TKfgFrameData Daten)
{
    // There is no fallback to XKfgFrameData as on the font page: without a configuration in Daten
    // nothing is written.
    if (!Daten.Kfg)
        return;
    TKnfData &k = *Daten.Kfg;
    k.SetBool(kbDiagrammTitel, CheckBoxTitel->isChecked());
    k.SetBool(kbDiagrammRaster, CheckBoxRaster->isChecked());
    k.SetBool(kbDiagrammRelativ, RadioGroupRelativ->ItemIndex() == 1);
    k.SetBool(kbDiagrammBuecherOhne, CheckBoxBuecherOhne->isChecked());
}

void TFrameKfgDarstellDiagramm::StandardwerteClick()
{
    // Covers the diagram's bars, fonts and background, 48 to 53. Entry 54, the font of the
    // automatic search, lies outside the range and keeps its setting.
    fontsZuruecksetzen(XKfgFrameData.Kfg, 48, 53);
    Change(ButtonStandardwerte);
}

// --- Hervorhebung ------------------------------------------------------------------------------

TFrameKfgHervorhebung::TFrameKfgHervorhebung(QWidget *Owner) : TFrameKfgBasis(Owner)
{
    QVBoxLayout *l = darstellSeitenLayout(this, "FrameKfgHervorhebung");
    Erklaerung(this, l, 120012010,
               QStringLiteral("Geben Sie den fünf Hervorhebungen eine Bezeichnung und eine "
                              "Farbe."));
    // Each style gets a panel with a text field and a colour button. The fields have no member
    // variables; Feld finds them again through the panel's name, so the names given here must
    // match the one it builds.
    for (int i = 1; i <= kHervorhebungen; ++i) {
        auto *p = new QWidget(this);
        p->setObjectName(QStringLiteral("PanelHervorhebung") + QString::number(i));
        auto *pl = new QHBoxLayout(p);
        pl->setContentsMargins(0, 0, 0, 0);
        // The field must be created before the button, because Feld takes the first widget among
        // the panel's children. The text is a placeholder until SetzeDaten sets the stored name.
        auto *e = new QLineEdit(QStringLiteral("Bezeichnung für Markierung ") + QString::number(i),
                                p);
        e->setObjectName(QStringLiteral("EditHervorhebung") + QString::number(i));
        auto *b = new QToolButton(p);
        b->setObjectName(QStringLiteral("ButtonHervorhebung") + QString::number(i));
        b->setText(QStringLiteral("..."));
        pl->addWidget(e, 1);
        pl->addWidget(b);
        l->addWidget(p);
        // The number i is captured by value, so each button keeps the number of its own style
        // after the loop has moved on.
        connect(b, &QToolButton::clicked, this, [this, i] { FarbeAuswaehlen(i); });
        // textChanged also fires for setText, so FLaden has to hold back the report while
        // SetzeDaten fills the fields.
        connect(e, &QLineEdit::textChanged, this, [this, e] {
            if (!FLaden)
                Change(e);
        });
    }
    l->addStretch();
    KontextmenuesUnterdruecken();
}

QLineEdit *TFrameKfgHervorhebung::Feld(int i) const
{
    const auto *p = findChild<QWidget *>(QStringLiteral("PanelHervorhebung") + QString::number(i));
    if (!p)
        return nullptr;
    // The panel's layout is among its children too, but it is not a widget and is skipped. The
    // first widget decides: if it is not a line edit, the result is null, as it is for a number
    // without a panel. Callers test for that.
    for (QObject *o : p->children()) {
        if (auto *w = qobject_cast<QWidget *>(o))
            return qobject_cast<QLineEdit *>(w);
    }
    return nullptr;
}

void TFrameKfgHervorhebung::SetzeDaten(TKfgFrameData Daten)
{
    TFrameKfgBasis::SetzeDaten(Daten);
    if (!Daten.Kfg)
        return;
    // Set around the loop so that filling the fields is not reported as an edit by the user.
    FLaden = true;
    const TKfgHervorhebungen &h = Daten.Kfg->KfgData.Hervorhebungen;
    for (int i = 1; i <= kHervorhebungen; ++i) {
        if (QLineEdit *e = Feld(i)) {
            e->setText(h[size_t(i - 1)].Bezeichnung);
            // The background of the field is where the page keeps the colour: Uebernehmen and
            // FarbeAuswaehlen read it back from there. Whatever else changes this background would
            // change the stored colour.
            HintergrundSetzen(e, h[size_t(i - 1)].Farbe);
        }
    }
    FLaden = false;
}

void TFrameKfgHervorhebung::Uebernehmen(TKfgFrameData Daten)
{
    if (!Daten.Kfg)
        return;
    TKfgHervorhebungen &h = Daten.Kfg->KfgData.Hervorhebungen;
    for (int i = 1; i <= kHervorhebungen; ++i) {
        if (const QLineEdit *e = Feld(i)) {
            // A longer name is cut to kHervorhebungBezMax characters here, on its way into the
            // record, not while it is typed.
            h[size_t(i - 1)].Bezeichnung = e->text().left(kHervorhebungBezMax);
            h[size_t(i - 1)].Farbe = Hintergrund(e);
        }
    }
}

void TFrameKfgHervorhebung::FarbeAuswaehlen(int i)
{
    QLineEdit *e = Feld(i);
    if (!e)
        return;
    // The current background is the starting colour. The new one goes only into the field and
    // reaches the configuration with the next Uebernehmen.
    uint32_t f = Hintergrund(e);
    if (!FarbeWaehlen(this, f))
        return;
    HintergrundSetzen(e, f);
    Change(e);
}

// --- Export -------------------------------------------------------------------------------------

TFrameKfgTransfer::TFrameKfgTransfer(QWidget *Owner) : TFrameKfgBasis(Owner)
{
    QVBoxLayout *l = darstellSeitenLayout(this, "FrameKfgTransfer");
    Erklaerung(this, l, 120013700,
               QStringLiteral("Legen Sie fest, wohin und in welcher Form Text exportiert wird."));
    // The choices count from 0 but the stored kind from 1, so SetzeDaten subtracts 1 and
    // Uebernehmen adds it again.
    RadioGroupArt = RadioGruppe(this, l, "GroupBoxArt", QStringLiteral("&Art Textverarbeitung"),
                                "RadioGroupArt",
                                {{0, QStringLiteral("Zwischenablage")},
                                 {1, QStringLiteral("Vordefinierte")},
                                 {2, QStringLiteral("Andere")}},
                                nullptr, true);

    GroupBoxVordefiniert = new QGroupBox(QStringLiteral("Vordefinierte Textverarbeitung"), this);
    GroupBoxVordefiniert->setObjectName(QStringLiteral("GroupBoxVordefiniert"));
    auto *vl = new QVBoxLayout(GroupBoxVordefiniert);
    ComboBoxTyp = new QComboBox(GroupBoxVordefiniert);
    ComboBoxTyp->setObjectName(QStringLiteral("ComboBoxTyp"));
    // The position in the list is the number that gets stored. Sorting the list or inserting a
    // name in the middle would make existing settings point to another program.
    for (const char16_t *t : kTextverarbeitungen)
        ComboBoxTyp->addItem(text16(t));
    ComboBoxTyp->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboBoxTyp->setMinimumContentsLength(20);
    vl->addWidget(ComboBoxTyp);
    l->addWidget(GroupBoxVordefiniert);

    GroupBoxAndere = new QGroupBox(QStringLiteral("Andere Textverarbeitung"), this);
    GroupBoxAndere->setObjectName(QStringLiteral("GroupBoxAndere"));
    auto *ag = new QGridLayout(GroupBoxAndere);
    // Adds one labelled row to the group for another word processor. It uses GroupBoxAndere as
    // parent, so that box and its grid must exist first.
    const auto feld = [this, ag](int Zeile, const char *Name, const QString &Text) {
        auto *lab = new QLabel(Text, GroupBoxAndere);
        auto *e = new QLineEdit(GroupBoxAndere);
        e->setObjectName(QString::fromLatin1(Name));
        lab->setBuddy(e);
        ag->addWidget(lab, Zeile, 0);
        ag->addWidget(e, Zeile, 1);
        return e;
    };
    EditKommando = feld(0, "EditKommando", QStringLiteral("Kommandonr."));
    EditName = feld(1, "EditName", QStringLiteral("Fenstername"));
    EditKlasse = feld(2, "EditKlasse", QStringLiteral("Fensterklasse"));
    EditBesitzer = feld(3, "EditBesitzer", QStringLiteral("Besitzer"));
    CheckBoxRev = new QCheckBox(QStringLiteral("Rückwärts"), GroupBoxAndere);
    CheckBoxRev->setObjectName(QStringLiteral("CheckBoxRev"));
    ag->addWidget(CheckBoxRev, 4, 1);
    l->addWidget(GroupBoxAndere);

    // RadioGruppe also hands back the surrounding box in GroupBoxRtf, which EnabledUndVisible
    // needs to hide the whole group.
    RadioGroupRtf = RadioGruppe(
        this, l, "GroupBoxRtf", QStringLiteral("&Formatierung"), "RadioGroupRtf",
        {{0, QStringLiteral("Nur Text (Ansi)")}, {1, QStringLiteral("Rich Text Format")}},
        &GroupBoxRtf, true);
    ButtonStandardwerte = Knopf(this, l, "ButtonStandardwerte",
                                QStringLiteral("Standard&werte für alle Schriften und Farben"));
    l->addStretch();

    // The groups are adjusted before the change is reported, so the page already matches the new
    // choice at that point.
    RadioGroupArt->OnClick = [this](TTavRadioPanel *Sender) {
        GruppenAnpassen();
        Change(Sender);
    };
    RadioGroupRtf->OnClick = [this](TTavRadioPanel *Sender) { Change(Sender); };
    // activated, and textEdited and clicked below, react to the user but not to values set by
    // code. SetzeDaten can therefore fill these controls without a flag like FLaden.
    connect(ComboBoxTyp, &QComboBox::activated, this, [this] { Change(ComboBoxTyp); });
    for (QLineEdit *e : {EditKommando, EditName, EditKlasse, EditBesitzer})
        connect(e, &QLineEdit::textEdited, this, [this, e] { Change(e); });
    connect(CheckBoxRev, &QCheckBox::clicked, this, [this] { Change(CheckBoxRev); });
    connect(ButtonStandardwerte, &QPushButton::clicked, this, [this] { StandardwerteClick(); });
    KontextmenuesUnterdruecken();
    GruppenAnpassen();
}

void TFrameKfgTransfer::GruppenAnpassen()
{
    // Choice 0, the clipboard, and -1, no choice, hide both groups, as neither has further
    // settings here.
    const int art = RadioGroupArt->ItemIndex();
    GroupBoxVordefiniert->setVisible(art == 1);
    GroupBoxAndere->setVisible(art == 2);
    // The colour is taken from the page's palette, not from the box's own, which may still hold
    // the Shadow colour from an earlier call.
    QPalette p = GroupBoxAndere->palette();
    p.setColor(QPalette::WindowText,
               palette().color(art == 2 ? QPalette::WindowText : QPalette::Shadow));
    GroupBoxAndere->setPalette(p);
}

void TFrameKfgTransfer::EnabledUndVisible()
{
    // The text format can be chosen only where the vfgRtf feature is available. Hiding the group
    // does not change its choice, which Uebernehmen still stores.
    GroupBoxRtf->setVisible(GlobalVerfuegbar[vfgRtf]);
    GruppenAnpassen();
}

void TFrameKfgTransfer::SetzeDaten(TKfgFrameData Daten)
{
    TFrameKfgBasis::SetzeDaten(Daten);
    if (!Daten.Kfg)
        return;
    const TKnfData &k = *Daten.Kfg;
    // Stored kind 2 becomes choice 1, "Vordefinierte", and the call of GruppenAnpassen at the end
    // then shows the list of word processors.
    RadioGroupArt->SetItemIndex(k.GetInt(kiTransferArt) - 1);
    const int typ = k.GetInt(kiTransferTyp);
    // The list has 31 names, so 0 to 30 are accepted. A stored 31 or a negative number selects
    // nothing, and Uebernehmen then leaves the stored number alone.
    ComboBoxTyp->setCurrentIndex(typ >= 0 && typ < ComboBoxTyp->count() ? typ : -1);
    EditKommando->setText(QString::number(k.GetInt(kiTransferCm)));
    EditName->setText(k.GetString(ksTransferName));
    EditKlasse->setText(k.GetString(ksTransferKlasse));
    EditBesitzer->setText(k.GetString(ksTransferBesitzer));
    CheckBoxRev->setChecked(k.GetBool(kbTransferRev));
    RadioGroupRtf->SetItemIndex(k.GetBool(kbTransferRtf) ? 1 : 0);
    GruppenAnpassen();
}

void TFrameKfgTransfer::Uebernehmen(TKfgFrameData Daten)
{
    if (!Daten.Kfg)
        return;
    TKnfData &k = *Daten.Kfg;
    // A stored kind or type that no control shows stays as it is.
    if (const int art = RadioGroupArt->ItemIndex(); art >= 0)
        k.SetInt(kiTransferArt, art + 1);
    if (ComboBoxTyp->currentIndex() >= 0)
        k.SetInt(kiTransferTyp, ComboBoxTyp->currentIndex());
    // From here on the values are written whichever kind is chosen, so entries in a hidden group
    // are kept for the next time it is shown.
    k.SetInt(kiTransferCm, StrToIntTrim(EditKommando->text()));
    k.SetString(ksTransferName, EditName->text());
    k.SetString(ksTransferKlasse, EditKlasse->text());
    k.SetString(ksTransferBesitzer, EditBesitzer->text());
    k.SetBool(kbTransferRev, CheckBoxRev->isChecked());
    k.SetBool(kbTransferRtf, RadioGroupRtf->ItemIndex() == 1);
}

void TFrameKfgTransfer::StandardwerteClick()
{
    // Entries 28 to 47 are the text kinds 1 to 20 shifted by kExportSchriftVersatz, so the display
    // entries keep their settings.
    fontsZuruecksetzen(XKfgFrameData.Kfg, 28, 47);
    Change(ButtonStandardwerte);
}

// --- The factory of this group ----------------------------------------------------------------

TFrameKfgBasis *ErzeugeKfgSeiteDarstellung(TNodeTyp Typ, QWidget *Owner)
{
    // The new page gets Owner as its Qt parent, which deletes it along with itself; without an
    // Owner the caller has to delete it.
    switch (Typ) {
    case ntTextanzeige:
        return new TFrameKfgDarstellGesamt(Owner);
    // These three nodes share one class, as they differ only in the text number that SetzeDaten
    // receives.
    case ntDarstellBereich1:
    case ntDarstellBereich2:
    case ntDarstellBereich3:
        return new TFrameKfgDarstellBereich(Owner);
    case ntDiagramm:
        return new TFrameKfgDarstellDiagramm(Owner);
    case ntDarstellEinzel:
        return new TFrameKfgDarstellEinzel(Owner);
    case ntHervorhebung:
        return new TFrameKfgHervorhebung(Owner);
    case ntTransfer:
        return new TFrameKfgTransfer(Owner);
    default:
        // Null means that the node type does not belong to this group of pages, so the caller must
        // test the result.
        return nullptr;
    }
}
