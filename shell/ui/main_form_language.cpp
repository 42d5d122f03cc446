// The main-window logic's interface language, program fonts and help list:
// the language-dependent program-wide values, their renewal in every window
// after the user chose another language, the special fonts the loaded works
// need (registered with this application only, never with the system), and
// the list of works that carry a help module.
#include "shell/ui/main_form_logic.h"

#include "bibhandler/handler/bib_handler.h"
#include "bibhandler/ui/moving_text_display.h"
#include "core/language.h"
#include "core/message_dialogs.h"
#include "core/program_state.h"
#include "core/step_log.h"
#include "core/vocabulary/last_error.h"
#include "core/ui/program_helpers_ui.h"
#include "core/ui/program_icon.h"
#include "shell/availability.h"
#include "shell/ui/base_forms.h"
#include "shell/ui/main_form_internal.h"
#include "shell/ui/main_window.h"
#include "shell/ui/mdi_child.h"
#include "shell/ui/text_display_widget.h"
#include "textengine/format/module_archive.h"
#include "textengine/works/bible_work.h"
#include "core/write_errors.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMdiArea>
#include <QMenu>

using main_form::appendName;
using main_form::folder;
using main_form::settings;
using main_form::settingsFile;
using main_form::widgetOf;

namespace {

constexpr int32_t kFehlerSchrift = 80;

struct TFontZeile {
    int Flag;
    const char *Stamm;
    const char *Familie; // nullptr: never skipped for an installed family
    bool AusArchiv;
};

const TFontZeile kFontTabelle[] = {
    {tisFontVeskSp1, "Vesk-Sp1", "Vesk-Sp1", false},
    {tisFontSILGreek, "SILGR", "SIL Galatia", false},
    {tisFontSILHebr, "SILEZRA_", "SIL Ezra", false},
    {tisFontSILGreekT, "SILGTR", "SIL Greek Trans", false},
    {tisFontSILHebrT, "SILHT___", "SIL Heb Trans", false},
    {39, "TransT", "TranscriptTimes", false},
    {39, "TransTi", "TranscriptTimes", false},
    {39, "SILGER", "SIL Galatia Extras", false},
    {tis2Griechisch, "qiv_grie", "QUORVIN Griechisch", false},
    {tis2Griechisch, "qiv_umsc", "QUORVIN Umschrift", false},
    {63, "Svetopis", "Sveto pismo", false},
    {63, "Svetb___", "Sveto pismo", false},
    {63, "Sveti___", "Sveto pismo", false},
    {tisHatLieder, "Capella", "capella", false},
    {tisFontFrakspec, "tmp1", nullptr, true},
    {76, "SBL_grk", "SBL Greek", false},
    {76, "Leipzig Fraktur Normal", "Leipzig Fraktur", false},
};

// The stems FontDeinstall takes away again.
const char *const kEntfernteStaemme[] = {"qiv_grie", "qiv_umsc", "Svetopis",
                                         "Svetb___", "Sveti___", "tmp1"};

constexpr char kFontArchiv[] = "Qiv_save.sfz";
// Needed to read the font archive of existing installation media; it
// protects nothing and is used for nothing the program writes.
constexpr char kFontArchivKennwort[] = "r2kp9vh71cXmb3n";
constexpr char kArchivEndung[] = ".$$$";

// The fonts registered from our own files, by stem.
QHash<QString, int> &registrierteFonts()
{
    static QHash<QString, int> ids;
    return ids;
}

// The archive font's file, taken from the font archive into the per-user
// font folder when it is not there yet; failures leave it missing.
void archivFontHolen(const QString &Stamm)
{
    const QString name = Stamm + QLatin1String(kArchivEndung);
    const QString ziel = appendName(folder(vt2FontWork), name);
    if (QFileInfo::exists(appendName(folder(vt2FontSrc), name)) || QFileInfo::exists(ziel))
        return;
    try {
        TTavroUnzipper zip;
        zip.SetFilename(appendName(folder(vt2FontSrc), QLatin1String(kFontArchiv)));
        zip.SetPassword(QLatin1String(kFontArchivKennwort));
        QByteArray daten;
        if (zip.Open() && zip.ExtractToStream(name, daten) && !daten.isEmpty())
            writeFileSettingError(ziel, daten);
        LoescheFehler();
    } catch (...) {
    }
}

} // namespace

void TMainForm::SetzeSprache()
{
    GlobalState.Oem.SymbolGruppe = TLang::HoleStringW(70010);
    GlobalState.Oem.SymbolName = TLang::HoleStringW(70011);
    GlobalState.Oem.PrgMittelName = TLang::HoleStringW(70015);
    GlobalState.Oem.PrgMinimiertName = TLang::HoleStringW(70014);
    if (GlobalState.Oem.PrgMinimiertName.isEmpty())
        GlobalState.Oem.PrgMinimiertName = GlobalState.Oem.PrgMittelName;
    QFont f = M->font();
    f.setFamily(SprachFontName());
    M->setFont(f);
    if (!GlobalState.Oem.PrgMinimiertName.isEmpty())
        QApplication::setApplicationDisplayName(GlobalState.Oem.PrgMinimiertName);
    SetDskName(settings() ? settings()->GetString(ksDskName) : QString());
    // Text 70003 gives the text display's navigation letters; a language
    // without it keeps the letters it has.
    TMoveTextAnzeige::SetzeNavigationsbuchstaben(TLang::HoleStringW(70003).left(4));
    SetzeProgrammIcon(GlobalState.GetDataVerz());
    SetzeCaptionVonVorlagenActions();
    FkUnbedingtUpdateSymbole(false);
    QList<QAction *> alle;
    for (TVeskAction *a : M->aclMain->Actions)
        alle << a;
    HervorhebungsAktionenBeschriften(alle);
    for (TVeskAction *a : M->aclMain->Actions)
        a->HoleDatenVonParentAction();
    // A language component that cannot be copied leaves its folders as they
    // are; no error of that step stays pending for the next request.
    const bool fehlerVorher = HoleFehler() != 0;
    SetzeSprachverzeichnisse();
    if (!fehlerVorher)
        LoescheFehler();
}

