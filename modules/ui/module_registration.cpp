/*
 * Fills the global pointers and function hooks for the protocol, the product handler, the
 * installer and the windows. The three services are created only while their pointer is empty, so
 * one that is already there is kept. The installer's medium and display and the hooks are assigned
 * anew on every call. The lambdas look the global objects up when they run, so a service exchanged
 * later is used without a new registration.
 */
#include "modules/ui/module_registration.h"

#include "modules/component_installer.h"
#include "modules/media.h"
#include "modules/product_handler.h"
#include "modules/protocol.h"
#include "modules/ui/component_selection_dialog.h"
#include "modules/ui/media_windows.h"
#include "modules/ui/protocol_window.h"
#include "modules/update_package.h"
#include "shell/ui/main_form_logic.h"
#include "shell/ui/media_hook.h"

void ModuleAnmelden()
{
    if (!GlobalProtokoll)
        GlobalProtokoll = std::make_shared<TProtokoll>();
    if (!GlobalProductHandler)
        GlobalProductHandler = std::make_shared<TProductHandler>();
    if (!GlobalInst)
        GlobalInst = std::make_unique<TInst>();
    // Needs the installer from the step above: GlobalInst is used here without a test.
    GlobalInst->Medium = std::make_shared<TInstMedium>();
    GlobalInst->Anzeige = std::make_shared<TInstFensterAnzeige>();
    GlobalInst->UeberfluessigeDateien = [](int32_t BibNr, const QString &Ordner) {
        QStringList l;
        if (GlobalProductHandler)
            GlobalProductHandler->HoleDateienZuLoeschen(Ordner, BibNr, l);
        return l;
    };
    GlobalDisketteVerlangen = DisketteVerlangen;
    EinbindungsAuswahl = EinbindungsAuswahlZeigen;
    // The report is shown before the main window reloads the works, so
    // nothing is left for it to show.
    GlobalUpdatePaketeEinspielen = [](const QStringList &Dateien) {
        QString bericht;
        UpdatePaketeEinspielen(Dateien, bericht);
        ZeigeUpdateBericht(bericht);
        return QString();
    };
    // True only when the check gives icNix; without an installer the answer is false, so nothing
    // counts as missing.
    GlobalKomponenteFehltUeberall = [](const QString &Komponente) {
        return GlobalInst && GlobalInst->PruefeDateienUeberall(Komponente) == icNix;
    };
    GlobalProduktmediumVerlangen = [](QWidget *Owner, int32_t Text, int hc) {
        return GlobalInst && GlobalInst->VerlangeCD(Owner, Text, hc, false);
    };
    GlobalDatentraegerVerlangen = [](QWidget *Owner, const QString &Checkfile,
                                     const QString &Produkt) {
        // Without an installer or its medium nobody can be asked, which counts as a refusal.
        if (!GlobalInst || !GlobalInst->Medium)
            return false;
        return GlobalInst->Medium->VerlangeCDPrim(Owner, MediumText(3000016), 12102, Produkt,
                                                  Checkfile);
    };
}
