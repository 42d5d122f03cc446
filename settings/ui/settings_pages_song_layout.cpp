/*
 * Moves a song's page layout and its choice of voices between a TDimensions record and two
 * settings pages. On both pages SetzeDaten fills the widgets, user edits are reported through
 * Change, and Uebernehmen writes the widgets back; without a Dimensions pointer, fields and record
 * stay as they are. FBlock is set while code rather than the user changes widgets, which silences
 * the handlers. On the layout page the text fields hold the working values: MasseBerechnen writes
 * its results there and Uebernehmen reads them again. On the voices page SchemaModus decides which
 * group of boxes stands for the selection bits.
 */
#include "settings/ui/settings_pages_song_frames.h"

#include "core/int_parse.h"
#include "core/program_helpers.h"
#include "core/song_dimensions.h"
#include "core/ui/history_combo.h"
#include "settings/ui/settings_pages_misc_helpers.h"
#include "shell/availability.h"
#include "wordproc/ui/paper_layout_frame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr char kHistorySeitenbreite[] = "HistorySeitenbreite";

// Eltern must already have a layout, because the button is added to it straight away. Buttons with
// the same parent exclude one another in Qt, so each group box is an independent choice.
QRadioButton *layoutRadio(QWidget *Eltern, const char *Name, const char *Text)
{
    auto *r = new QRadioButton(QString::fromUtf8(Text), Eltern);
    r->setObjectName(QString::fromLatin1(Name));
    Eltern->layout()->addWidget(r);
    return r;
}

// A picture size typed in millimetres; what is no whole number is 100 mm.
int32_t bildMass(const QString &Text)
{
    // The result counts hundredths of a millimetre: "210" gives 21000, an empty field gives 10000.
    // Blanks around the number do not matter.
    const std::optional<int32_t> mm = parseDelphiInt(QStringView(Text.trimmed()));
    return mm ? int32_t(int64_t(*mm) * 100) : 10000;
}

int32_t randMm(const QLineEdit *Feld) { return int32_t(std::lround(TextZuZahl(Feld->text()))); }

} // namespace

// --- "Layout" ----------------------------------------------------------------------

TFrameKfgLiedLayout::TFrameKfgLiedLayout(QWidget *Owner) : TFrameKfgBasis(Owner)
{
    setObjectName(QStringLiteral("FrameKfgLiedLayout"));
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(KfgErklaerungLabel(
        this, 120100210,
        QStringLiteral("Papiergröße und Ränder des Notenblatts und die Größe der Notengrafik.")));
    FrameLayout = new TFrameLayout(this);
    l->addWidget(FrameLayout);
    auto *breite = new QGroupBox(QStringLiteral("Breite der Notengrafik"), this);
    breite->setObjectName(QStringLiteral("GroupBoxBreite"));
    new QVBoxLayout(breite);
    RadioButtonBreiteSeite = layoutRadio(breite, "RadioButtonBreiteSeite", "So breit wie Seite");
    RadioButtonBreiteAngabe = layoutRadio(breite, "RadioButtonBreiteAngabe",
                                          "So breit wie angeben");
    auto *zeile = new QHBoxLayout;
    EditBreite = new THistoryCombo(breite);
    EditBreite->setObjectName(QStringLiteral("EditBreite"));
    EditBreite->SetIniSection(QString::fromLatin1(kHistorySeitenbreite));
    EditBreite->HistoryList().SetMaxLen(10);
    zeile->addWidget(EditBreite);
    zeile->addWidget(new QLabel(QStringLiteral("mm"), breite));
    static_cast<QVBoxLayout *>(breite->layout())->addLayout(zeile);
    l->addWidget(breite);
    auto *hoehe = new QGroupBox(QStringLiteral("Höhe der Notengrafik"), this);
    hoehe->setObjectName(QStringLiteral("GroupBoxHoehe"));
    new QVBoxLayout(hoehe);
    RadioButtonHoeheSeite = layoutRadio(hoehe, "RadioButtonHoeheSeite", "So hoch wie Seite");
    RadioButtonHoeheNoetig = layoutRadio(hoehe, "RadioButtonHoeheNoetig", "So hoch wie nötig");
    EditHoehe = new QLineEdit(hoehe);
    EditHoehe->setObjectName(QStringLiteral("EditHoehe"));
    // The height cannot be typed, but the hidden field still carries it from SetzeDaten or
    // MasseBerechnen to Uebernehmen, so it has to exist.
    EditHoehe->setVisible(false);
    l->addWidget(hoehe);
    l->addStretch();

    // clicked comes from the user and not from setChecked, so SetzeDaten can preset the buttons
    // without running radioGeklickt.
    for (QRadioButton *r : {RadioButtonBreiteSeite, RadioButtonBreiteAngabe, RadioButtonHoeheSeite,
                            RadioButtonHoeheNoetig})
        connect(r, &QRadioButton::clicked, this, [this] { radioGeklickt(); });
    TFrameLayout *f = FrameLayout;
    // The frame has put the paper's size into the fields by now.
    connect(f->cboPaperSize, &QComboBox::currentIndexChanged, this, [this, f](int i) {
        // An index of -1 means that no entry is selected. Sizes typed by the user are dealt with
        // by the handlers of the two size fields below.
        if (FBlock || i < 0 || i >= kPapierBenutzerdefiniert)
            return;
        MasseBerechnen();
        Change(f->cboPaperSize);
    });
    // A typed paper size has to be matched to the list again before the picture size is worked
    // out. setText does not emit textEdited, so filling the fields from code does not lead here.
    for (QLineEdit *e : {f->txtPaperWidth, f->txtPaperHeight})
        connect(e, &QLineEdit::textEdited, this, [this, f, e] {
            if (FBlock)
                return;
            f->SetColorValid();
            f->EingabeGroesseZuIndex();
            MasseBerechnen();
            Change(e);
        });
    // Margins leave the paper size alone, so the list index is not looked up again, but the
    // picture size still depends on them.
    for (QLineEdit *e : {f->txtTopMargin, f->txtBottomMargin, f->txtLeftMargin, f->txtRightMargin})
        connect(e, &QLineEdit::textEdited, this, [this, f, e] {
            if (FBlock)
                return;
            f->SetColorValid();
            MasseBerechnen();
            Change(e);
        });
}

