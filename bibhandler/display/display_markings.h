#pragma once
// The selection of a text display and the positions it uses. Markings are
// written into a passage's display text as background codes (31 + U+00C0 ..
// U+00C7), each twice: before and after the marked characters.

#include "bibhandler/notes/notes_store.h"
#include "core/vocabulary/verse_address.h"
#include "textengine/lists/search_result.h"

#include <cstdint>
#include <memory>
#include <vector>

// Background markers (31 + one of these).
inline constexpr char16_t kMarkeNormal = 0x00C0;
inline constexpr char16_t kMarkeAuswahl = 0x00C1; // the user's selection
inline constexpr char16_t kMarkeWort = 0x00C2;    // a search word
// Highlight kind k (1..5): kMarkeWort + k.
constexpr char16_t HervorMarke(int Typ) { return char16_t(kMarkeWort + Typ); }

// The end of a highlight that reaches to the end of the verse text.
inline constexpr int32_t kHervorBisEnde = kHervorOffenesEnde;

// A position in a passage's display text.
struct TMousePos {
    int32_t InText = 0;   // index with all markings inserted
    int32_t InTextOM = 0; // the same without the selection's markers before it
    int32_t Hervor = 0;   // highlight-counting characters before the position
    friend bool operator==(const TMousePos &, const TMousePos &) = default;
};

struct TTextPos {
    TStelle Stelle;
    TMousePos Pos;
    int32_t Nr = 0; // result-list entry
};

struct TMark {
    bool SubTextMode = false; // characters from Von to Bis; else whole passages
    TTextPos Von;
    TTextPos Bis;
    bool IstMarkiert = false;
    std::shared_ptr<IErgebnis> Erg;
    bool R2L = false;
};

// One entry of a highlight string ("A5-10"): kind 1..5 and the range of
// highlight-counting characters [Von, Bis).
struct THervorEintrag {
    int Typ = 0;
    int32_t Von = 0;
    int32_t Bis = 0;
};
// The entries of a verse's highlight string.
std::vector<THervorEintrag> HervorEintraege(const QString &S);
