/*
 * Compares two templates and adjusts the flag bits of one. The comparison leaves out Bez and
 * ZusSt.
 */
#include "core/vocabulary/display_template.h"

bool StilGleich(const TStil &A, const TStil &B)
{
    // Bits 0 to 19 count except bit 11, which StilFlagsAnpassen derives from Vers.
    constexpr uint32_t artenMaske = 0xFFFFFu & ~(1u << 11);
    return (A.Arten & artenMaske) == (B.Arten & artenMaske) && A.Vers == B.Vers
           && A.TextVorne == B.TextVorne && A.TextHinten == B.TextHinten
           && A.AngabeVorne == B.AngabeVorne && A.AngabeHinten == B.AngabeHinten
           && A.Hervorhebungen == B.Hervorhebungen && A.Unterstreichungen == B.Unterstreichungen;
}

void StilFlagsAnpassen(TStil &S)
{
    const uint16_t alt = S.Vers;
    // Vers 0x3020 becomes 0x0020, and its bit 5 then sets bit 12 of Arten.
    S.Vers &= uint16_t(~((1u << 12) | (1u << 13)));
    if (alt & ((1u << 0) | (1u << 1) | (1u << 2) | (1u << 9)))
        S.Arten |= 1u << 11;
    if (S.Vers & (1u << 5))
        S.Arten |= 1u << 12;
    S.Unterstreichungen |= 1u;
}
