/*
 * Defines the two dialog hooks, which stay empty until the program sets them.
 */
#include "shell/ui/settings_dialog_hook.h"

std::function<void(const TKonfigurationsDlgAufruf &)> GlobalKonfigurationsDialogZeigen;
std::function<bool(const QString &, const QString &, QString &)> GlobalEingabeAbfrage;
