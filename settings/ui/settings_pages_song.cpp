/*
 * Builds song pages of the settings dialog and carries values between their widgets and the data
 * handed over in TKfgFrameData. ErzeugeKfgSeiteLied creates the page for a tree node, the
 * constructor builds the widgets and routes user input to Change, SetzeDaten fills the widgets and
 * Uebernehmen writes them back. The target is the Dimensions record, the program configuration
 * found by KfgProgramm, or both for the chord form. Uebernehmen copies whatever the widgets show,
 * so SetzeDaten must have run with the same data before. Spin boxes and the font name also signal
 * when set by code, so the pages that have them raise FBlock while loading.
 */
#include "settings/ui/settings_pages_song_frames.h"

#include "core/code_pages.h"
#include "core/configuration_io.h"
#include "core/song_dimensions.h"
#include "core/ui/form_localisation_ui.h"
#include "settings/ui/language_text.h"
#include "settings/ui/settings_pages_misc_helpers.h"
#include "shell/availability.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <initializer_list>

namespace {

// The parent owns the box, but no layout holds it yet: the caller must still add it to one. Name
// becomes the object name and has to be Latin-1.
QCheckBox *liedCheckBox(QWidget *Eltern, const char *Name, const QString &Text)
{
    auto *c = new QCheckBox(Text, Eltern);
    c->setObjectName(QString::fromLatin1(Name));
    return c;
}

// Buttons named Name + "_" + number, read and set by that number.
QGroupBox *liedRadioGruppe(QWidget *Eltern, const char *Name, const QString &Titel,
                           std::initializer_list<const char *> Texte, int Erste = 0)
{
    // Radio buttons with the same parent exclude each other, so a group box of its own keeps this
    // choice independent of other groups on the page.
    auto *g = new QGroupBox(Titel, Eltern);
    g->setObjectName(QString::fromLatin1(Name));
    auto *l = new QVBoxLayout(g);
    int n = Erste;
    for (const char *t : Texte) {
        auto *r = new QRadioButton(QString::fromUtf8(t), g);
        // The number is the value that gets stored. With Name "Region" and Erste 1 the first
        // button is RadioButtonRegion_1; with the default Erste it would end in _0. Reordering
        // Texte therefore changes what existing records mean.
        r->setObjectName(QStringLiteral("RadioButton") + QString::fromLatin1(Name) + u'_'
                         + QString::number(n++));
        l->addWidget(r);
    }
    return g;
}

// Reports clicks on the group's buttons to the page. It connects the buttons that exist now, so it
// has to run after liedRadioGruppe has filled the group. The signal is clicked, which setChecked
// does not emit, so checking a button by code is not taken for a user's change.
void liedRadioGruppeMelden(QGroupBox *Gruppe, TFrameKfgBasis *Seite)
{
    // Seite is the context object of the connection, so the connection ends with the page and the
    // captured pointer is not used after that.
    for (QRadioButton *r : Gruppe->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly))
        QObject::connect(r, &QRadioButton::clicked, Seite, [Seite, r] { Seite->Change(r); });
}

// Giving the page to the constructor installs the layout on it. A widget can hold one layout, so
// this is called once per page; further grids go inside it through addLayout.
QVBoxLayout *liedSeitenLayout(QWidget *Seite)
{
    auto *l = new QVBoxLayout(Seite);
    l->setContentsMargins(4, 4, 4, 4);
    return l;
}

// The table is read at the time of the call, so a page shows a changed availability after its next
// EnabledUndVisible.
bool liedVfg(TVerfuegbar v) { return GlobalVerfuegbar[v]; }

QString liedSchriftRolle(int Nr)
{
    // Accusative phrases, because they follow "für" in the sentence built below. Their order is
    // that of the font numbers, starting at 1.
    static const char *const rollen[] = {"den Text der Strophen",
                                         "die Akkordsymbole",
                                         "die Zusatztexte",
                                         "den Titel",
                                         "die Nummer",
                                         "die Autoren",
                                         "den Hinweis auf die Rechte"};
    // The bound 7 is the length of the table and has to grow with it. Nr 4 takes rollen[3] and
    // gives "Die Schrift für den Titel."; 0 or 8 gives an empty text.
    if (Nr < 1 || Nr > 7)
        return QString();
    return QStringLiteral("Die Schrift für ") + QString::fromUtf8(rollen[Nr - 1]) + u'.';
}

} // namespace

// --- explanations only ------------------------------------------------------------

