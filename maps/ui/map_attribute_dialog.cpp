/*
 * Lets the user edit one set of map attributes in a modal dialog, working with three sets: the
 * caller's own (AttributesWork), the draft behind the controls (AttributesAktual) and a snapshot
 * for undoing (AttributesOriginal). The constructor builds the controls and ends with fill, which
 * copies the draft into them. From then on a change reaches editorGeaendert, which ticks the apply
 * box beside the editor and has readBack copy the controls into the draft. Uebernehmen hands the
 * draft to the caller's set and calls the change callback, at once while the automatic box is
 * ticked. Block silences the change handlers while code sets controls, and Running does so until
 * the dialog is first shown.
 */
#include "maps/ui/map_attribute_dialog.h"

#include "core/message_dialogs.h"
#include "maps/ui/globe.h"
#include "maps/ui/globe_handler.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Point types of the list entries after "Nichts".
constexpr int kPunktTypVersatz = 3;
// The alignments of the placement buttons in their grid order.
constexpr uint8_t kPlatzierung[9] = {4, 5, 6, 2, 1, 3, 7, 8, 9};

QSpinBox *zahlFeld(QWidget *parent)
{
    auto *s = new QSpinBox(parent);
    // QSpinBox pulls a value outside its range to the nearest end, so whatever setValue is given,
    // readBack gets 0 to 200 from these fields.
    s->setRange(0, 200);
    return s;
}

// FontStyle is a bit mask in which style s owns bit s; a style with the value 3 is tested with the
// mask 8.
bool hatStil(const TMapAttributesPrim &a, TMapFontStyle s) { return a.Title.FontStyle & (1u << s); }
// Changes one bit and leaves the other styles alone. Switching off style 2 in a FontStyle of 5
// uses the mask 0xFB, and 5 & 0xFB leaves 1. The casts cut the unsigned int of the shift back to
// the eight bits used here.
void setzeStil(TMapAttributesPrim &a, TMapFontStyle s, bool an)
{
    if (an)
        a.Title.FontStyle |= uint8_t(1u << s);
    else
        a.Title.FontStyle &= uint8_t(~(1u << s));
}

} // namespace

