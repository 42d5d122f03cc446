/*
 * Implements settings pages for map templates, map display, miscellaneous options and test
 * options, together with the factory that creates a page for a tree node type. A page copies the
 * configuration into its controls in SetzeDaten, reports user edits through Change, and writes the
 * controls back in Uebernehmen; both steps do nothing to the settings values when KfgProgramm
 * yields no configuration. The map template page differs in that it edits a working list of its
 * own and keeps a second list of built-in templates to reset from. The test page shows most of its
 * controls only while the entered code matches the one from BetaZugangscode.
 */
#include "settings/ui/settings_pages_misc_frames.h"

#include "core/configuration_io.h"
#include "core/di_container.h"
#include "core/int_parse.h"
#include "core/string_routines.h"
#include "core/tips.h"
#include "core/ui/file_dialog.h"
#include "maps/front/map_attributes.h"
#include "maps/ui/map_attribute_dialog.h"
#include "settings/ui/settings_pages_misc_helpers.h"
#include "shell/availability.h"
#include "shell/ui/main_form_logic.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Rows 0 to 9 of the template list count as fixed: they can be reset but not deleted. Row 10 is
// the first that can be deleted. KnoepfeAnpassen and LoeschenClick both rely on this border.
constexpr int kKarteVorlagenFest = 10;
// Applies when the configuration has no ini at hand and also when the ini lacks the entry.
constexpr int32_t kBetaZugangscodeVorgabe = 718065;

// The parent owns the box, but it is not put into a layout here; the caller has to place it.
QCheckBox *sonstCheckBox(QWidget *Eltern, const char *Name, const QString &Text)
{
    auto *c = new QCheckBox(Text, Eltern);
    c->setObjectName(QString::fromLatin1(Name));
    return c;
}

QPushButton *sonstKnopf(QWidget *Eltern, const char *Name, const char *Text)
{
    // Captions are decoded as UTF-8 because they contain umlauts; object names are plain ASCII,
    // for which Latin-1 is enough.
    auto *b = new QPushButton(QString::fromUtf8(Text), Eltern);
    b->setObjectName(QString::fromLatin1(Name));
    return b;
}

QVBoxLayout *sonstSeitenLayout(QWidget *Seite)
{
    auto *l = new QVBoxLayout(Seite);
    l->setContentsMargins(4, 4, 4, 4);
    return l;
}

} // namespace

// Reads the code afresh on each call, so a changed ini entry takes effect at the next comparison
// without reloading the page.
int32_t BetaZugangscode(const TKnfLowData *Kfg)
{
    // The cast gives null both for a null pointer and for a configuration that is not a TKnfData,
    // so the one test below covers both.
    const auto *k = dynamic_cast<const TKnfData *>(Kfg);
    if (!k || !k->KfgIni())
        return kBetaZugangscodeVorgabe;
    IVeskIni &ini = *k->KfgIni();
    // The current subkey is state of the shared ini object. It is remembered and put back, or
    // later reads by other users of the same ini would land in the wrong section.
    const QString vorher = ini.CurSubKey();
    ini.SetCurSubKey(QStringLiteral("Neu"));
    const int32_t code = ini.ReadInteger(QStringLiteral("Zugangscode"), kBetaZugangscodeVorgabe);
    ini.SetCurSubKey(vorher);
    return code;
}

// --- "Kartenvorlagen" -------------------------------------------------------------