void TFrameKfgLiedLayout::EnabledUndVisible()
{
    // With RadioButtonBreiteSeite checked the width is not open to typing, because MasseBerechnen
    // fills it from the page.
    EditBreite->setEnabled(RadioButtonBreiteAngabe->isChecked());
}

void TFrameKfgLiedLayout::SetzeDaten(TKfgFrameData Daten)
{
    TFrameKfgBasis::SetzeDaten(Daten);
    const TDimensions *d = Daten.Dimensions;
    if (!d)
        return;
    // Until FBlock is reset the widgets are changed by code. Without the guard an index change of
    // the combo box would recompute the picture size from half-filled fields and report a change
    // the user never made.
    FBlock = true;
    TFrameLayout *f = FrameLayout;
    f->PaperSizeAddStd();
    const TSeitenlayout &s = d->Seitenlayout;
    f->SeiteZeigen(s.PapierBreiteTwips, s.PapierHoeheTwips);
    f->txtTopMargin->setText(QString::number(s.RandOben));
    f->txtBottomMargin->setText(QString::number(s.RandUnten));
    f->txtLeftMargin->setText(QString::number(s.RandLinks));
    f->txtRightMargin->setText(QString::number(s.RandRechts));
    f->EingabeGroesseZuIndex();
    (d->BreiteFix ? RadioButtonBreiteSeite : RadioButtonBreiteAngabe)->setChecked(true);
    (d->HoeheFix ? RadioButtonHoeheSeite : RadioButtonHoeheNoetig)->setChecked(true);
    // The history is loaded before the text is set, so that the box ends up showing the stored
    // width. The integer division cuts to whole millimetres: 18050 appears as 180. MasseBerechnen
    // is not called, so the stored picture size is shown even where a button ties it to the page.
    EditBreite->Laden();
    EditBreite->setEditText(QString::number(d->XSize / 100));
    EditHoehe->setText(QString::number(d->YSize / 100));
    FBlock = false;
    f->SetColorValid();
    EnabledUndVisible();
}

// Paper sizes go in as twips and margins as whole millimetres. Seite.MasseBerechnen has to run
// last: PapierbreiteMm and PapierHoeheMm, which the frame's own MasseBerechnen needs, are not set
// here directly.
void TFrameKfgLiedLayout::HoleSeitenlayout(TSeitenlayout &Seite) const
{
    const TFrameLayout *f = FrameLayout;
    Seite.PapierBreiteTwips = DlgString2Twips(f->txtPaperWidth->text());
    Seite.PapierHoeheTwips = DlgString2Twips(f->txtPaperHeight->text());
    Seite.RandOben = randMm(f->txtTopMargin);
    Seite.RandUnten = randMm(f->txtBottomMargin);
    Seite.RandLinks = randMm(f->txtLeftMargin);
    Seite.RandRechts = randMm(f->txtRightMargin);
    Seite.MasseBerechnen();
}