// MapAttributes and AttributesTemplates are kept as references, so both must outlive the dialog,
// and an Assign to AttributesWork changes the caller's object directly.
TMapAttributeDlg::TMapAttributeDlg(QWidget *AOwner, TMapAttributes &MapAttributes,
                                   const TMapAttributesList &AttributesTemplates,
                                   std::function<void()> OnChange)
    : QDialog(AOwner), AttributesWork(MapAttributes), MapAttributesList(AttributesTemplates),
      FOnChange(std::move(OnChange))
{
    setWindowTitle(QStringLiteral("Eigenschaften für Kartenelemente"));
    setObjectName(QStringLiteral("MapAttributeDlg"));
    auto *haupt = new QVBoxLayout(this);
    auto *oben = new QLabel(
        QStringLiteral("In diesem Bereich können Sie das Aussehen von Kartenelementen (z.B. Orte) "
                       "einstellen. Die Markierung links von jedem Element gibt an, ob die "
                       "jeweilige Einstellung angewendet wird."),
        this);
    oben->setWordWrap(true);
    haupt->addWidget(oben);

    // The group holds both an edit field and a label for the name; fill shows the field for a
    // template and the label for a map element.
    auto *nameGruppe = new QGroupBox(this);
    auto *nameLay = new QVBoxLayout(nameGruppe);
    LabelNameGruppe = new QLabel(nameGruppe);
    EditName = new QLineEdit(nameGruppe);
    LabelName = new QLabel(nameGruppe);
    nameLay->addWidget(LabelNameGruppe);
    nameLay->addWidget(EditName);
    nameLay->addWidget(LabelName);
    haupt->addWidget(nameGruppe);

    auto *vorlage = new QGroupBox(QStringLiteral("Basiert auf der Formatvorlage"), this);
    auto *vl = new QHBoxLayout(vorlage);
    ComboTemplate = new QComboBox(vorlage);
    vl->addWidget(ComboTemplate);
    haupt->addWidget(vorlage);

    auto *abw = new QGroupBox(QStringLiteral("Von Formatvorlage abweichende Eigenschaften"), this);
    auto *abwLay = new QHBoxLayout(abw);
    auto *punkt = new QGroupBox(QStringLiteral("Darstellung Punkt/Linie"), abw);
    auto *pl = new QVBoxLayout(punkt);
    auto *titel = new QGroupBox(QStringLiteral("Darstellung Beschriftung"), abw);
    auto *tl = new QVBoxLayout(titel);
    abwLay->addWidget(punkt);
    abwLay->addWidget(titel);
    haupt->addWidget(abw);

    auto *sicht = new QGroupBox(QStringLiteral("Sichtbarkeit"), punkt);
    auto *sl = new QHBoxLayout(sicht);
    RadioGemaessVorlage = new QRadioButton(QStringLiteral("gemäß Vorlage"), sicht);
    RadioSichtbar = new QRadioButton(QStringLiteral("sichtbar"), sicht);
    RadioUnsichtbar = new QRadioButton(QStringLiteral("unsichtbar"), sicht);
    for (QRadioButton *r : {RadioGemaessVorlage, RadioSichtbar, RadioUnsichtbar}) {
        sl->addWidget(r);
        // Switching radio buttons emits toggled twice, for the one going off and the one going on.
        // The test of an makes one report out of it. No editor is passed because visibility has no
        // apply box; readBack derives maVisible from the buttons themselves.
        connect(r, &QRadioButton::toggled, this, [this](bool an) {
            if (an)
                editorGeaendert(nullptr);
        });
    }
    pl->addWidget(sicht);

    ComboPointType = new QComboBox();
    // The order of the entries is data: readBack stores index 0 as type 0 and any other index plus
    // kPunktTypVersatz, so "Kreis" (1) becomes 4 and "Dreieck Rechts" (7) becomes 10.
    ComboPointType->addItems({QStringLiteral("Nichts"), QStringLiteral("Kreis"),
                              QStringLiteral("Quadrat"), QStringLiteral("Raute"),
                              QStringLiteral("Dreieck Oben"), QStringLiteral("Dreieck Unten"),
                              QStringLiteral("Dreieck Links"), QStringLiteral("Dreieck Rechts")});
    pl->addWidget(panel(punkt, maPointType, QStringLiteral("Punkttyp"), ComboPointType));
    SpinPointSize = zahlFeld(nullptr);
    pl->addWidget(panel(punkt, maPointSize, QStringLiteral("Punktgröße"), SpinPointSize));
    pl->addWidget(farbPanel(punkt, maBrushColor, QStringLiteral("Farbe Fläche")));
    pl->addWidget(farbPanel(punkt, maPenColor, QStringLiteral("Farbe Umrandung")));
    SpinPenWidth = zahlFeld(nullptr);
    pl->addWidget(panel(punkt, maPenWidth, QStringLiteral("Umrandungsgröße"), SpinPenWidth));

    ComboFont = new QFontComboBox();
    tl->addWidget(panel(titel, maFontName, QStringLiteral("Schriftart"), ComboFont));
    SpinFontSize = zahlFeld(nullptr);
    tl->addWidget(panel(titel, maFontSize, QStringLiteral("Schriftgröße"), SpinFontSize));
    CheckBold = new QCheckBox(QStringLiteral("Fett"));
    // The editor is itself a check box with its own text, so the caption stays empty. The row then
    // holds two boxes: the first says whether the style is overridden, the second whether it is
    // on.
    tl->addWidget(panel(titel, maFontStyleBold, QString(), CheckBold));
    CheckItalic = new QCheckBox(QStringLiteral("Kursiv"));
    tl->addWidget(panel(titel, maFontStyleItalic, QString(), CheckItalic));
    CheckStrikeOut = new QCheckBox(QStringLiteral("Durchgestrichen"));
    tl->addWidget(panel(titel, maFontStyleStrikeOut, QString(), CheckStrikeOut));
    CheckUnderline = new QCheckBox(QStringLiteral("Unterstrichen"));
    tl->addWidget(panel(titel, maFontStyleUnderline, QString(), CheckUnderline));
    tl->addWidget(farbPanel(titel, maFontColor, QStringLiteral("Schriftfarbe")));
    EditOtherTitle = new QLineEdit();
    tl->addWidget(
        panel(titel, maOtherTitle, QStringLiteral("Abweichende Beschriftung"), EditOtherTitle));
    SpinAngle = zahlFeld(nullptr);
    tl->addWidget(panel(titel, maAngle, QStringLiteral("Winkel (in °)"), SpinAngle));

    auto *platz = new QWidget();
    auto *grid = new QGridLayout(platz);
    grid->setContentsMargins(0, 0, 0, 0);
    // The common parent makes the nine buttons exclude each other. Button i sits in row i / 3,
    // column i % 3 and stands for kPlatzierung[i]; button 5 is in row 1, column 2 and means
    // alignment 3.
    for (int i = 0; i < 9; ++i) {
        RadioPlatzierung[size_t(i)] = new QRadioButton(platz);
        grid->addWidget(RadioPlatzierung[size_t(i)], i / 3, i % 3);
        connect(RadioPlatzierung[size_t(i)], &QRadioButton::clicked, this, [this] {
            if (Block || !Running)
                return;
            // The apply box is ticked here directly, so editorGeaendert gets no editor to start a
            // search from.
            FApply[maAlignment]->setChecked(true);
            editorGeaendert(nullptr);
        });
    }
    tl->addWidget(
        panel(titel, maAlignment, QStringLiteral("Platzierung relativ zur Mitte"), platz));
    SpinOffset = zahlFeld(nullptr);
    tl->addWidget(panel(titel, maOffset, QStringLiteral("Versatz des Titels"), SpinOffset));
    tl->addWidget(farbPanel(titel, maBackColor, QStringLiteral("Hintergrundfarbe")));
    CheckHalo = new QCheckBox(QStringLiteral("Schatten"));
    tl->addWidget(panel(titel, maFontStyleHalo, QString(), CheckHalo));
    CheckOpaque = new QCheckBox(QStringLiteral("Hintergrund"));
    tl->addWidget(panel(titel, maFontStyleOpaque, QString(), CheckOpaque));

    auto *unten = new QHBoxLayout();
    ButtonKeineAbweichungen = new QPushButton(QStringLiteral("Keine Abweichungen anwenden"), this);
    CheckAutomatisch = new QCheckBox(QStringLiteral("&Automatisch aktualisieren"), this);
    CheckAutomatisch->setChecked(true);
    ButtonOk = new QPushButton(QStringLiteral("OK"), this);
    ButtonOk->setDefault(true);
    ButtonAbbruch = new QPushButton(QStringLiteral("Abbruch"), this);
    auto *hilfe = new QPushButton(QStringLiteral("Hilfe"), this);
    ButtonUebernehmen = new QPushButton(QStringLiteral("&Übernehmen"), this);
    for (QWidget *w :
         std::initializer_list<QWidget *>{ButtonKeineAbweichungen, CheckAutomatisch, ButtonOk,
                                          ButtonAbbruch, hilfe, ButtonUebernehmen})
        unten->addWidget(w);
    haupt->addLayout(unten);

    connect(ButtonKeineAbweichungen, &QPushButton::clicked, this, [this] {
        // Ticking RadioGemaessVorlage by code emits toggled, which would report a change halfway
        // through. Block holds that back, and a single report follows at the end. Only the
        // override marks go; the values in the editors stay.
        Block = true;
        // FApply has a slot for each attribute, but a box only where panel made one; the slot of
        // maVisible stays null.
        for (QCheckBox *c : FApply)
            if (c)
                c->setChecked(false);
        RadioGemaessVorlage->setChecked(true);
        Block = false;
        editorGeaendert(nullptr);
    });
    // Ticking the box applies at once what was edited while it was off.
    connect(CheckAutomatisch, &QCheckBox::toggled, this, [this](bool an) {
        if (an && !Block && Running)
            Uebernehmen();
    });
    connect(ButtonOk, &QPushButton::clicked, this, [this] {
        // OK takes over the draft without calling FOnChange; the caller learns of it through the
        // true result of Execute.
        readBack();
        AttributesWork.Assign(AttributesAktual);
        accept();
    });
    connect(ButtonAbbruch, &QPushButton::clicked, this, [this] { Abbrechen(); });
    connect(ButtonUebernehmen, &QPushButton::clicked, this, [this] { Uebernehmen(); });
    connect(hilfe, &QPushButton::clicked, this, [] { TaskDialogHilfeAufrufen(12083, QString()); });
    // Qt emits activated for a choice by the user only, so the setCurrentIndex calls in fill do
    // not end up in VorlageGewaehlt.
    connect(ComboTemplate, &QComboBox::activated, this, [this](int e) { VorlageGewaehlt(e); });

    // Editors report their changes.
    connect(ComboPointType, &QComboBox::currentIndexChanged, this,
            [this] { editorGeaendert(ComboPointType); });
    connect(ComboFont, &QFontComboBox::currentFontChanged, this, [this](const QFont &Schrift) {
        // This test has to come before the assignment: the setCurrentFont in fill also emits the
        // signal, and the name of a substitute font would replace the stored one.
        if (Block || !Running)
            return;
        FFontName = Schrift.family();
        editorGeaendert(ComboFont);
    });
    for (QSpinBox *s : {SpinPointSize, SpinPenWidth, SpinFontSize, SpinAngle, SpinOffset})
        connect(s, &QSpinBox::valueChanged, this, [this, s] { editorGeaendert(s); });
    for (QCheckBox *c :
         {CheckBold, CheckItalic, CheckStrikeOut, CheckUnderline, CheckHalo, CheckOpaque})
        connect(c, &QCheckBox::toggled, this, [this, c] { editorGeaendert(c); });
    // textEdited is not emitted by setText, so filling the field by code reports nothing.
    connect(EditOtherTitle, &QLineEdit::textEdited, this,
            [this] { editorGeaendert(EditOtherTitle); });
    // The name is no attribute with an apply box, hence no editor is passed.
    connect(EditName, &QLineEdit::textEdited, this, [this] { editorGeaendert(nullptr); });

    // Preparing: a set without values gets them; both copies are taken.
    AttributesWork.CreateSingle();
    // Both copies are made before a control can change anything, since reject restores the set
    // from AttributesOriginal.
    AttributesAktual.Assign(AttributesWork);
    AttributesOriginal.Assign(AttributesWork);
    fill();
}