TFrameKfgKarteVorlagen::TFrameKfgKarteVorlagen(QWidget *Owner)
    : TFrameKfgBasis(Owner), AttributesTemplates(std::make_unique<TMapAttributesList>()),
      AttributesTemplatesDefault(std::make_unique<TMapAttributesList>())
{
    setObjectName(QStringLiteral("FrameKfgKarteVorlagen"));
    auto *l = sonstSeitenLayout(this);
    l->addWidget(KfgErklaerungLabel(
        this, 0,
        QStringLiteral("In diesem Fenster können Sie Formatvorlagen für das Aussehen von "
                       "Karten-Elementen anlegen und bearbeiten.")));
    ListBoxVorlagen = new QListWidget(this);
    ListBoxVorlagen->setObjectName(QStringLiteral("ListBoxVorlagen"));
    l->addWidget(ListBoxVorlagen, 1);
    auto *knoepfe = new QHBoxLayout;
    ButtonHinzufuegen = sonstKnopf(this, "ButtonHinzufuegen", "Hi&nzufügen");
    ButtonBearbeiten = sonstKnopf(this, "ButtonBearbeiten", "&Bearbeiten");
    ButtonLoeschen = sonstKnopf(this, "ButtonLoeschen", "&Löschen");
    ButtonStandard = sonstKnopf(this, "ButtonStandard", "&Standard");
    for (QPushButton *b : {ButtonHinzufuegen, ButtonBearbeiten, ButtonLoeschen, ButtonStandard})
        knoepfe->addWidget(b);
    l->addLayout(knoepfe);
    connect(ButtonHinzufuegen, &QPushButton::clicked, this, [this] { HinzufuegenClick(); });
    connect(ButtonBearbeiten, &QPushButton::clicked, this, [this] { BearbeitenClick(); });
    connect(ButtonLoeschen, &QPushButton::clicked, this, [this] { LoeschenClick(); });
    connect(ButtonStandard, &QPushButton::clicked, this, [this] { StandardClick(); });
    // A double click takes the same path as the edit button, including its range check.
    connect(ListBoxVorlagen, &QListWidget::itemDoubleClicked, this, [this] { BearbeitenClick(); });
    // Which of the two buttons, delete or reset, is shown depends on the selected row, so each
    // change of row has to update them.
    connect(ListBoxVorlagen, &QListWidget::currentRowChanged, this, [this] { KnoepfeAnpassen(); });
    // The list is still empty and the current row is -1, which counts as not deletable: the delete
    // button starts hidden.
    KnoepfeAnpassen();
}

// Defined here, where the map attribute header is included, because destroying a unique_ptr needs
// the complete type of TMapAttributesList.
TFrameKfgKarteVorlagen::~TFrameKfgKarteVorlagen() = default;

// Fills both lists and then the list box. The editing methods work on AttributesTemplates only, so
// the configuration keeps its old templates until Uebernehmen.
void TFrameKfgKarteVorlagen::SetzeDaten(TKfgFrameData Daten)
{
    TFrameKfgBasis::SetzeDaten(Daten);
    // Emptied first, since the page can be given data more than once and the Add call below would
    // otherwise meet the entries of the previous load. Without a configuration the working list
    // stays empty.
    AttributesTemplates->Clear();
    if (const TKnfLowData *k = KfgProgramm(Daten))
        AttributesTemplates->AddFromStrings(k->KfgData.KarteVorlagen);
    AttributesTemplatesDefault->Clear();
    AttributesTemplatesDefault->AddFromStrings(MapBuiltInTemplateLines());
    ListeAufbauen();
}

void TFrameKfgKarteVorlagen::Uebernehmen(TKfgFrameData Daten)
{
    if (TKnfLowData *k = KfgProgramm(Daten))
        AttributesTemplates->SaveToStrings(k->KfgData.KarteVorlagen);
}

// Rebuilds the list box from the working list while keeping the selected row where possible.
// Called after each change to the list, so that row i of the box and entry i of
// AttributesTemplates stay the same template.
void TFrameKfgKarteVorlagen::ListeAufbauen()
{
    // Has to be read before clear, which resets the current row to -1.
    int i = ListBoxVorlagen->currentRow();
    QStringList namen;
    AttributesTemplates->NamesToStrings(namen, true);
    // Clearing and refilling would emit currentRowChanged for passing states. As the blocker also
    // silences the final setCurrentRow, KnoepfeAnpassen is called by hand at the end.
    const QSignalBlocker still(ListBoxVorlagen);
    ListBoxVorlagen->clear();
    ListBoxVorlagen->addItems(namen);
    // An empty list gets no selection; otherwise the old row is forced into range. Row 11 of
    // twelve entries becomes row 10 once eleven are left, and -1, no selection, becomes row 0.
    if (namen.isEmpty())
        i = -1;
    else
        i = std::clamp(i, 0, int(namen.size()) - 1);
    ListBoxVorlagen->setCurrentRow(i);
    KnoepfeAnpassen();
}

void TFrameKfgKarteVorlagen::KnoepfeAnpassen()
{
    // Row 9 gives false and shows the reset button, row 10 gives true and shows the delete button.
    // With no selection the row is -1, so the reset button shows, and StandardClick rejects that
    // row itself.
    const bool eigene = ListBoxVorlagen->currentRow() >= kKarteVorlagenFest;
    ButtonLoeschen->setVisible(eigene);
    ButtonStandard->setVisible(!eigene);
}

