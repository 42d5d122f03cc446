#include "settings/ui/help_registration.h"

#include "settings/ui/program_information.h"
#include "shell/ui/help_hooks.h"

void HilfeAnmelden()
{
    GlobalPrgInfoDlgZeigen = [](QWidget *Owner) {
        TPrgInfoDlg dlg(Owner);
        dlg.exec();
    };
}