void TMainForm::SpracheGewechselt()
{
    if (IVeskIni *i = settingsFile(); i && !i->WriteDisabled()) {
        i->SetCurSubKey(QStringLiteral("Verschiedenes"));
        i->WriteString(QStringLiteral("Language"), TLowLang::Sprachkuerzel);
    }
    // The commands' own texts first, so that every copy takes the new ones.
    M->DM()->HoleActionsAusSprachmodulAlle();
    SetzeSprache();
    M->LoadText();
    SetDskName(settings() ? settings()->GetString(ksDskName) : QString());
    M->AppOnHint();
    MFD->Symbolsatz = 0;
    if (M->MdiArea) {
        const QList<QMdiSubWindow *> l = M->MdiArea->subWindowList();
        for (int i = l.size() - 1; i >= 0; --i) {
            IWidget *w = widgetOf(l.at(i));
            if (!w)
                continue;
            ParentDatenHolenAlle(w->GetWgActionhandler());
            LoadTextFuer(l.at(i), l.at(i)->property("HelpContext").toInt(), 0);
            if (auto *t = dynamic_cast<TWidgetTextanzeige *>(w))
                t->VorlagenTexteSetzen();
        }
    }
    FkUnbedingtUpdateSymbole(true);
    // The help window is made again in the new language when next asked for.
    if (GlobalHilfeFenster)
        delete GlobalHilfeFenster.data();
    M->update();
}

void TMainForm::FontInstall()
{
    if (GlobalVerfuegbar[vfgNoFont] || !GlobalBibHandler)
        return;
    const QStringList installiert = QFontDatabase::families();
    for (const TFontZeile &z : kFontTabelle) {
        const QString stamm = QLatin1String(z.Stamm);
        if (z.Flag >= 80 || !GlobalBibHandler->IstTisAny(z.Flag))
            continue;
        if (z.Familie && installiert.contains(QLatin1String(z.Familie), Qt::CaseInsensitive))
            continue;
        if (registrierteFonts().contains(stamm))
            continue;
        QString datei;
        if (z.AusArchiv) {
            archivFontHolen(stamm);
            datei = appendName(folder(vt2FontWork), stamm + QLatin1String(kArchivEndung));
            if (!QFileInfo::exists(datei))
                datei = appendName(folder(vt2FontSrc), stamm + QLatin1String(kArchivEndung));
        } else {
            datei = appendName(folder(vt2FontSrc), stamm + QStringLiteral(".ttf"));
            if (!QFileInfo::exists(datei))
                datei = appendName(folder(vt2FontWork), stamm + QStringLiteral(".ttf"));
        }
        GlobalFehlerText = datei;
        // Fonts are made known to this program only, never to the session.
        const int id = QFontDatabase::addApplicationFont(datei);
        if (id < 0)
            ZeigeFehlerNr(M, kFehlerSchrift, datei);
        else
            registrierteFonts().insert(stamm, id);
    }
}

void TMainForm::FontDeinstall()
{
    for (const char *s : kEntfernteStaemme) {
        const QString stamm = QLatin1String(s);
        if (auto it = registrierteFonts().find(stamm); it != registrierteFonts().end()) {
            QFontDatabase::removeApplicationFont(it.value());
            registrierteFonts().erase(it);
        }
    }
    if (!folder(vt2FontWork).isEmpty())
        QFile::remove(appendName(folder(vt2FontWork), QStringLiteral("tmp1") + kArchivEndung));
}

void TMainForm::HilfeZuTexten()
{
    TVeskAction *a = M->aclMain->Find(QStringLiteral("AcHTextausgaben"));
    if (!a)
        return;
    auto *liste = M->findChild<QMenu *>(QStringLiteral("dxBarListItemTextausgaben"));
    if (!liste) {
        liste = new QMenu(M);
        liste->setObjectName(QStringLiteral("dxBarListItemTextausgaben"));
        QObject::connect(liste, &QMenu::triggered, M, [this](QAction *eintrag) {
            const QString t = eintrag->text();
            FkExterneHilfeAufrufen(t.left(t.indexOf(QLatin1Char(':'))), QString());
        });
    }
    liste->clear();
    if (GlobalBibHandler)
        for (uint8_t u = 1; GlobalBibHandler->UebersDa(u); ++u) {
            IWerk *w = GlobalBibHandler->Get_Werk(u);
            if (!w)
                continue;
            if (!w->DateiExtSuchen(QStringLiteral("hlp")).isEmpty()
                || GlobalBibHandler->IstTis(u, tisHilfeStd)) {
                QAction *e = liste->addAction(w->HoleKompname() + QStringLiteral(": ")
                                              + GlobalBibHandler->HoleName(u));
                e->setIconVisibleInMenu(false);
            }
            if (u == 255)
                break;
        }
    a->setMenu(liste);
}
