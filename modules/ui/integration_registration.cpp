#include "modules/ui/integration_registration.h"

#include "modules/integration_model.h"
#include "modules/ui/integration_dialog.h"
#include "modules/ui/online_shop_client.h"
#include "shell/ui/integration_hook.h"

void EinbindungAnmelden()
{
    GlobalEinbindungsDialog = EinbindungsDialogAusfuehren;
    // One client per online run: its cookies belong to that run's login.
    GlobalKpvAlle = [](QObject *AOwner) {
        TKpvManager manager;
        return manager.All(AOwner);
    };
}
