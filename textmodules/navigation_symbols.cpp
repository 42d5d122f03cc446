/*
 * Turns a symbol set and a button into language text numbers and picks the set for a window, with
 * 0 or a default set for values out of range.
 */
#include "textmodules/navigation_symbols.h"

#include "core/vocabulary/engine_hooks.h"

namespace {

bool isValidButton(uint8_t Satz, int Knopf)
{
    return Satz >= kSymbolsatzBibel && Satz <= kSymbolsatzBloecke && Knopf >= 0
           && Knopf < kSymbolsatzKnoepfe;
}

} // namespace

int32_t SymbolsatzBeschriftungNr(uint8_t Satz, int Knopf)
{
    // Set 3 with button 5 gives 1001035; the hint for the same button is 1001135.
    return isValidButton(Satz, Knopf) ? 1001000 + 10 * Satz + Knopf : 0;
}

int32_t SymbolsatzHinweisNr(uint8_t Satz, int Knopf)
{
    return isValidButton(Satz, Knopf) ? 1001100 + 10 * Satz + Knopf : 0;
}

QString SymbolsatzBeschriftung(uint8_t Satz, int Knopf)
{
    const int32_t nr = SymbolsatzBeschriftungNr(Satz, Knopf);
    return nr ? holeText(nr) : QString();
}

uint8_t SymbolsatzFuerFenster(bool IstTextanzeige, uint8_t WerkSatz)
{
    if (!IstTextanzeige)
        return kSymbolsatzBloecke;
    if (WerkSatz < kSymbolsatzBibel || WerkSatz > kSymbolsatzBloecke)
        return kSymbolsatzBibel;
    return WerkSatz;
}