TFrameKfgLied::TFrameKfgLied(QWidget *Owner) : TFrameKfgBasis(Owner)
{
    setObjectName(QStringLiteral("FrameKfgLied"));
    auto *l = liedSeitenLayout(this);
    LabelErklaerung = KfgErklaerungLabel(
        this, 120100010,
        QStringLiteral("Hier stellen Sie ein, wie Lieder mit Noten angezeigt, gedruckt und "
                       "exportiert werden."));
    l->addWidget(LabelErklaerung);
    // The stretch takes up the spare height, so the content stays at the top of the page when the
    // dialog is enlarged.
    l->addStretch();
}

// Built like TFrameKfgLied. Neither page overrides SetzeDaten or Uebernehmen, as there is no input
// to load or store.
TFrameKfgLiedSchriften::TFrameKfgLiedSchriften(QWidget *Owner) : TFrameKfgBasis(Owner)
{
    setObjectName(QStringLiteral("FrameKfgLiedSchriften"));
    auto *l = liedSeitenLayout(this);
    LabelErklaerung = KfgErklaerungLabel(
        this, 120102010,
        QStringLiteral("Hier stellen Sie Schrift, Größe und Lage der Texte eines Liedes ein."));
    l->addWidget(LabelErklaerung);
    l->addStretch();
}

// --- "Allgemein" -------------------------------------------------------------------

TFrameKfgLiedAllgemein::TFrameKfgLiedAllgemein(QWidget *Owner) : TFrameKfgBasis(Owner)
{
    setObjectName(QStringLiteral("FrameKfgLiedAllgemein"));
    auto *l = liedSeitenLayout(this);
    l->addWidget(KfgErklaerungLabel(this, 120100110,
                                    QStringLiteral("Allgemeine Einstellungen für Lieder.")));
    CheckBoxSaveStueck = liedCheckBox(
        this, "CheckBoxSaveStueck",
        QStringLiteral("&Einstellungen zu einzelnen Stücken speichern"));
    CheckBoxStdAlleStrophen = liedCheckBox(
        this, "CheckBoxStdAlleStrophen",
        QStringLiteral("Alle Strophen standardmäßig  &zwischen die Noten"));
    CheckBoxHintergrund = liedCheckBox(this, "CheckBoxHintergrund",
                                       QStringLiteral("&Hintergrundgrafik anzeigen"));
    // Has no text and no connection. It takes the setting in SetzeDaten and hands it back in
    // Uebernehmen, so accepting the page keeps the value. Being hidden explicitly, it stays hidden
    // when the page is shown, although the layout contains it.
    CheckBoxDe3Neu = liedCheckBox(this, "CheckBoxDe3Neu", QString());
    CheckBoxDe3Neu->setVisible(false);
    // These two have the page itself as parent and so form one exclusive pair. Another radio
    // button placed directly on the page would join that pair.
    RadioButtonMitRand = new QRadioButton(
        QStringLiteral("Ganzes Notenblatt anzeigen (Seitenansicht)"), this);
    RadioButtonMitRand->setObjectName(QStringLiteral("RadioButtonMitRand"));
    RadioButtonOhneRand = new QRadioButton(QStringLiteral("Nur Notengrafik anzeigen"), this);
    RadioButtonOhneRand->setObjectName(QStringLiteral("RadioButtonOhneRand"));
    for (QWidget *w : std::initializer_list<QWidget *>{CheckBoxSaveStueck, CheckBoxStdAlleStrophen,
                                                       CheckBoxHintergrund, CheckBoxDe3Neu,
                                                       RadioButtonMitRand, RadioButtonOhneRand})
        l->addWidget(w);
    l->addStretch();
    // CheckBoxDe3Neu is left out, since a hidden box cannot be clicked by the user.
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{
             CheckBoxSaveStueck, CheckBoxStdAlleStrophen, CheckBoxHintergrund, RadioButtonMitRand,
             RadioButtonOhneRand})
        connect(b, &QAbstractButton::clicked, this, [this, b] { Change(b); });
}

void TFrameKfgLiedAllgemein::EnabledUndVisible()
{
    // The pair is hidden but keeps its state, and Uebernehmen still stores it. The setting thus
    // survives on a program without vfgDe3.
    const bool de3 = liedVfg(vfgDe3);
    RadioButtonMitRand->setVisible(de3);
    RadioButtonOhneRand->setVisible(de3);
}