void TFrameKfgLiedLayout::MasseBerechnen()
{
    // Works on a fresh TSeitenlayout, so the record itself stays untouched until Uebernehmen.
    TSeitenlayout s;
    HoleSeitenlayout(s);
    // Paper sizes count hundredths of a millimetre here and margins whole ones, hence the factor
    // 100. Paper of 21000 with margins of 10 and 20 gives 21000 - 1000 - 2000 = 18000, shown as
    // 180. The 64-bit arithmetic keeps large margins from overflowing.
    if (RadioButtonBreiteSeite->isChecked())
        EditBreite->setEditText(QString::number(
            (int64_t(s.PapierbreiteMm) - int64_t(s.RandLinks) * 100 - int64_t(s.RandRechts) * 100)
            / 100));
    // With RadioButtonHoeheNoetig checked the hidden field keeps its last height, and Uebernehmen
    // writes that one.
    if (RadioButtonHoeheSeite->isChecked())
        EditHoehe->setText(QString::number(
            (int64_t(s.PapierHoeheMm) - int64_t(s.RandOben) * 100 - int64_t(s.RandUnten) * 100)
            / 100));
}

void TFrameKfgLiedLayout::radioGeklickt()
{
    // Change goes last, so that whoever it informs finds the recomputed fields.
    EnabledUndVisible();
    MasseBerechnen();
    Change(this);
}

void TFrameKfgLiedLayout::Uebernehmen(TKfgFrameData Daten)
{
    TDimensions *d = Daten.Dimensions;
    if (!d)
        return;
    HoleSeitenlayout(d->Seitenlayout);
    d->BreiteFix = RadioButtonBreiteSeite->isChecked();
    d->HoeheFix = RadioButtonHoeheSeite->isChecked();
    // XSize and YSize must agree with BildbreiteMm and BildhoeheMm, so each pair is set from a
    // single reading of its field.
    d->Liedlayout.BildbreiteMm = bildMass(EditBreite->currentText());
    d->XSize = d->Liedlayout.BildbreiteMm;
    d->Liedlayout.BildhoeheMm = bildMass(EditHoehe->text());
    d->YSize = d->Liedlayout.BildhoeheMm;
    d->MasseBerechnen();
    // Take comes before saving, so that its effect on the history is saved too. The history is
    // stored under its own section, apart from the record.
    EditBreite->Take();
    EditBreite->HistoryList().SaveToIni(QString(), EditBreite->IniSection());
}

// --- "Stimmen" ---------------------------------------------------------------------

TFrameKfgLiedStimmenauswahl::TFrameKfgLiedStimmenauswahl(QWidget *Owner) : TFrameKfgBasis(Owner)
{
    setObjectName(QStringLiteral("FrameKfgLiedStimmenauswahl"));
    auto *aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(4, 4, 4, 4);
    PanelSeite = new QWidget(this);
    PanelSeite->setObjectName(QStringLiteral("PanelSeite"));
    aussen->addWidget(PanelSeite);
    auto *l = new QVBoxLayout(PanelSeite);
    auto *raster = new QGridLayout;
    l->addLayout(raster);
    for (int i = 0; i < 8; ++i) {
        // The ampersand makes the digit a keyboard shortcut. The grid fills two columns of four
        // from top to bottom: voice 5 has i = 4 and lands in row 0 of column 1.
        auto *c = new QCheckBox(u'&' + QString::number(i + 1) + QStringLiteral(". Stimme"),
                                PanelSeite);
        c->setObjectName(QStringLiteral("CheckBoxStimme") + QString::number(i + 1));
        raster->addWidget(c, i % 4, i / 4);
        CheckBoxStimme[size_t(i)] = c;
    }
    // As many boxes as names exist for them, so that no element of a long
    // schema reaches a box that is not there.
    for (int i = 0; i < kSchemaBoxen; ++i) {
        auto *c = new QCheckBox(PanelSeite);
        c->setObjectName(QStringLiteral("CheckBoxSystemschema") + QString::number(i + 1));
        c->setVisible(false);
        l->addWidget(c);
        CheckBoxSystemschema[size_t(i)] = c;
    }
    auto *knoepfe = new QHBoxLayout;
    ButtonNurErste = new QPushButton(QStringLiteral("Nur 1. &Stimme"), PanelSeite);
    ButtonNurErste->setObjectName(QStringLiteral("ButtonNurErste"));
    ButtonAlle = new QPushButton(QStringLiteral("&Alle"), PanelSeite);
    ButtonAlle->setObjectName(QStringLiteral("ButtonAlle"));
    knoepfe->addWidget(ButtonNurErste);
    knoepfe->addWidget(ButtonAlle);
    knoepfe->addStretch();
    l->addLayout(knoepfe);
    l->addStretch();
    aussen->addStretch();
    // toggled, unlike clicked, also fires when setChecked changes a box. The FBlock test therefore
    // keeps loading and the two buttons from reporting box by box.
    for (QCheckBox *c : CheckBoxStimme)
        connect(c, &QCheckBox::toggled, this, [this, c] {
            if (!FBlock)
                Change(c);
        });
    for (QCheckBox *c : CheckBoxSystemschema)
        connect(c, &QCheckBox::toggled, this, [this, c] {
            if (!FBlock)
                Change(c);
        });
    connect(ButtonNurErste, &QPushButton::clicked, this, [this] { NurErsteStimmeClick(); });
    connect(ButtonAlle, &QPushButton::clicked, this, [this] { AlleClick(); });
}

