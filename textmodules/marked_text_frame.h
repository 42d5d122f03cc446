#pragma once
// The frame the readers of "|"-marked plain text share: bytes are taken one
// by one from the work's file buffer until the reader's step ends the verse,
// the verse nears its buffer's capacity or the file ends. The code that ended
// the verse ("|" and its letter) is then read again by the next read; the end
// of the file has none.

#include "textengine/format/file_access.h"
#include "textengine/format/verse_text_buffer.h"

#include <cstdint>

// Schritt(c) handles byte c and returns true when the verse ends before it.
template<class Schritt> void MarkiertenVersLesen(TFileBuffer &Bf, TTextAnsi &Daten, Schritt schritt)
{
    const int grenze = Daten.Kapazitaet - 4;
    bool dateiende = false;
    while (Daten.Laenge < grenze) {
        const uint8_t c = Bf.LiesByte();
        if (c == kDateiendeByte) {
            dateiende = true;
            break;
        }
        if (schritt(c))
            break;
    }
    Daten.Abschliessen();
    if (!dateiende)
        Bf.PositioniereRelativ(-2);
}