void TFrameKfgLiedAllgemein::SetzeDaten(TKfgFrameData Daten)
{
    TFrameKfgBasis::SetzeDaten(Daten);
    const TKnfLowData *k = KfgProgramm(Daten);
    // Without a configuration the widgets stay as they were; Uebernehmen leaves on the same
    // condition, so that state is not stored.
    if (!k)
        return;
    // No FBlock is needed on this page: setChecked does not emit clicked, the signal that leads to
    // Change.
    CheckBoxSaveStueck->setChecked(k->GetBool(kbLiedAllgSaveStueck));
    CheckBoxStdAlleStrophen->setChecked(k->GetBool(kbLiedAllgStdAlleStrophen));
    CheckBoxHintergrund->setChecked(k->GetBool(kbLiedAllgHintergrund));
    CheckBoxDe3Neu->setChecked(k->GetBool(kbLiedAllgHx3Neu));
    (k->GetBool(kbLiedAllgRand) ? RadioButtonMitRand : RadioButtonOhneRand)->setChecked(true);
    EnabledUndVisible();
}

void TFrameKfgLiedAllgemein::Uebernehmen(TKfgFrameData Daten)
{
    TKnfLowData *k = KfgProgramm(Daten);
    if (!k)
        return;
    k->SetBool(kbLiedAllgSaveStueck, CheckBoxSaveStueck->isChecked());
    k->SetBool(kbLiedAllgStdAlleStrophen, CheckBoxStdAlleStrophen->isChecked());
    k->SetBool(kbLiedAllgHintergrund, CheckBoxHintergrund->isChecked());
    k->SetBool(kbLiedAllgHx3Neu, CheckBoxDe3Neu->isChecked());
    // One flag stands for the pair: true is RadioButtonMitRand, false is RadioButtonOhneRand. On
    // loading it is enough to check one of them, as the other is then unchecked by exclusion.
    k->SetBool(kbLiedAllgRand, RadioButtonMitRand->isChecked());
}

// --- "Abstände" --------------------------------------------------------------------

TFrameKfgLiedAbstaende::TFrameKfgLiedAbstaende(QWidget *Owner) : TFrameKfgBasis(Owner)
{
    setObjectName(QStringLiteral("FrameKfgLiedAbstaende"));
    auto *l = liedSeitenLayout(this);
    l->addWidget(KfgErklaerungLabel(
        this, 120100410,
        QStringLiteral("Größen und Abstände in Prozent der Schriftgröße des Textes.")));
    auto *raster = new QGridLayout;
    l->addLayout(raster);
    l->addStretch();
    // Next free grid row. The lambda below raises it, so the order of the calls to spin is the
    // order on the page.
    int zeile = 0;
    // Creates a spin box with its label in the next row. The label is handed out through Label
    // just where EnabledUndVisible must hide it; otherwise nullptr is passed. The references it
    // captures are local to the constructor, so it must not be kept beyond it.
    auto spin = [&](const char *Name, const char *Text, int Min, int Max, QLabel **Label) {
        auto *s = new QSpinBox(this);
        s->setObjectName(QString::fromLatin1(Name));
        // Comes before the connect below on purpose: a range of 20 to 500 lifts the initial 0 to
        // 20, which emits valueChanged and would be reported as a change. The range also limits
        // loading: a stored 600 shows as 500, and 500 is then written back.
        s->setRange(Min, Max);
        // Applies to the arrows and the keys; typed values may be any whole number within the
        // range.
        s->setSingleStep(5);
        auto *t = new QLabel(QString::fromUtf8(Text), this);
        t->setBuddy(s);
        raster->addWidget(s, zeile, 0);
        raster->addWidget(t, zeile, 1);
        ++zeile;
        if (Label)
            *Label = t;
        // valueChanged is emitted for setValue as well as for user input, hence the test of
        // FBlock. The box is captured by value because this lambda outlives the constructor's
        // locals.
        connect(s, &QSpinBox::valueChanged, this, [this, s] {
            if (!FBlock)
                Change(s);
        });
        return s;
    };
    SpinNotengroesse = spin("SpinNotengroesse", "%  Notengröße im Verhältnis zum Text", 20, 500,
                            nullptr);
    SpinTextOben = spin("SpinTextOben", "Text oben", -100, 500, nullptr);
    SpinTextUnten = spin("SpinTextUnten", "Text unten", -100, 500, nullptr);
    SpinZwischenstrophen = spin("SpinZwischenstrophen", "%  Abstand der Strophen in den Noten", 20,
                                500, nullptr);
    SpinZwischensystem = spin("SpinZwischensystem", "%  Abstand der Notensysteme zueinander", 0,
                              500, nullptr);
    SpinNachNotenAbstand = spin("SpinNachNotenAbstand", "%  zwischen Noten und Strophen danach", 0,
                                500, nullptr);
    SpinNachNotenZwischenstrophen = spin("SpinNachNotenZwischenstrophen",
                                         "%  der Strophen nach den Noten", 0, 500, nullptr);
    SpinNachNotenZwischenzeilen = spin("SpinNachNotenZwischenzeilen",
                                       "%  der Zeilen nach den Noten", -100, 500,
                                       &LabelNachNotenZwischenzeilen);
    SpinAbstandAkkorde = spin("SpinAbstandAkkorde", "Von den Akkordsymbolen zu den Noten", -200,
                              800, &LabelAbstandAkkorde);
}

