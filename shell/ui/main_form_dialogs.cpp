/*
 * Opens the template assignment and language dialogs from main-window commands through one
 * replaceable runner. DialogBefehleVerbinden puts both functions on their actions, and each
 * function hands the follow-up work to the main-window logic once its dialog has ended.
 */
#include "shell/ui/main_form_dialogs.h"

#include "core/configuration_io.h"
#include "shell/startup.h"
#include "shell/ui/component_pack_texts.h"
#include "shell/ui/language_dialog.h"
#include "shell/ui/main_form_logic.h"
#include "shell/ui/main_window.h"
#include "shell/ui/template_assignment_dialog.h"

std::function<int(QDialog &)> GlobalDialogAusfuehren = [](QDialog &Dlg) { return Dlg.exec(); };

void VorlagenzuordnungDialogZeigen(TVollMainForm &M)
{
    if (!GlobalKfgObjekt)
        return;
    {
        TVorlagenZuordnungDlg dlg(*GlobalKfgObjekt, GeladeneZuordnungsWerke(), &M);
        GlobalDialogAusfuehren(dlg);
    }
    // Runs whatever the dialog's result was, and after the inner block has destroyed the dialog;
    // the language change, by contrast, needs Accepted.
    M.MF->SetzeCaptionVonVorlagenActions();
    M.MF->FkUnbedingtUpdateSymbole(false);
}

void SpracheDialogZeigen(TVollMainForm &M)
{
    TSpracheDlg dlg;
    if (GlobalDialogAusfuehren(dlg) == QDialog::Accepted)
        M.MF->SpracheGewechselt();
}

void DialogBefehleVerbinden(TVollMainForm &M)
{
    auto befehl = [&M](const char *name, void (*f)(TVollMainForm &)) {
        if (TVeskAction *a = M.aclMain->Find(QString::fromLatin1(name)))
            a->OnExecute = [&M, f](TVeskAction *) { f(M); };
    };
    befehl("AcEVorlagenzuordnung", VorlagenzuordnungDialogZeigen);
    befehl("AcESprache", SpracheDialogZeigen);
    MenuebandMenueAnbieten(*M.dxRibbon);
}