void TFrameKfgKarteVorlagen::HinzufuegenClick()
{
    auto neu = std::make_unique<TMapAttributes>();
    neu->Name = QStringLiteral("Neue Vorlage");
    neu->LayerID = kMapTemplateIdBase + AttributesTemplates->Count();
    AttributesTemplates->Add(std::move(neu));
    ListeAufbauen();
    // The new entry is the last one, while ListeAufbauen has kept the former selection, so the row
    // is moved here.
    ListBoxVorlagen->setCurrentRow(AttributesTemplates->Count() - 1);
}

void TFrameKfgKarteVorlagen::BearbeitenClick()
{
    const int i = ListBoxVorlagen->currentRow();
    // A double click or button press can arrive with no valid selection; Get must not be reached
    // with -1.
    if (i < 0 || i >= AttributesTemplates->Count())
        return;
    TMapAttributes *t = AttributesTemplates->Get(i);
    t->AktualTemplate = i;
    // The dialog works directly on the entry in the working list and can report changes through
    // the callback while it is open. When it returns false, neither the list box is rebuilt nor a
    // final change reported.
    if (!TMapAttributeDlg::Execute(this, *t, *AttributesTemplates, [this] { Change(this); }))
        return;
    // The name may have been edited, and the list box holds only copies of the names.
    ListeAufbauen();
    ListBoxVorlagen->setCurrentRow(i);
    Change(ButtonBearbeiten);
}

void TFrameKfgKarteVorlagen::LoeschenClick()
{
    const int i = ListBoxVorlagen->currentRow();
    // Checks the fixed rows again instead of relying on the hidden button, so the first ten
    // templates survive however this method is called.
    if (i < kKarteVorlagenFest || i >= AttributesTemplates->Count())
        return;
    AttributesTemplates->Remove(AttributesTemplates->Get(i));
    ListeAufbauen();
    // Selects the entry above the deleted one. Deleting row 10 selects row 9, which is a fixed
    // template, so the delete button gives way to the reset button. As i is at least 10 here, the
    // row cannot become negative.
    ListBoxVorlagen->setCurrentRow(i - 1);
    Change(ButtonLoeschen);
}

void TFrameKfgKarteVorlagen::StandardClick()
{
    const int i = ListBoxVorlagen->currentRow();
    // The row must exist in both lists: a template beyond the end of the built-in list has no
    // default to return to.
    if (i < 0 || i >= AttributesTemplates->Count() || i >= AttributesTemplatesDefault->Count())
        return;
    // Overwrites the entry in place, so its position in the list and the rows of the others stay
    // as they are.
    AttributesTemplates->Get(i)->Assign(*AttributesTemplatesDefault->Get(i));
    ListeAufbauen();
    Change(ButtonStandard);
}

// --- "Karteneinstellungen" --------------------------------------------------------

TFrameKfgKarteSonstiges::TFrameKfgKarteSonstiges(QWidget *Owner) : TFrameKfgBasis(Owner)
{
    setObjectName(QStringLiteral("FrameKfgKarteSonstiges"));
    auto *l = sonstSeitenLayout(this);
    l->addWidget(KfgErklaerungLabel(this, 120013210,
                                    QStringLiteral("Einstellungen für die Anzeige von Karten.")));
    CheckBoxRaster = sonstCheckBox(this, "CheckBoxRaster",
                                   QStringLiteral("&Längen-/Breitengrade als Gitter anzeigen"));
    CheckBoxRasterBeschriftung = sonstCheckBox(this, "CheckBoxRasterBeschriftung",
                                               QStringLiteral("Werte anzeigen"));
    l->addWidget(CheckBoxRaster);
    l->addWidget(CheckBoxRasterBeschriftung);
    l->addWidget(
        new QLabel(QStringLiteral("Breite der Grafik beim Kopieren, Export und Druck"), this));
    auto *zeile = new QHBoxLayout;
    EditExportBreite = new QLineEdit(this);
    EditExportBreite->setObjectName(QStringLiteral("EditExportBreite"));
    zeile->addWidget(EditExportBreite);
    zeile->addWidget(new QLabel(QStringLiteral("Pixel"), this));
    zeile->addStretch();
    l->addLayout(zeile);
    l->addStretch();
    // clicked is emitted for user actions but not for setChecked, so loading the page does not
    // report a change. The dependent box is updated before the change is reported.
    for (QCheckBox *c : {CheckBoxRaster, CheckBoxRasterBeschriftung})
        connect(c, &QCheckBox::clicked, this, [this, c] {
            EnabledUndVisible();
            Change(c);
        });
    connect(EditExportBreite, &QLineEdit::textEdited, this, [this] { Change(EditExportBreite); });
    KontextmenuesUnterdruecken();
}