TMapAttributeDlg::~TMapAttributeDlg() = default;

// The dialog lives on the stack for the length of exec, so the references passed in need to hold
// just that long. On false, reject has already put the old attributes back.
bool TMapAttributeDlg::Execute(QWidget *AOwner, TMapAttributes &MapAttributes,
                               const TMapAttributesList &AttributesTemplates,
                               const std::function<void()> &OnChange)
{
    TMapAttributeDlg dlg(AOwner, MapAttributes, AttributesTemplates, OnChange);
    return dlg.exec() == QDialog::Accepted;
}

void TMapAttributeDlg::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Until here the signals caused by building and filling the controls were ignored; from now on
    // they count as edits.
    Running = true;
}

// Builds one row of apply box, optional caption and editor, and enters the box in FApply under m.
// The editor may come without a parent, as setParent gives it to the row, which then owns it.
QWidget *TMapAttributeDlg::panel(QWidget *parent, TMapApply m, const QString &Caption,
                                 QWidget *Editor)
{
    auto *p = new QWidget(parent);
    auto *l = new QHBoxLayout(p);
    l->setContentsMargins(0, 0, 0, 0);
    auto *box = new QCheckBox(p);
    // editorGeaendert recognises apply boxes by this name prefix, so the two places must change
    // together.
    box->setObjectName(QStringLiteral("CheckBoxApply%1").arg(int(m)));
    FApply[m] = box;
    // clicked reports the user's clicks but not setChecked, so the ticks set by fill and
    // editorGeaendert do not come through here.
    connect(box, &QCheckBox::clicked, this, [this] {
        if (Block || !Running)
            return;
        readBack();
        automatisch();
    });
    l->addWidget(box);
    if (!Caption.isEmpty())
        l->addWidget(new QLabel(Caption, p));
    Editor->setParent(p);
    l->addWidget(Editor, 1);
    return p;
}

