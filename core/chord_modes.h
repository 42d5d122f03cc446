#pragma once
// How chord names are written: kept in the song layout record, which the
// settings hold, and used by the chord symbols of the songs.
#include <cstdint>

enum class TAkkModeOutB : uint8_t { BbH, BbB, BH };
using enum TAkkModeOutB;

struct TAkkordModeFlags {
    bool AlterationHoch = false;
    bool AlterationLang = false;
    bool MollKlein = false;
    bool ZusatzHoch = false;
    bool BasstonKlein = false;
    TAkkModeOutB AkkModeOutB = BbH;
    bool operator==(const TAkkordModeFlags &) const = default;
};
static_assert(sizeof(TAkkordModeFlags) == 6);
