#pragma once
// Chord lines of a song book (or the user's own chord text) into the chord
// stream of a song, chord and key names transposed with a pair of spelling
// preferences that the caller keeps per song.
#include "core/chord_modes.h"
#include "songs/model/song_streams.h"

#include <cstdint>
#include <string>
#include <utility>

// How a lone "B" is read and how B and H are written.
enum class TAkkModeFuerB : uint8_t { SingleBIsBb, SingleBIsH };
using enum TAkkModeFuerB;

struct TAkkordTon {
    char Buchstabe = 0;     // 0: no note; else the letter as written
    uint8_t Vorzeichen = 0; // 0 none, 1 flat, 2 sharp
};

struct TAkkordTeile {
    std::string Vorsatz;
    TAkkordTon Grundton;
    bool Moll = false;
    std::string Zusatz;
    TAkkordTon Basston;
    std::string Nachsatz;
};

// State of one chord line: an open parenthesis and a raised extension that
// a following "-digit" continues.
struct TAkkordZeilenStand {
    bool KlammerOffen = false;
    bool HochFortsetzung = false;
};

// Bars longer than this are read as a line without bars.
constexpr int MaxAkkordSchlaegeProTakt = 255;

std::pair<TAkkordTeile, TAkkordTeile> AkkordZerlegen(const std::string &Token,
                                                     TAkkordZeilenStand &Stand);
void AkkordTonTransponieren(TAkkordTon &Ton, int32_t Halbtoene, TAkkModeFuerB AkkModeFuerB,
                            bool &Kreuze, bool &Bs, TAkkModeOutB AkkModeOutB);
TAkkordItem AkkordFormatieren(const TAkkordTeile &Oben, const TAkkordTeile &Unten,
                              const TAkkordModeFlags &Modus, TAkkordZeilenStand &Stand);

void TransponiereAkkordStream(const std::string &Kapohinweis, const std::string &AkkordText,
                              int32_t Halbtoene, TAkkordStream &Stream, bool &Bs, bool &Kreuze,
                              const TAkkordModeFlags &Modus, TAkkModeOutB AkkModeOutB,
                              TAkkModeFuerB AkkModeFuerB);

// The transposed key name: (bare name, full name with "-" and the rest).
std::pair<std::string, std::string>
TransponiereAkkordName(const std::string &Name, int32_t Halbtoene, bool &Bs, bool &Kreuze);
