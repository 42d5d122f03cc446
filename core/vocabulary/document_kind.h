#pragma once
// The document kind of a file as its extension gives it: the engine's table
// of extensions fills it (DateiArtAnhandExtension, textengine/format/
// file_access.h), the program's file dialog reads it.

#include <cstdint>

// Flags bit of a kind found in the table.
inline constexpr uint8_t kDateiArtBekannt = 0x40;

struct TDateiArt {
    int16_t Art = 1;
    uint8_t Flags = 0;
};