void TFrameKfgLiedAbstaende::EnabledUndVisible()
{
    // Boxes and labels are hidden together, so no label is left without its box. The hidden boxes
    // are still loaded and stored, which keeps their values in the record.
    const bool neun = liedVfg(vfg9Lied);
    for (QWidget *w :
         std::initializer_list<QWidget *>{SpinNachNotenZwischenzeilen, LabelNachNotenZwischenzeilen,
                                          SpinAbstandAkkorde, LabelAbstandAkkorde})
        w->setVisible(neun);
}

void TFrameKfgLiedAbstaende::SetzeDaten(TKfgFrameData Daten)
{
    TFrameKfgBasis::SetzeDaten(Daten);
    const TDimensions *d = Daten.Dimensions;
    if (!d)
        return;
    // From here to the reset setValue must not reach Change, or opening the page would count as an
    // edit. There is no return in between, so the flag cannot stay set.
    FBlock = true;
    SpinNotengroesse->setValue(int(d->Notengroesse));
    SpinTextOben->setValue(d->TextabstandOben);
    SpinTextUnten->setValue(d->TextabstandUnten);
    SpinZwischenstrophen->setValue(d->Zwischenstrophen);
    SpinZwischensystem->setValue(d->Zwischensystem);
    SpinNachNotenAbstand->setValue(d->NachNotenAbstand);
    SpinNachNotenZwischenstrophen->setValue(d->NachNotenZwischenstrophen);
    SpinNachNotenZwischenzeilen->setValue(d->NachNotenZwischenzeilen);
    SpinAbstandAkkorde->setValue(d->AbstandAkkorde);
    FBlock = false;
    EnabledUndVisible();
}

void TFrameKfgLiedAbstaende::Uebernehmen(TKfgFrameData Daten)
{
    TDimensions *d = Daten.Dimensions;
    if (!d)
        return;
    // The record holds this value unsigned. The box starts at 20, so the conversion does not meet
    // a negative number. The distances below may be negative and are copied as they are.
    d->Notengroesse = uint32_t(SpinNotengroesse->value());
    d->TextabstandOben = SpinTextOben->value();
    d->TextabstandUnten = SpinTextUnten->value();
    d->Zwischenstrophen = SpinZwischenstrophen->value();
    d->Zwischensystem = SpinZwischensystem->value();
    d->NachNotenAbstand = SpinNachNotenAbstand->value();
    d->NachNotenZwischenstrophen = SpinNachNotenZwischenstrophen->value();
    d->NachNotenZwischenzeilen = SpinNachNotenZwischenzeilen->value();
    d->AbstandAkkorde = SpinAbstandAkkorde->value();
}

// --- "Umbruch" ---------------------------------------------------------------------