// Adds a colour swatch to a normal row whose editor is a button. The swatch is a child of the row,
// so FarbeGewaehlt can pass it to editorGeaendert to find the apply box.
QWidget *TMapAttributeDlg::farbPanel(QWidget *parent, TMapApply m, const QString &Caption)
{
    auto *knopf = new QPushButton(QStringLiteral("..."));
    QWidget *p = panel(parent, m, Caption, knopf);
    auto *label = new QLabel(p);
    label->setFixedSize(24, 16);
    // Without this the label would not paint the Window colour that farbeZeigen sets.
    label->setAutoFillBackground(true);
    p->layout()->addWidget(label);
    FFarbLabel[m] = label;
    connect(knopf, &QPushButton::clicked, this, [this, m] {
        const QColor alt = ToQColor(farbe(m));
        const QColor neu = QColorDialog::getColor(alt, this);
        // A cancelled colour dialog returns an invalid colour. Choosing the old colour again is no
        // change either, so it does not tick the apply box.
        if (neu.isValid() && neu != alt)
            FarbeGewaehlt(m, FromQColor(neu));
    });
    return p;
}

// Returns a reference into the draft, so one switch serves both reading and writing. Any attribute
// other than the first three leads to BackColor.
uint32_t &TMapAttributeDlg::farbe(TMapApply m)
{
    TMapAttributesPrim &a = AttributesAktual.CreateSingle();
    switch (m) {
    case maBrushColor:
        return a.Point.BrushColor;
    case maPenColor:
        return a.Point.PenColor;
    case maFontColor:
        return a.Title.FontColor;
    default:
        return a.Title.BackColor;
    }
}

