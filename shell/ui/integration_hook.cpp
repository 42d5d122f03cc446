/*
 * Defines the integration hook, which stays empty until it is assigned.
 */
#include "shell/ui/integration_hook.h"

std::function<void(const TEinbindungsAufruf &Aufruf)> GlobalEinbindungsDialog;
