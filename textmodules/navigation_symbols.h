#pragma once
// The symbol sets with which the main window labels its six navigation
// commands (back and forward by the large, middle and small unit) for the
// work shown in the active text display. A work names its set through its
// hook Symbole; the captions and hints are language texts.

#include <QString>

#include <cstdint>

inline constexpr uint8_t kSymbolsatzBibel = 1;      // books, chapters, verses (the default)
inline constexpr uint8_t kSymbolsatzNummern = 2;    // hundreds, numbers and sub-numbers
inline constexpr uint8_t kSymbolsatzBuchstaben = 3; // lexicons: first letters
inline constexpr uint8_t kSymbolsatzBloecke = 4;    // works in blocks
inline constexpr int kSymbolsatzKnoepfe = 6;        // 0: large step back ... 5: large step forward

// Language text numbers of a button's caption and hint; 0 for a set outside
// 1..4 or a button outside 0..5.
int32_t SymbolsatzBeschriftungNr(uint8_t Satz, int Knopf);
int32_t SymbolsatzHinweisNr(uint8_t Satz, int Knopf);

// The caption of a button in the current interface language.
QString SymbolsatzBeschriftung(uint8_t Satz, int Knopf);

// The set the main window uses: the work's own set when the active window is
// a text display, else set 4. A work's answer outside 1..4 counts as 1.
uint8_t SymbolsatzFuerFenster(bool IstTextanzeige, uint8_t WerkSatz);