void TMapAttributeDlg::farbeZeigen(TMapApply m)
{
    if (QLabel *l = FFarbLabel[m]) {
        QPalette p = l->palette();
        p.setColor(QPalette::Window, ToQColor(farbe(m)));
        l->setPalette(p);
    }
}

void TMapAttributeDlg::FarbeGewaehlt(TMapApply m, uint32_t Farbe)
{
    readBack();
    // Colours are kept in the draft alone and readBack does not touch them, so the new value
    // survives the readBack that editorGeaendert makes.
    farbe(m) = Farbe;
    farbeZeigen(m);
    editorGeaendert(FFarbLabel[m]);
}

void TMapAttributeDlg::fill()
{
    Block = true;
    const TMapAttributesPrim &a = AttributesAktual.CreateSingle();
    // AktualTemplate is the index of the template being edited; a negative value means the set
    // belongs to a map element.
    const bool vorlage = AttributesAktual.AktualTemplate >= 0;
    LabelNameGruppe->setText(vorlage ? QStringLiteral("Name der Formatvorlage")
                                     : QStringLiteral("Aussehen für das Karten-Element"));
    EditName->setVisible(vorlage);
    LabelName->setVisible(!vorlage);
    EditName->setText(AttributesAktual.Name);
    LabelName->setText(AttributesAktual.Name);

    // The template names of the settings' copy, else of the list.
    QStringList namen;
    if (TMapAttributesList l; ProgrammKartenVorlagenLaden(l))
        l.NamesToStrings(namen, false);
    else
        MapAttributesList.NamesToStrings(namen, false);
    ComboTemplate->clear();
    ComboTemplate->addItem(QStringLiteral("<keine>"));
    ComboTemplate->addItems(namen);
    // Entry 0 is "<keine>", so list index and ParentTemplate differ by one: -1 gives 0 and 2 gives
    // 3. With three templates the list has four entries, and a ParentTemplate of 7 is held at 3.
    ComboTemplate->setCurrentIndex(
        std::clamp(AttributesAktual.ParentTemplate + 1, 0, ComboTemplate->count() - 1));
    // Remembers the list index, not the template number, for VorlageGewaehlt to return to when a
    // choice is refused.
    SaveParentId = ComboTemplate->currentIndex();

    // Three states come from two fields: without the maVisible mark the template decides,
    // otherwise Visible does.
    if (!a.Apply.Has(maVisible))
        RadioGemaessVorlage->setChecked(true);
    else if (a.Visible)
        RadioSichtbar->setChecked(true);
    else
        RadioUnsichtbar->setChecked(true);
    for (int m = 0; m < kMapApplyCount; ++m)
        if (FApply[size_t(m)])
            FApply[size_t(m)]->setChecked(a.Apply.Has(TMapApply(m)));

    // The reverse of the step in readBack: type 5 gives entry 2. Types 1 to 3 would fall to zero
    // or below and show as "Nichts", while types above 10 show the last entry.
    ComboPointType->setCurrentIndex(
        a.Point.PointType == 0 ? 0 : std::clamp(int(a.Point.PointType) - kPunktTypVersatz, 0, 7));
    SpinPointSize->setValue(a.Point.PointSize);
    SpinPenWidth->setValue(a.Point.PenWidth);
    SpinFontSize->setValue(a.Title.FontSize);
    SpinAngle->setValue(a.Title.Angle);
    SpinOffset->setValue(a.Title.TitOffset);
    for (TMapApply m : {maBrushColor, maPenColor, maFontColor, maBackColor})
        farbeZeigen(m);
    // The list shows a stand-in for a font this system lacks; the set keeps
    // its own name until the user picks another.
    FFontName = a.Title.FontName;
    if (!a.Title.FontName.isEmpty())
        ComboFont->setCurrentFont(QFont(a.Title.FontName));
    CheckBold->setChecked(hatStil(a, mfsBold));
    CheckItalic->setChecked(hatStil(a, mfsItalic));
    CheckUnderline->setChecked(hatStil(a, mfsUnderline));
    CheckStrikeOut->setChecked(hatStil(a, mfsStrikeOut));
    CheckHalo->setChecked(hatStil(a, mfsHalo));
    CheckOpaque->setChecked(hatStil(a, mfsOpaque));
    for (int i = 0; i < 9; ++i)
        RadioPlatzierung[size_t(i)]->setChecked(kPlatzierung[i] == a.Title.Alignment);
    EditOtherTitle->setText(a.Title.OtherTitle);

    // The first template is the root of all others: it sets everything.
    const bool wurzel = AttributesAktual.AktualTemplate == 0;
    for (QCheckBox *c : FApply)
        if (c) {
            if (wurzel)
                c->setChecked(true);
            // A disabled box keeps its tick, so readBack still includes these attributes for the
            // root template.
            c->setEnabled(!wurzel);
        }
    ComboTemplate->setEnabled(!wurzel);
    Block = false;
}