TFrameKfgLiedUmbruch::TFrameKfgLiedUmbruch(QWidget *Owner) : TFrameKfgBasis(Owner)
{
    setObjectName(QStringLiteral("FrameKfgLiedUmbruch"));
    auto *l = liedSeitenLayout(this);
    l->addWidget(KfgErklaerungLabel(this, 120100810,
                                    QStringLiteral("Wo die Notenzeilen umbrochen werden.")));
    // The position in the list is the stored number: 0 for "Abschnitt", 1 for "Taktstrich", 2 for
    // "Note". It is cast to TKriterium in Uebernehmen, so a text inserted in the middle would
    // shift the meaning of those after it.
    RadioGroupKriterium = liedRadioGruppe(this, "Kriterium",
                                          QStringLiteral("Notenzeilen &umbrechen bei"),
                                          {"&Abschnitt", "&Taktstrich", "&Note"});
    // The same coupling of position and value holds here with TLetzteZeile, from 0 to 2.
    RadioGroupLetzteZeile = liedRadioGruppe(
        this, "LetzteZeile", QStringLiteral("&Letzte Notenzeile"),
        {"s&o breit wie nötig", "bis z&um rechten Rand", "auto&matisch"});
    auto *ziffer = new QGroupBox(QStringLiteral("Strophenziffer"), this);
    auto *zl = new QVBoxLayout(ziffer);
    CheckBoxStrophenZiffer = liedCheckBox(ziffer, "CheckBoxStrophenZiffer",
                                          QStringLiteral("am Anfang jeder Notenzeile wiederholen"));
    zl->addWidget(CheckBoxStrophenZiffer);
    l->addWidget(RadioGroupKriterium);
    l->addWidget(RadioGroupLetzteZeile);
    l->addWidget(ziffer);
    l->addStretch();
    // Has to follow the creation of both groups, as it connects the buttons found in them.
    liedRadioGruppeMelden(RadioGroupKriterium, this);
    liedRadioGruppeMelden(RadioGroupLetzteZeile, this);
    connect(CheckBoxStrophenZiffer, &QCheckBox::clicked, this,
            [this] { Change(CheckBoxStrophenZiffer); });
}

void TFrameKfgLiedUmbruch::SetzeDaten(TKfgFrameData Daten)
{
    TFrameKfgBasis::SetzeDaten(Daten);
    const TDimensions *d = Daten.Dimensions;
    if (!d)
        return;
    // The enum value goes in as the button number, the reverse of the casts in Uebernehmen.
    SetzeRadioNummer(RadioGroupKriterium, int(d->Umbruch.Kriterium));
    SetzeRadioNummer(RadioGroupLetzteZeile, int(d->Umbruch.LetzteZeile));
    CheckBoxStrophenZiffer->setChecked(d->StrophenZifferJedeZeile);
}

void TFrameKfgLiedUmbruch::Uebernehmen(TKfgFrameData Daten)
{
    TDimensions *d = Daten.Dimensions;
    if (!d)
        return;
    d->Umbruch.Kriterium = TKriterium(uint8_t(HoleRadioNummer(RadioGroupKriterium)));
    d->Umbruch.LetzteZeile = TLetzteZeile(uint8_t(HoleRadioNummer(RadioGroupLetzteZeile)));
    d->StrophenZifferJedeZeile = CheckBoxStrophenZiffer->isChecked();
}

// --- the font pages ---------------------------------------------------------------

TFrameKfgLiedSchrift::TFrameKfgLiedSchrift(QWidget *Owner) : TFrameKfgBasis(Owner)
{
    setObjectName(QStringLiteral("FrameKfgLiedSchrift"));
    auto *l = liedSeitenLayout(this);
    // Starts without a text because this class serves seven pages. SetzeDaten fills it in once the
    // font number is known.
    LabelErklaerung = KfgErklaerungLabel(this, 0, QString());
    l->addWidget(LabelErklaerung);
    CheckBoxDarstellen = liedCheckBox(this, "CheckBoxDarstellen", QStringLiteral("&Darstellen"));
    l->addWidget(CheckBoxDarstellen);
    auto *raster = new QGridLayout;
    SpinEditGroesse = new QSpinBox(this);
    SpinEditGroesse->setObjectName(QStringLiteral("SpinEditGroesse"));
    // Whole units; the record keeps hundredths of them. The range is set before the signal is
    // connected, so it causes no Change.
    SpinEditGroesse->setRange(1, 990);
    auto *lg = new QLabel(QStringLiteral("Größe"), this);
    lg->setBuddy(SpinEditGroesse);
    // Editable, so that a font this computer lacks keeps its name.
    ComboBoxSchriftname = new QComboBox(this);
    ComboBoxSchriftname->setObjectName(QStringLiteral("ComboBoxSchriftname"));
    ComboBoxSchriftname->setEditable(true);
    // Pressing Enter after typing a name does not add that name to the list.
    ComboBoxSchriftname->setInsertPolicy(QComboBox::NoInsert);
    // Filling the empty box selects its first entry and so changes the text. The connection to
    // Change is made further down, so building the page reports nothing.
    ComboBoxSchriftname->addItems(QFontDatabase::families());
    auto *ln = new QLabel(QStringLiteral("Schriftname"), this);
    ln->setBuddy(ComboBoxSchriftname);
    raster->addWidget(lg, 0, 0);
    raster->addWidget(SpinEditGroesse, 0, 1);
    raster->addWidget(ln, 1, 0);
    raster->addWidget(ComboBoxSchriftname, 1, 1);
    l->addLayout(raster);
    CheckBoxFett = liedCheckBox(this, "CheckBoxFett", QStringLiteral("fett"));
    CheckBoxKursiv = liedCheckBox(this, "CheckBoxKursiv", QStringLiteral("Kursiv"));
    l->addWidget(CheckBoxFett);
    l->addWidget(CheckBoxKursiv);
    RadioGroupLage = liedRadioGruppe(this, "Lage", QStringLiteral("Position"),
                                     {"linksbündig", "zentriert", "rechtsbündig"});
    l->addWidget(RadioGroupLage);
    l->addStretch();
    for (QCheckBox *c : {CheckBoxDarstellen, CheckBoxFett, CheckBoxKursiv})
        connect(c, &QCheckBox::clicked, this, [this, c] { Change(c); });
    liedRadioGruppeMelden(RadioGroupLage, this);
    connect(SpinEditGroesse, &QSpinBox::valueChanged, this, [this] {
        if (!FBlock)
            Change(SpinEditGroesse);
    });
    // Fires for a choice from the list, for typing, character by character, and for setEditText in
    // SetzeDaten. The last case is what FBlock holds back.
    connect(ComboBoxSchriftname, &QComboBox::currentTextChanged, this, [this] {
        if (!FBlock)
            Change(ComboBoxSchriftname);
    });
}

