/*
 * Storage for two display hooks; calling one while empty throws std::bad_function_call.
 */
#include "shell/ui/analysis_hooks.h"

std::function<void(TOperatorenStellenListe &, const std::array<int32_t, 4> &)>
    GlobalVergleichsfensterZeigen;
std::function<QString(const TVerweisInfo &)> GlobalSynopseZuHtml;
