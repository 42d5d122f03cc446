// The main-window logic's settings and works: saving the settings, loading
// and integrating the works, and the availability that follows them.
#include "shell/ui/main_form_logic.h"

#include "bibhandler/handler/bib_handler.h"
#include "bibhandler/notes/notes_life_cycle.h"
#include "bibhandler/ui/text_display_host.h"
#include "core/configuration_io.h"
#include "core/language.h"
#include "core/program_report.h"
#include "core/program_state.h"
#include "core/step_log.h"
#include "shell/availability.h"
#include "shell/startup.h"
#include "shell/ui/contents_widget.h"
#include "shell/ui/input_line_ui.h"
#include "shell/ui/integration_hook.h"
#include "shell/ui/main_form_internal.h"
#include "shell/ui/main_window.h"
#include "shell/ui/media_hook.h"
#include "shell/ui/online_hook.h"
#include "core/vocabulary/last_error.h"
#include "core/write_errors.h"

#include <QApplication>
#include <QDockWidget>
#include <QMenu>
#include <QToolButton>

using main_form::settings;
using main_form::settingsFile;

namespace {

// Raised for the time the works are being integrated; the text displays
// paint nothing meanwhile.
class ComponentIntegrationLock {
public:
    ComponentIntegrationLock() { ++GlobalKomponentenEinbindung; }
    ~ComponentIntegrationLock() { --GlobalKomponentenEinbindung; }
    ComponentIntegrationLock(const ComponentIntegrationLock &) = delete;
    ComponentIntegrationLock &operator=(const ComponentIntegrationLock &) = delete;
};

} // namespace

bool TMainForm::FkEinstellungenSpeichern()
{
    TKnfData *k = settings();
    IVeskIni *i = settingsFile();
    if (!k || !i)
        return true;
    if (GlobalLoginFuerSpeichernErneuern)
        GlobalLoginFuerSpeichernErneuern(*k);
    NebenfensterInhaltEigenschaftenHolen();
    StartSchritt(QStringLiteral("WriteToIni"));
    try {
        k->WriteToIni(*i);
    } catch (const std::exception &e) {
        LogText(QStringLiteral("#WriteToIni: ") + QString::fromUtf8(e.what()));
    }
    if (i->WriteDisabled()) {
        i->SetHasChanged(false);
        return true;
    }
    bool ok = true;
    try {
        i->EraseSection(QStringLiteral("Feldinhalte"));
        i->SetCurSubKey(QStringLiteral("Actions"));
        for (TVeskAction *a : M->DM()->aclMain->Actions)
            if (a->UseCounter > 0)
                i->WriteInteger(a->objectName(), a->UseCounter);
        // The contents structure as it stands, with its groups open or closed.
        if (auto *inhalt = dynamic_cast<IWidgetInhalt *>(MFD->NebenfensterInhalt)) {
            TKnfData::SetzeIniAbschnitt(*i, iaInhaltStruktur);
            i->WriteNumberedList(inhalt->GetLines());
        }
        EingabeHistorieSpeichern();
        StartSchritt(QStringLiteral("FlushFile"));
        i->FlushFile();
    } catch (const std::exception &e) {
        // The file on disk stays as it was; the error is shown by the caller.
        LogText(QStringLiteral("#FkEinstellungenSpeichern: ") + QString::fromUtf8(e.what()));
        // The message names the system's reason, as the folder gives it.
        setWriteError(feSchreibfehler, i->FileName());
        ok = false;
    }
    if (!SaveBars() && ok)
        LogText(QStringLiteral("#SaveBars: Layout nicht gespeichert"));
    return ok;
}

bool TMainForm::SaveBars() { return M->LayoutsSpeichern(); }

void TMainForm::FkInitBib(bool CheckeReihenfolge)
{
    const ComponentIntegrationLock sperre;
    StartSchritt(QStringLiteral("FkInitBib"));
    LoescheFehler();
    if (GlobalBibHandler) {
        // The notes are saved before the works they refer to go away.
        NotizenSpeichern(M);
        NotizenFreigeben(M);
    }
    MFD->Datenkomplett = true;
    DoneBibHandler();
    GlobalState.SprachKomponenten.clear();
    GlobalState.ASprachKomponenten.clear();

    TKnfData *k = settings();
    IVeskIni *i = settingsFile();
    if (k && i) {
        k->TextausgabenSlash();
        const QStringList zeilen = KomponentenzeilenAusIni(*i);
        WerkeLaden(zeilen, k->GetVz(), &k->KfgData.Reihenfolgen, CheckeReihenfolge);
        // A text component whose files are nowhere leaves the data incomplete;
        // program and language components ("X...") do not count.
        if (GlobalKomponenteFehltUeberall)
            for (const TBibDesc *d : TextkomponentenAusKomponentenliste(zeilen))
                if (!d->Kompname.startsWith(u'X', Qt::CaseInsensitive)
                    && GlobalKomponenteFehltUeberall(d->Kompname))
                    MFD->Datenkomplett = false;
    }
    ::SetzeFree();
    if (HoleFehler() == 8)
        LoescheFehler();
    if (GlobalBibHandler)
        NotizenLaden(M);
    MFD->InitBibFirstDone = true;
    FontDeinstall();
    FontInstall();
    HilfeZuTexten();
    SprachkomponenteErmitteln();
    FkSetVfgInAbhaengigVonBibelUndErweitert();
    FkGeaendertTheme();
    HilfeZuTexten();
    UpdateSymbolleisten();
    NebenfensterInhaltUndTaAuswahlSetzen();
    VorfuehrungenErmitteln();
}

