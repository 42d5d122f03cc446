#pragma once
// Transposes a merged song by semitones (notes and keys, with a sharp or
// flat preference) and works out which note heads show an accidental.
#include "songs/assembly/song_merger.h"

#include <cstdint>

// Accidental of step s (C = 0 .. B = 6) in the key with k fifths.
int TonartVorzeichen(int k, int s);
int TransponiereTonart(int k, int Semitones, int Enharmonic);

class TLiedImFertigFormatTransp : public TLiedImFertigFormatMischer {
public:
    bool HatRelevanteTaktstriche = false;

    void TransponierenAlles();
    // Transposes head n (0-based) of the item in place.
    static void TransposeNote(uint16_t Tonart, int Semitones, TNotenItem &Item, int n,
                              int Enharmonic);

    void CapellaVorzeichen();
    void MusicXmlVorzeichen();
};