void TFrameKfgKarteSonstiges::EnabledUndVisible()
{
    // Only the enabled state follows the grid box. The check mark of the label box is kept, and
    // Uebernehmen stores it even while the box is disabled.
    CheckBoxRasterBeschriftung->setEnabled(CheckBoxRaster->isChecked());
}

void TFrameKfgKarteSonstiges::SetzeDaten(TKfgFrameData Daten)
{
    TFrameKfgBasis::SetzeDaten(Daten);
    if (const TKnfLowData *k = KfgProgramm(Daten)) {
        CheckBoxRaster->setChecked(k->GetBool(kbKarteRaster));
        CheckBoxRasterBeschriftung->setChecked(k->GetBool(kbKarteRasterBeschriftung));
        EditExportBreite->setText(QString::number(k->GetInt(kiKarteExportBreite)));
    }
    // setChecked does not emit clicked, so the dependent box has to be brought into line
    // explicitly after loading.
    EnabledUndVisible();
}

void TFrameKfgKarteSonstiges::Uebernehmen(TKfgFrameData Daten)
{
    TKnfLowData *k = KfgProgramm(Daten);
    if (!k)
        return;
    k->SetBool(kbKarteRaster, CheckBoxRaster->isChecked());
    k->SetBool(kbKarteRasterBeschriftung, CheckBoxRasterBeschriftung->isChecked());
    // The width field has no validator and accepts free text; the conversion to a number happens
    // only here, not while typing.
    k->SetInt(kiKarteExportBreite, StrToIntTrim(EditExportBreite->text()));
}

// --- "Sonstiges" ------------------------------------------------------------------

TFrameKfgSonstiges::TFrameKfgSonstiges(QWidget *Owner) : TFrameKfgBasis(Owner)
{
    setObjectName(QStringLiteral("FrameKfgSonstiges"));
    auto *l = sonstSeitenLayout(this);
    l->addWidget(KfgErklaerungLabel(this, 120010510,
                                    QStringLiteral("Weitere Einstellungen des Programms.")));
    PanelNotiz = new QWidget(this);
    PanelNotiz->setObjectName(QStringLiteral("PanelNotiz"));
    auto *pn = new QHBoxLayout(PanelNotiz);
    pn->setContentsMargins(0, 0, 0, 0);
    EditNotizZeichen = new QLineEdit(PanelNotiz);
    EditNotizZeichen->setObjectName(QStringLiteral("EditNotizZeichen"));
    auto *ln = new QLabel(QStringLiteral("Zeichen für &Notiz"), PanelNotiz);
    ln->setBuddy(EditNotizZeichen);
    pn->addWidget(ln);
    pn->addWidget(EditNotizZeichen);
    l->addWidget(PanelNotiz);

    auto *maus = new QWidget(this);
    auto *pm = new QHBoxLayout(maus);
    pm->setContentsMargins(0, 0, 0, 0);
    SpinEditMausrad = new QSpinBox(maus);
    SpinEditMausrad->setObjectName(QStringLiteral("SpinEditMausrad"));
    // The box forces values into this range: a stored 0 would be shown as 1 and written back as 1
    // by the next Uebernehmen. It is set before the signal is connected, so the resulting change
    // of value goes unreported.
    SpinEditMausrad->setRange(1, 9);
    pm->addWidget(new QLabel(QStringLiteral("Mausrad: Textanzeige um"), maus));
    pm->addWidget(SpinEditMausrad);
    pm->addWidget(new QLabel(QStringLiteral("Zeile(n) rollen"), maus));
    pm->addStretch();
    l->addWidget(maus);

    PanelTextv = new QWidget(this);
    PanelTextv->setObjectName(QStringLiteral("PanelTextv"));
    auto *pt = new QGridLayout(PanelTextv);
    pt->setContentsMargins(0, 0, 0, 0);
    EditTextvName = new QLineEdit(PanelTextv);
    EditTextvName->setObjectName(QStringLiteral("EditTextvName"));
    auto *lt = new QLabel(QStringLiteral("Programmdatei für externe &Textverarbeitung"),
                          PanelTextv);
    lt->setBuddy(EditTextvName);
    ButtonTextvName = new QToolButton(PanelTextv);
    ButtonTextvName->setObjectName(QStringLiteral("ButtonTextvName"));
    ButtonTextvName->setText(QStringLiteral("..."));
    pt->addWidget(lt, 0, 0, 1, 2);
    pt->addWidget(EditTextvName, 1, 0);
    pt->addWidget(ButtonTextvName, 1, 1);
    l->addWidget(PanelTextv);
    l->addStretch();

    connect(EditNotizZeichen, &QLineEdit::textEdited, this, [this] { Change(EditNotizZeichen); });
    connect(EditTextvName, &QLineEdit::textEdited, this, [this] { Change(EditTextvName); });
    // Unlike textEdited, valueChanged is also emitted when code sets the value, which is why
    // SetzeDaten blocks the spin box's signals.
    connect(SpinEditMausrad, &QSpinBox::valueChanged, this, [this] { Change(SpinEditMausrad); });
    connect(ButtonTextvName, &QToolButton::clicked, this, [this] { TextvNameClick(); });
    KontextmenuesUnterdruecken();
}

