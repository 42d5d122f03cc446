#pragma once
// What stands at the cursor of a text display: the grammar abbreviations
// that the reference reading resolves into explanation entries (book 78 of
// a work with word numbers). The operations themselves are members of the
// display model (display_model.h).

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

struct TGrammatikKuerzel {
    const char *Kuerzel;
    std::array<uint8_t, 3> Teile; // component entries in chapter 2, 0 = none
};

inline constexpr int kGrammatikKuerzelAnzahl = 58;

// The table in its order; the entry number of position i (0-based) in
// chapter 1 is i + 2.
const std::array<TGrammatikKuerzel, kGrammatikKuerzelAnzahl> &GrammatikKuerzel();
// The entry number (2..59) of an abbreviation, 0 when it is not in the table.
int GrammatikEintrag(const QString &Kuerzel);
