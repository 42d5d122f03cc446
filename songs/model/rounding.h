#pragma once
// Song layout, the MIDI division scaling and the MusicXML value codes round
// to the nearest integer with halves to even. std::round would take halves
// away from zero, so every song routine goes through this one helper.
#include <cmath>
#include <cstdint>

inline int64_t roundHalfEven(double v)
{
    double r = std::floor(v);
    double diff = v - r;
    if (diff > 0.5)
        r += 1.0;
    else if (diff == 0.5 && std::fmod(r, 2.0) != 0.0)
        r += 1.0;
    return static_cast<int64_t>(r);
}