void TFrameKfgLiedSchrift::EnabledUndVisible()
{
    // Depends on Nr alone. Page 1 shows neither widget, pages 2 and 3 show the check box, pages 4
    // to 7 show the check box and the position. Hidden widgets are still loaded and stored.
    CheckBoxDarstellen->setVisible(Nr >= 2 && Nr <= 7);
    RadioGroupLage->setVisible(Nr >= 4 && Nr <= 7);
}

void TFrameKfgLiedSchrift::SetzeDaten(TKfgFrameData Daten)
{
    TFrameKfgBasis::SetzeDaten(Daten);
    // Must be set before the explanation and the visibility below, which are both worked out from
    // it.
    Nr = Daten.Nr;
    // For Nr 4 this asks for text 120102904 and passes "Die Schrift für den Titel." as the
    // default.
    LabelErklaerung->setText(SprachtextOderVorgabe(120102900 + Nr, liedSchriftRolle(Nr)));
    EnabledUndVisible();
    const TDimensions *d = Daten.Dimensions;
    // Checked after the explanation and the visibility are set, so these two follow Nr even when
    // there is no record to load.
    if (!d || Nr < 1 || Nr > kLiedSchriften)
        return;
    // The array is indexed with the number itself, not with Nr - 1, so entry 0 is not used by this
    // page.
    const TLiedSchrift &s = d->LiedSchrift[size_t(Nr)];
    FBlock = true;
    CheckBoxDarstellen->setChecked(s.SollEin);
    // 1200 in the record shows as 12, and Uebernehmen multiplies by 100 again. The division is a
    // whole-number one: 1250 also shows as 12.
    SpinEditGroesse->setValue(s.Groesse / 100);
    // The record keeps the name as bytes of a code page, so it is converted here and back in
    // Uebernehmen. setEditText takes a name whether or not it is in the list.
    ComboBoxSchriftname->setEditText(ansiToUnicode(QByteArray::fromStdString(s.SchriftName)));
    CheckBoxFett->setChecked(s.Schnitt.Fett);
    CheckBoxKursiv->setChecked(s.Schnitt.Kursiv);
    SetzeRadioNummer(RadioGroupLage, int(s.Lage));
    FBlock = false;
}

void TFrameKfgLiedSchrift::Uebernehmen(TKfgFrameData Daten)
{
    TDimensions *d = Daten.Dimensions;
    // Uses the number in Daten, not the member Nr. The widgets hold the font loaded last, so the
    // caller must pass the number given to SetzeDaten, or one font's values land in another's
    // entry.
    if (!d || Daten.Nr < 1 || Daten.Nr > kLiedSchriften)
        return;
    TLiedSchrift &s = d->LiedSchrift[size_t(Daten.Nr)];
    s.SollEin = CheckBoxDarstellen->isChecked();
    s.Groesse = SpinEditGroesse->value() * 100;
    // The name is cut to 255 UTF-16 units before the conversion. The view refers to the temporary
    // string from currentText, which lives until the end of this statement, so the view must not
    // be stored in a variable.
    s.SchriftName =
        unicodeToAnsi(QStringView(ComboBoxSchriftname->currentText()).left(255)).toStdString();
    s.Schnitt.Fett = CheckBoxFett->isChecked();
    s.Schnitt.Kursiv = CheckBoxKursiv->isChecked();
    // 0 is left, 1 centred, 2 right, by the order of the texts in the constructor.
    s.Lage = uint32_t(HoleRadioNummer(RadioGroupLage));
}