// Copies the controls into the draft, colours excepted. It can run any number of times, as it
// reads the controls without changing them.
void TMapAttributeDlg::readBack()
{
    TMapAttributesPrim &a = AttributesAktual.CreateSingle();
    AttributesAktual.ParentTemplate = ComboTemplate->currentIndex() - 1;
    if (AttributesAktual.AktualTemplate >= 0)
        AttributesAktual.Name = EditName->text();
    // When the template decides, only the mark is removed; Visible keeps its last value.
    if (RadioGemaessVorlage->isChecked()) {
        a.Apply.Exclude(maVisible);
    } else {
        a.Apply.Include(maVisible);
        a.Visible = RadioSichtbar->isChecked();
    }
    // maVisible has no box, so this loop skips it and the decision just made from the radio
    // buttons stands.
    for (int m = 0; m < kMapApplyCount; ++m)
        if (QCheckBox *c = FApply[size_t(m)]) {
            if (c->isChecked())
                a.Apply.Include(TMapApply(m));
            else
                a.Apply.Exclude(TMapApply(m));
        }
    const int pt = ComboPointType->currentIndex();
    a.Point.PointType = uint8_t(pt == 0 ? 0 : pt + kPunktTypVersatz);
    a.Point.PointSize = SpinPointSize->value();
    a.Point.PenWidth = SpinPenWidth->value();
    a.Title.FontSize = SpinFontSize->value();
    a.Title.Angle = SpinAngle->value();
    a.Title.TitOffset = SpinOffset->value();
    a.Title.FontName = FFontName;
    setzeStil(a, mfsBold, CheckBold->isChecked());
    setzeStil(a, mfsItalic, CheckItalic->isChecked());
    setzeStil(a, mfsUnderline, CheckUnderline->isChecked());
    setzeStil(a, mfsStrikeOut, CheckStrikeOut->isChecked());
    setzeStil(a, mfsHalo, CheckHalo->isChecked());
    setzeStil(a, mfsOpaque, CheckOpaque->isChecked());
    // If no button is checked, because the stored alignment is not in kPlatzierung, the old value
    // stays.
    for (int i = 0; i < 9; ++i)
        if (RadioPlatzierung[size_t(i)]->isChecked())
            a.Title.Alignment = kPlatzierung[i];
    a.Title.OtherTitle = EditOtherTitle->text();
}

