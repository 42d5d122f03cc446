/*
 * Defines the hook once; it starts empty, and calling it then throws.
 */
#include "shell/ui/online_hook.h"

std::function<void(TKnfLowData &)> GlobalLoginFuerSpeichernErneuern;