// --- chords -----------------------------------------------------------------------

TFrameKfgLiedAkkordeRegion::TFrameKfgLiedAkkordeRegion(QWidget *Owner) : TFrameKfgBasis(Owner)
{
    setObjectName(QStringLiteral("FrameKfgLiedAkkordeRegion"));
    auto *l = liedSeitenLayout(this);
    // Numbered from 1, unlike the other groups here: "Rheinland/Westfalen/Lippe" is 1 and "Pfalz"
    // is 6.
    RadioGroupRegion = liedRadioGruppe(this, "Region", QStringLiteral("Akkordsymbole aus Region"),
                                       {"&Rheinland/Westfalen/Lippe", "Ba&yern/Thüringen",
                                        "&Kurhessen-Waldeck/Hessen-Nassau", "&Württemberg",
                                        "Baden/Elsa&ß/Lothringen", "&Pfalz"},
                                       1);
    l->addWidget(RadioGroupRegion);
    l->addStretch();
    liedRadioGruppeMelden(RadioGroupRegion, this);
}

void TFrameKfgLiedAkkordeRegion::SetzeDaten(TKfgFrameData Daten)
{
    TFrameKfgBasis::SetzeDaten(Daten);
    if (!Daten.Dimensions)
        return;
    // No button has the number 0, so a record with region 0 shows the first region. Uebernehmen
    // then stores 1 for it, even without a click.
    SetzeRadioNummer(RadioGroupRegion,
                     Daten.Dimensions->AkkordRegion == 0 ? 1 : Daten.Dimensions->AkkordRegion);
}

void TFrameKfgLiedAkkordeRegion::Uebernehmen(TKfgFrameData Daten)
{
    if (Daten.Dimensions)
        Daten.Dimensions->AkkordRegion = HoleRadioNummer(RadioGroupRegion);
}

TFrameKfgLiedAkkordeForm::TFrameKfgLiedAkkordeForm(QWidget *Owner) : TFrameKfgBasis(Owner)
{
    setObjectName(QStringLiteral("FrameKfgLiedAkkordeForm"));
    auto *l = liedSeitenLayout(this);
    CheckBoxAlterationHoch = liedCheckBox(this, "CheckBoxAlterationHoch",
                                          QStringLiteral("Alteration h&ochstellen"));
    CheckBoxAlterationLang = liedCheckBox(this, "CheckBoxAlterationLang",
                                          QStringLiteral("Alteration in &langer Form"));
    CheckBoxMollKlein = liedCheckBox(this, "CheckBoxMollKlein",
                                     QStringLiteral("&Moll durch Kleinschreibung"));
    CheckBoxZusatzHoch = liedCheckBox(this, "CheckBoxZusatzHoch",
                                      QStringLiteral("&Zusätze hochstellen"));
    CheckBoxBasstonKlein = liedCheckBox(this, "CheckBoxBasstonKlein",
                                        QStringLiteral("Basston &kleinschreiben"));
    // This order is the order on the page, since the loop also adds the boxes to the layout.
    for (QCheckBox *c : {CheckBoxAlterationHoch, CheckBoxAlterationLang, CheckBoxMollKlein,
                         CheckBoxZusatzHoch, CheckBoxBasstonKlein}) {
        l->addWidget(c);
        connect(c, &QCheckBox::clicked, this, [this, c] {
            // The dependent box is adjusted before the change is reported, so whoever handles
            // Change finds the page in its final state.
            EnabledUndVisible();
            Change(c);
        });
    }
    // Positions 0 to 2 are stored as TAkkModeOutB, so the order of the texts must match that enum.
    RadioGroupSchreibweise = liedRadioGruppe(
        this, "Schreibweise", QStringLiteral("Schreibweise Bb/B/H"), {"Bb/H", "Bb/B", "B/H"});
    l->addWidget(RadioGroupSchreibweise);
    l->addStretch();
    liedRadioGruppeMelden(RadioGroupSchreibweise, this);
}

void TFrameKfgLiedAkkordeForm::EnabledUndVisible()
{
    // The long form turns off the choice of raising the alteration. The box keeps its tick while
    // disabled and Uebernehmen stores it, so the earlier choice is back when the long form is
    // switched off.
    CheckBoxAlterationHoch->setEnabled(!CheckBoxAlterationLang->isChecked());
}

