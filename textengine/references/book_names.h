#pragma once
// The book-name lists with which typed book names («Joh», «1 Kor»,
// «Apokalypse») become standard book numbers: one list for each of four work
// languages and a fallback list of German, French, Latin, English and
// Slovenian names, each with a lookup index by the first byte of the
// abbreviations.

#include <QByteArrayView>

#include <array>
#include <cstdint>

inline constexpr int kBuchNameLaenge = 20;
inline constexpr int kBuchAbkLaenge = 4;
inline constexpr uint8_t kBuchFueller = 0xB7;
// Names are compared on their first 17 characters only.
inline constexpr int kBuchNameVergleich = 17;

// One entry as stored: name and abbreviation padded with 0xB7 ("_" in a name
// stands for a blank between words), the book number and the highest number
// prefix the name accepts (1 for an unnumbered book).
struct TBuchEintrag {
    char Name[kBuchNameLaenge];
    char Abk[kBuchAbkLaenge];
    uint8_t Buch;
    uint8_t MaxPrefix;

    QByteArrayView NameOhneFueller() const;
    QByteArrayView AbkOhneFueller() const;
};
static_assert(sizeof(TBuchEintrag) == 26);

// 1-based position of the first entry whose abbreviation starts with a byte;
// 0 = none.
using TMinMaxHash = std::array<uint16_t, 256>;
using PMinMaxHash = const TMinMaxHash *;

struct TMinMaxBuchListe {
    const TBuchEintrag *Eintraege = nullptr;
    int Anzahl = 0;
    TMinMaxHash Hash{};
    uint8_t Sprache = 0; // 0: the fallback list
};

// The fallback list.
const TMinMaxBuchListe &FallbackBuchListe();
// The list of a work language (4, 5, 6, 7); nullptr when the language has
// none of its own (the fallback list serves it).
const TMinMaxBuchListe *EigeneBuchListe(uint8_t Sprache);
// The list that serves a work language.
const TMinMaxBuchListe &BuchListeFuerSprache(uint8_t Sprache);

// Looks W up with the number prefix N (0: none typed). W and the stored
// names are upper-cased through Tab (256 entries, 0 = no letter; "_" stays).
// Returns the book number; 0 with error 53 (not found), 55 (wrong number) or
// 56 (number missing) set and W as the error text.
uint8_t SucheBuchInListe(const TMinMaxBuchListe &Liste, QByteArrayView W, int N,
                         const uint8_t *Tab);

// The same lookup without touching the last-error channel: the book number,
// or 0 and the error SucheBuchInListe would set (its text is W upper-cased
// through Tab, at most 255 characters). For the parser, which tries many
// words that are no book names and keeps only some of the errors.
struct BuchSuche {
    uint8_t buch = 0;
    int32_t fehler = 0; // with buch 0
};
BuchSuche sucheBuchStill(const TMinMaxBuchListe &Liste, QByteArrayView W, int N,
                         const uint8_t *Tab);

// The standard letter table: every Windows-1252 letter to its capital, 0 for
// any other byte.
const uint8_t *StandardBuchstabenTab();
