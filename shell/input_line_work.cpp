/*
 * Decides which loaded work the input line uses: the stored choice while that slot is present,
 * otherwise one derived from the configured order. The fallback is not stored, so a choice whose
 * work returns applies again.
 */
#include "shell/input_line_work.h"

#include "bibhandler/handler/bib_handler.h"
#include "core/configuration_io.h"
#include "shell/startup.h"

namespace {

uint8_t chosenSlot = 0;

} // namespace

uint8_t EingabeleisteUebers()
{
    if (!GlobalBibHandler || GlobalBibHandler->AnzBibeln <= 0)
        return 0;
    if (GlobalBibHandler->UebersDa(chosenSlot))
        return chosenSlot;
    TKnfData *k = GlobalKfgObjekt.get();
    const auto &r = k ? k->KfgData.Reihenfolgen[1] : nullptr;
    const int32_t nr = r && r->Count() > 0 ? r->GetItems(0) : 0;
    uint8_t u = GlobalBibHandler->SucheUebersAnhandBibNrMitAlternative(nr);
    if (!GlobalBibHandler->UebersDa(u))
        u = 1;
    return u;
}

void SetzeEingabeleisteUebers(uint8_t U) { chosenSlot = U; }
