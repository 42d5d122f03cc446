/*
 * Assigns two global function hooks; a repeated call just sets the same functions again.
 */
#include "modules/ui/online_registration.h"

#include "modules/download_file.h"
#include "modules/online_login.h"
#include "modules/ui/download_dialog.h"
#include "shell/ui/online_hook.h"

void OnlineAnmelden()
{
    GlobalDownload = DownloadDatei;
    GlobalLoginFuerSpeichernErneuern = LoginFuerSpeichernErneuern;
}