// Hides whole panels for features that are not available. Their fields are still loaded and
// stored, so the hidden settings pass through Uebernehmen with the text they were loaded with.
void TFrameKfgSonstiges::EnabledUndVisible()
{
    PanelNotiz->setVisible(GlobalVerfuegbar[vfgNotizen]);
    PanelTextv->setVisible(GlobalVerfuegbar[vfgExtTextv]);
}

void TFrameKfgSonstiges::SetzeDaten(TKfgFrameData Daten)
{
    TFrameKfgBasis::SetzeDaten(Daten);
    if (const TKnfLowData *k = KfgProgramm(Daten)) {
        EditNotizZeichen->setText(k->GetString(ksNotizZeichen));
        // Keeps loading from being reported as a user change. The blocker lasts to the end of the
        // block but affects the spin box only; the line edits need none, as setText does not emit
        // textEdited.
        const QSignalBlocker still(SpinEditMausrad);
        SpinEditMausrad->setValue(k->GetInt(kiMausradAnzeige));
        EditTextvName->setText(k->GetString(ksTextvName));
    }
    EnabledUndVisible();
}

void TFrameKfgSonstiges::Uebernehmen(TKfgFrameData Daten)
{
    TKnfLowData *k = KfgProgramm(Daten);
    if (!k)
        return;
    k->SetString(ksNotizZeichen, EditNotizZeichen->text());
    k->SetInt(kiMausradAnzeige, SpinEditMausrad->value());
    k->SetString(ksTextvName, EditTextvName->text());
}

// Lets the user pick the program file. An empty result leaves the field as it was and reports
// nothing.
void TFrameKfgSonstiges::TextvNameClick()
{
    QString datei;
    // Programs are looked for from the top of the file system.
    DateiDialog(3, QStringLiteral("/"), QString(), datei, nullptr, this);
    if (datei.isEmpty())
        return;
    EditTextvName->setText(datei);
    // setText does not emit textEdited, so the handler of the line edit stays silent and the
    // change has to be reported here.
    Change(ButtonTextvName);
}

// --- "Test" -----------------------------------------------------------------------