void TFrameKfgLiedAkkordeForm::SetzeDaten(TKfgFrameData Daten)
{
    TFrameKfgBasis::SetzeDaten(Daten);
    if (Daten.Dimensions) {
        const TAkkordModeFlags &m = Daten.Dimensions->AkkordModi;
        CheckBoxAlterationHoch->setChecked(m.AlterationHoch);
        CheckBoxAlterationLang->setChecked(m.AlterationLang);
        CheckBoxMollKlein->setChecked(m.MollKlein);
        CheckBoxZusatzHoch->setChecked(m.ZusatzHoch);
        CheckBoxBasstonKlein->setChecked(m.BasstonKlein);
        SetzeRadioNummer(RadioGroupSchreibweise, int(m.AkkModeOutB));
    }
    // Runs without a record too, because the enabled state follows from the boxes alone.
    // setChecked does not emit clicked, so the handler in the constructor does not do this on
    // loading.
    EnabledUndVisible();
}

void TFrameKfgLiedAkkordeForm::Uebernehmen(TKfgFrameData Daten)
{
    // Collected once, so that the configuration and the record receive the same values. Loading
    // reads the record alone, not the switches.
    TAkkordModeFlags m;
    m.AlterationHoch = CheckBoxAlterationHoch->isChecked();
    m.AlterationLang = CheckBoxAlterationLang->isChecked();
    m.MollKlein = CheckBoxMollKlein->isChecked();
    m.ZusatzHoch = CheckBoxZusatzHoch->isChecked();
    m.BasstonKlein = CheckBoxBasstonKlein->isChecked();
    m.AkkModeOutB = TAkkModeOutB(uint8_t(HoleRadioNummer(RadioGroupSchreibweise)));
    // The program's switches follow also while one piece's layout is edited.
    if (TKnfLowData *k = KfgProgramm(Daten)) {
        k->SetBool(kbLiedAkkoAlterationHoch, m.AlterationHoch);
        k->SetBool(kbLiedAkkoAlterationLang, m.AlterationLang);
        k->SetBool(kbLiedAkkoMollKlein, m.MollKlein);
        k->SetBool(kbLiedAkkoZusatzHoch, m.ZusatzHoch);
        k->SetBool(kbLiedAkkoBasstonKlein, m.BasstonKlein);
        k->SetInt(kiLiedAkkModeOutB, int32_t(m.AkkModeOutB));
    }
    // Replaces the flags as a whole. A field added to TAkkordModeFlags has to be filled from a
    // widget above, or its value in the record is lost here.
    if (Daten.Dimensions)
        Daten.Dimensions->AkkordModi = m;
}

// --- the factory -------------------------------------------------------------------

TFrameKfgBasis *ErzeugeKfgSeiteLied(TNodeTyp Typ, QWidget *Owner)
{
    // The new page belongs to Owner; without an Owner the caller has to delete it. It holds no
    // data yet, so SetzeDaten must follow before the page is used.
    switch (Typ) {
    case ntLiedGesamt:
        return new TFrameKfgLied(Owner);
    case ntLiedAllgemein:
        return new TFrameKfgLiedAllgemein(Owner);
    case ntLiedVorlagen:
        return new TFrameKfgLiedVorlagen(Owner);
    case ntLiedLayout:
        return new TFrameKfgLiedLayout(Owner);
    case ntLiedStimmen:
        return new TFrameKfgLiedStimmenauswahl(Owner);
    case ntLiedAbstaende:
        return new TFrameKfgLiedAbstaende(Owner);
    case ntLiedUmbruch:
        return new TFrameKfgLiedUmbruch(Owner);
    case ntLiedSchriften:
        return new TFrameKfgLiedSchriften(Owner);
    // Seven nodes share one class. The number is not passed on here: the page learns it from
    // Daten.Nr in SetzeDaten.
    case ntLiedSchrift1:
    case ntLiedSchrift2:
    case ntLiedSchrift3:
    case ntLiedSchrift4:
    case ntLiedSchrift5:
    case ntLiedSchrift6:
    case ntLiedSchrift7:
        return new TFrameKfgLiedSchrift(Owner);
    case ntLiedAkkordRegion:
        return new TFrameKfgLiedAkkordeRegion(Owner);
    case ntLiedAkkordForm:
        return new TFrameKfgLiedAkkordeForm(Owner);
    default:
        // A node of another area gives nullptr, so the caller must test the result before using
        // it.
        return nullptr;
    }
}