void TMainForm::FkSetVfgInAbhaengigVonBibelUndErweitert()
{
    QDockWidget *text = M->DockPanel(QStringLiteral("dxDockPanelText"));
    // The works with help, as HilfeZuTexten listed them.
    const auto *hilfeListe = M->findChild<QMenu *>(QStringLiteral("dxBarListItemTextausgaben"));
    // Open counts, also behind another tab and before the main window shows.
    MFhMC->SetVfgInAbhaengigVonBibelUndErweitert(hilfeListe ? int(hilfeListe->actions().size()) : 0,
                                                 PanelSichtbar(text));
    SetzeVfgnVerlage();
    NebenfensterInhaltVerfuegbarSetzen();
}

void TMainForm::FkSetFunktionenVoll()
{
    FkSetVfgInAbhaengigVonBibelUndErweitert();
    OkKnopfZieleZeigen(*this, GlobalVerfuegbar[vfgZiel]);
    SetzeVfgnVerlage();
}

void TMainForm::SetzeVfgnVerlage() { ::SetzeVfgnVerlage(); }

void TMainForm::SetzeFree() { ::SetzeFree(); }

void TMainForm::SetTB() { ::SetTB(); }

void TMainForm::Einbindung(bool DialogZeigen, int Modus)
{
    StartSchritt(QStringLiteral("Einbindung"));
    (void)Modus;
    // The hourglass goes on every path.
    struct Sanduhr {
        Sanduhr() { QApplication::setOverrideCursor(Qt::WaitCursor); }
        ~Sanduhr() { QApplication::restoreOverrideCursor(); }
    } sanduhr;
    TNebenfensterVektor vorher{}, nachher{};
    VerfuegbarkeitenHolen(vorher);
    QCoreApplication::processEvents();
    NotizenSpeichern(M);
    if (GlobalEinbindungsDialog) {
        TEinbindungsAufruf aufruf;
        aufruf.Owner = M;
        aufruf.Modus = Modus;
        aufruf.Zeigen = DialogZeigen;
        aufruf.Trigger = &Trigger;
        aufruf.HierBibelnFree = [] { NotizenSpeichernUndFreigeben(); };
        aufruf.HierInitBibMitPruefenObAlleDatenDa = [this] {
            InitBibMitPruefenObAlleDatenDa(false, true);
        };
        GlobalEinbindungsDialog(aufruf);
    } else if (DialogZeigen) {
        // Without the integration dialog the run takes the component list as it is.
        NochNichtVerfuegbar(QStringLiteral("Der Dialog zur Einbindung von Textausgaben"));
    }
    FkInitBib(true);
    FkSetFunktionenVoll();
    if (MFD->Running)
        FkRepaint();
    // An update registered a program to run after exit: the program closes.
    if (!GlobalState.AppNachPrgEnde.isEmpty()) {
        if (TVeskAction *a = M->aclMain->Find(QStringLiteral("AcTExit")))
            a->Execute();
        return;
    }
    VerfuegbarkeitenHolen(nachher);
    UpdateSymbolleistenNachEinbindung(vorher, nachher);
    bool mehr = MFD->todoNebenfensterAnordnen;
    for (size_t i = 0; i < nachher.size(); ++i)
        mehr = mehr || (nachher[i] && !vorher[i]);
    if (!mehr)
        return;
    if (DialogZeigen && FrageJaNeinNr(M, 3000044) != mrYes)
        return;
    if (M->isVisible()) {
        if (TVeskAction *a = M->aclMain->Find(QStringLiteral("AcFNebenfensterAnordnen")))
            a->Execute();
    } else {
        // Arranged once the main window shows (AfterInit).
        MFD->todoNebenfensterAnordnen = true;
    }
}

void TMainForm::FkEinbindung()
{
    GlobalAnzeigeBereit = false;
    try {
        Einbindung(true, 0);
        FkUnbedingtUpdateSymbole(false);
        SpracheGewechselt();
        NebenfensterInhaltUndTaAuswahlSetzen();
    } catch (...) {
        GlobalAnzeigeBereit = true;
        throw;
    }
    GlobalAnzeigeBereit = true;
}