TFrameKfgNeu::TFrameKfgNeu(QWidget *Owner) : TFrameKfgBasis(Owner)
{
    setObjectName(QStringLiteral("FrameKfgNeu"));
    auto *l = sonstSeitenLayout(this);
    auto *zeile = new QHBoxLayout;
    EditCode = new QLineEdit(this);
    EditCode->setObjectName(QStringLiteral("EditCode"));
    auto *lc = new QLabel(QStringLiteral("Code"), this);
    lc->setBuddy(EditCode);
    zeile->addWidget(lc);
    zeile->addWidget(EditCode);
    l->addLayout(zeile);
    CheckBoxTestserver = sonstCheckBox(this, "CheckBoxTestserver",
                                       QStringLiteral("Testserver für KPV-WebShop benutzen"));
    CheckBoxIgnoreOlder = sonstCheckBox(this, "CheckBoxIgnoreOlder",
                                        QStringLiteral("Ältere Programm-Updates laden"));
    LabelUpdateReihe = new QLabel(QStringLiteral("Welche Update-Reihe laden"), this);
    ComboBoxUpdateReihe = new QComboBox(this);
    ComboBoxUpdateReihe->setObjectName(QStringLiteral("ComboBoxUpdateReihe"));
    // The index of the chosen entry is stored as the setting, so the order matters: 0, 1 and 2
    // stand for these three in turn. Reordering them would give stored values another meaning.
    ComboBoxUpdateReihe->addItems({QStringLiteral("Offiziell"),
                                   QStringLiteral("Offiziell - Testversion"),
                                   QStringLiteral("Betaversion - Weiterentwicklung")});
    LabelUpdateReihe->setBuddy(ComboBoxUpdateReihe);
    CheckBoxNew = sonstCheckBox(this, "CheckBoxNew",
                                QStringLiteral("Neue Funktionen freischalten"));
    CheckBoxLogging = sonstCheckBox(this, "CheckBoxLogging", QStringLiteral("Logging"));
    ComboBoxTipps = new QComboBox(this);
    ComboBoxTipps->setObjectName(QStringLiteral("ComboBoxTipps"));
    ButtonAufrufen = sonstKnopf(this, "ButtonAufrufen", "Aufrufen");
    ButtonHilfeNeu = sonstKnopf(this, "ButtonHilfeNeu", "Hilfe neu erzeugen");
    for (QWidget *w :
         std::initializer_list<QWidget *>{CheckBoxTestserver, CheckBoxIgnoreOlder, LabelUpdateReihe,
                                          ComboBoxUpdateReihe, CheckBoxNew, CheckBoxLogging})
        l->addWidget(w);
    auto *tipps = new QHBoxLayout;
    tipps->addWidget(ComboBoxTipps, 1);
    tipps->addWidget(ButtonAufrufen);
    l->addLayout(tipps);
    l->addWidget(ButtonHilfeNeu);
    l->addStretch();
    // textChanged also fires when SetzeDaten sets the text, so the visibility follows both typing
    // and loading. Change hangs on textEdited instead, which only the user triggers.
    connect(EditCode, &QLineEdit::textChanged, this, [this] { EnabledUndVisible(); });
    connect(EditCode, &QLineEdit::textEdited, this, [this] { Change(EditCode); });
    for (QCheckBox *c : {CheckBoxTestserver, CheckBoxIgnoreOlder, CheckBoxNew, CheckBoxLogging})
        connect(c, &QCheckBox::clicked, this, [this, c] { Change(c); });
    // activated reports only a choice made by the user; currentIndexChanged would also fire while
    // the page is loading.
    connect(ComboBoxUpdateReihe, &QComboBox::activated, this,
            [this] { Change(ComboBoxUpdateReihe); });
    connect(ButtonHilfeNeu, &QPushButton::clicked, this, [this] { HilfeNeuClick(); });
    connect(ButtonAufrufen, &QPushButton::clicked, this, [this] { AufrufenClick(); });
    KontextmenuesUnterdruecken();
}

int32_t TFrameKfgNeu::Code() const
{
    // Text that is no integer, the empty field included, gives -1. Uebernehmen stores that -1 as
    // well, so it appears in the field at the next load.
    return parseDelphiInt(QStringView(EditCode->text())).value_or(-1);
}

void TFrameKfgNeu::EnabledUndVisible()
{
    // Runs at each change of the code field, so the controls appear as soon as the last matching
    // digit is typed and vanish with the next key. The code field and the button for the help are
    // not in the list and stay visible.
    const bool offen = Code() == BetaZugangscode(KfgProgramm(XKfgFrameData));
    for (QWidget *w : std::initializer_list<QWidget *>{
             CheckBoxTestserver, CheckBoxIgnoreOlder, LabelUpdateReihe, ComboBoxUpdateReihe,
             CheckBoxNew, CheckBoxLogging, ComboBoxTipps, ButtonAufrufen})
        w->setVisible(offen);
}