// Climbs from Editor through its parents to the first one with an apply box as a direct child and
// ticks that box. Null means the change belongs to no box, or the box was already dealt with.
void TMapAttributeDlg::editorGeaendert(QWidget *Editor)
{
    if (Block || !Running)
        return;
    // The apply box beside the editor, in the editor's own panel.
    if (Editor)
        for (QWidget *p = Editor->parentWidget(); p; p = p->parentWidget()) {
            bool gefunden = false;
            // Searching direct children only keeps a tick within one row. In the rows of the font
            // styles the editor is a check box as well; the name prefix keeps it apart.
            for (QCheckBox *c : p->findChildren<QCheckBox *>(QString(), Qt::FindDirectChildrenOnly))
                if (c->objectName().startsWith(QLatin1String("CheckBoxApply")) && c != Editor) {
                    c->setChecked(true);
                    gefunden = true;
                }
            if (gefunden)
                break;
        }
    // Comes after the tick, so the draft receives the override mark together with the new value.
    readBack();
    automatisch();
}

// Eintrag is a list index, so Eintrag - 1 is the template, and -1 stands for none. When a template
// is edited, TemplateValid can refuse the choice; a map element has no such limit.
void TMapAttributeDlg::VorlageGewaehlt(int Eintrag)
{
    if (Block)
        return;
    if (AttributesAktual.AktualTemplate >= 0
        && !MapAttributesList.TemplateValid(AttributesAktual.AktualTemplate, Eintrag - 1)) {
        MeldungFehler(QStringLiteral("Vorlage ist von aktueller Vorlage abhängig oder identisch."));
        Block = true;
        // The list already shows the refused entry when this runs, so it has to be set back.
        ComboTemplate->setCurrentIndex(SaveParentId);
        Block = false;
        return;
    }
    Block = true;
    // Changes nothing after a choice in the list, but brings the list in step when the method is
    // called directly.
    ComboTemplate->setCurrentIndex(Eintrag);
    Block = false;
    SaveParentId = Eintrag;
    editorGeaendert(nullptr);
}

void TMapAttributeDlg::automatisch()
{
    if (CheckAutomatisch->isChecked())
        Uebernehmen();
}

void TMapAttributeDlg::Uebernehmen()
{
    readBack();
    AttributesWork.Assign(AttributesAktual);
    // Calling an empty std::function throws, hence the test.
    if (FOnChange)
        FOnChange();
}

void TMapAttributeDlg::Abbrechen() { reject(); }

void TMapAttributeDlg::reject()
{
    // Also Escape and the window's close button undo what was applied.
    AttributesWork.Assign(AttributesOriginal);
    // Runs after the set is restored, so the callback sees the old attributes again.
    if (FOnChange)
        FOnChange();
    QDialog::reject();
}