void TFrameKfgLiedStimmenauswahl::EnabledUndVisible()
{
    // The whole panel disappears when vfg9Lied is off. ButtonNurErste works on the numbered voice
    // boxes alone, so it is hidden together with them in schema mode.
    PanelSeite->setVisible(GlobalVerfuegbar[vfg9Lied]);
    for (QCheckBox *c : CheckBoxStimme)
        c->setVisible(!SchemaModus);
    ButtonNurErste->setVisible(!SchemaModus);
}

void TFrameKfgLiedStimmenauswahl::SetzeDaten(TKfgFrameData Daten)
{
    TFrameKfgBasis::SetzeDaten(Daten);
    const TDimensions *d = Daten.Dimensions;
    if (!d)
        return;
    const std::string &schema = d->SystemSchema;
    // With a schema, bit i of StimmenAuswahl belongs to character i of the schema instead of voice
    // i + 1. Uebernehmen relies on this flag, so it has to fit the record loaded last.
    SchemaModus = !schema.empty();
    FBlock = true;
    // Bit 0 is voice 1: a value of 5, binary 101, checks voices 1 and 3.
    for (int i = 0; i < 8; ++i)
        CheckBoxStimme[size_t(i)]->setChecked((d->StimmenAuswahl >> i) & 1u);
    for (int i = 0; i < kSchemaBoxen; ++i) {
        QCheckBox *c = CheckBoxSystemschema[size_t(i)];
        // Boxes beyond the schema's end are hidden and unchecked, which also clears what a longer
        // schema had left there.
        const bool da = SchemaModus && size_t(i) < schema.size();
        c->setVisible(da);
        c->setChecked(da && ((d->StimmenAuswahl >> i) & 1u));
        QString text;
        if (da) {
            const char z = schema[size_t(i)];
            // A letter turns into its number by subtracting 48: 'c' is 99, and 51 is the digit
            // '3'. A character outside these three cases leaves the label empty, though the box is
            // still shown.
            if (z == '#')
                text = QStringLiteral("Aktuell ausgewählte Strophen");
            else if (z >= '1' && z <= '9')
                text = QStringLiteral("Stimme Nr. ") + QChar(z);
            else if (z >= 'a' && z <= 'z')
                text = QStringLiteral("Strophe/Text Nr. ") + QChar(char16_t(z - 48));
        }
        c->setText(text);
    }
    FBlock = false;
    EnabledUndVisible();
}

void TFrameKfgLiedStimmenauswahl::Uebernehmen(TKfgFrameData Daten)
{
    TDimensions *d = Daten.Dimensions;
    if (!d)
        return;
    uint32_t bits = 0;
    if (SchemaModus) {
        // isVisibleTo asks whether the box would show if the panel did, so this works while the
        // page itself is hidden, when isVisible would report false. Bits without a shown box end
        // up 0.
        for (int i = 0; i < kSchemaBoxen; ++i)
            if (CheckBoxSystemschema[size_t(i)]->isVisibleTo(PanelSeite)
                && CheckBoxSystemschema[size_t(i)]->isChecked())
                bits |= 1u << i;
    } else {
        // The voice boxes cover the low eight bits, and the other 24 are set. Voices 1 and 3 give
        // 0xFFFFFF05.
        bits = 0xFFFFFF00u;
        for (int i = 0; i < 8; ++i)
            if (CheckBoxStimme[size_t(i)]->isChecked())
                bits |= 1u << i;
    }
    d->StimmenAuswahl = bits;
}

void TFrameKfgLiedStimmenauswahl::NurErsteStimmeClick()
{
    // Blocked so that up to eight toggles end in a single Change.
    FBlock = true;
    for (int i = 0; i < 8; ++i)
        CheckBoxStimme[size_t(i)]->setChecked(i == 0);
    FBlock = false;
    Change(ButtonNurErste);
}

void TFrameKfgLiedStimmenauswahl::AlleClick()
{
    FBlock = true;
    // Hidden schema boxes are left out, in line with Uebernehmen, which does not count them
    // either.
    if (SchemaModus) {
        for (QCheckBox *c : CheckBoxSystemschema)
            if (c->isVisibleTo(PanelSeite))
                c->setChecked(true);
    } else {
        for (QCheckBox *c : CheckBoxStimme)
            c->setChecked(true);
    }
    FBlock = false;
    Change(ButtonAlle);
}
