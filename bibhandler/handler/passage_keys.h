#pragma once
// Passages as texts and back: the passage key notes are stored under
// ("$" + Bible number, book, chapter and verse as hexadecimal digits, "%" for
// Bible numbers above 255, the label for the reference index and the liturgy
// books), the reference texts of passage lists («Joh 3,16.18; 4,1-3»), the
// verse contents restricted to text kinds, and the additional information
// and info references beside a verse. The operations belong to the handler
// (StelleZuNotizString, NotizStringZuStelle, Stellenliste2StellenangabeKurz,
// StellenlisteAsBinString, ...).

#include <cstdint>

// Works whose notes are keyed by the passage label.
bool istLabelSchluesselBibNr(int32_t BibNr);

// The marks of info references in additional information (0x8E + letter).
inline constexpr char kMarkeInfo = char(0x8E);
inline constexpr char kMarkeInfoBibel = 'T';
inline constexpr char kMarkeInfoGrafik = 'G';