void TFrameKfgNeu::SetzeDaten(TKfgFrameData Daten)
{
    TFrameKfgBasis::SetzeDaten(Daten);
    if (GlobalVerfuegbar[vfgIntern] && ComboBoxUpdateReihe->count() < 3)
        ComboBoxUpdateReihe->addItem(QStringLiteral("Entwicklung"));
    if (const TKnfLowData *k = KfgProgramm(Daten)) {
        // This may already run EnabledUndVisible through textChanged, but not if the text stays
        // the same; the call at the end of the method covers that case and a missing
        // configuration.
        EditCode->setText(QString::number(k->GetInt(kiNew)));
        CheckBoxTestserver->setChecked(k->GetBool(kbOnlineKpvUseTestServer));
        CheckBoxIgnoreOlder->setChecked(k->GetBool(kbBetaIgnoreOlder));
        ComboBoxUpdateReihe->setCurrentIndex(k->GetInt(kiBetaLoadBetaUpdate));
        CheckBoxNew->setChecked(k->GetBool(kbBetaNew));
        CheckBoxLogging->setChecked(k->GetBool(kbBetaLog));
    }
    // The tip list is rebuilt at each load; without clearing, its entries would double.
    ComboBoxTipps->clear();
    // Entries are added in the order of the type values, starting at 0, so that an entry's index
    // is its TDidYouKnowType. AufrufenClick casts the index back and depends on this.
    for (int t = 0; t <= kDidYouKnowTypeAnzahl; ++t)
        ComboBoxTipps->addItem(DidYouKnowTypName(TDidYouKnowType(t)));
    ComboBoxTipps->setCurrentIndex(0);
    EnabledUndVisible();
}

void TFrameKfgNeu::Uebernehmen(TKfgFrameData Daten)
{
    TKnfLowData *k = KfgProgramm(Daten);
    if (!k)
        return;
    // Stores what is entered whether or not it matches; the comparison governs only what is
    // visible. The hidden controls are written too, with the state they were loaded with.
    k->SetInt(kiNew, Code());
    k->SetBool(kbOnlineKpvUseTestServer, CheckBoxTestserver->isChecked());
    k->SetBool(kbBetaIgnoreOlder, CheckBoxIgnoreOlder->isChecked());
    k->SetInt(kiBetaLoadBetaUpdate, ComboBoxUpdateReihe->currentIndex());
    k->SetBool(kbBetaNew, CheckBoxNew->isChecked());
    k->SetBool(kbBetaLog, CheckBoxLogging->isChecked());
}

void TFrameKfgNeu::HilfeNeuClick()
{
    // At once, without Apply: the help is assembled again at its next use.
    if (TKnfLowData *k = KfgProgramm(XKfgFrameData))
        k->SetString(ksOnlineHilfeStatus, QString());
}

void TFrameKfgNeu::AufrufenClick()
{
    const std::shared_ptr<IDidYouKnowManager> m = GlobalDiContainer.Resolve<IDidYouKnowManager>();
    const auto *k = dynamic_cast<const TKnfData *>(KfgProgramm(XKfgFrameData));
    // The call needs the manager and the ini together. If either is absent, the user gets a notice
    // naming the chosen tip type instead of a click without effect.
    if (!m || !k || !k->KfgIni()) {
        NochNichtVerfuegbar(QStringLiteral("Die Tipps"), ComboBoxTipps->currentText());
        return;
    }
    // The manager comes from the global container and is shared, so it is pointed at this
    // configuration's ini before the call.
    m->SetIni(k->KfgIni());
    m->CallConditional(this, TDidYouKnowType(ComboBoxTipps->currentIndex()));
}

// --- the factory -------------------------------------------------------------------

TFrameKfgBasis *ErzeugeKfgSeiteSonstige(TNodeTyp Typ, QWidget *Owner)
{
    // Each call creates a new page with Owner as its parent, which then deletes it; nothing is
    // cached here.
    switch (Typ) {
    case ntNeu:
        return new TFrameKfgNeu(Owner);
    case ntKarteVorlagen:
        return new TFrameKfgKarteVorlagen(Owner);
    case ntKarteSonstiges:
        return new TFrameKfgKarteSonstiges(Owner);
    case ntDruckeinstellungen:
        return new TFrameKfgDruckeinstellungen(Owner);
    case ntVerzeichnisse:
        return new TFrameKfgVerzeichnisse(Owner);
    case ntVerzeichnisseText:
        return new TFrameKfgVerzText(Owner);
    case ntSonstiges:
        return new TFrameKfgSonstiges(Owner);
    case ntOnline:
        return new TFrameKfgOnline(Owner);
    default:
        // Node types not listed above have no page in this factory. The caller must test for null
        // before using the result.
        return nullptr;
    }
}
