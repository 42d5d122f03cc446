#pragma once
// Passage input and term search: what the user types as a passage, an
// edition-qualified passage («//KJV/Joh 3,16»), a keyword or a search term
// becomes a verse list or a search result. The operations are those of the
// handler's TPreHandler level (StelleOderStichwort, StellenAngabe2ErgA,
// BegriffAngabe2ListeU, ...); this header adds the input line's evaluation
// for the windows that call it.

#include "bibhandler/handler/bib_handler.h"

#include <QString>

// Index-kind sets of the input line's term search.
inline constexpr TIndexarten kIndexartenEingabe = 114;      // kinds 1, 4, 5, 6
inline constexpr TIndexarten kIndexartenEingabeLemma = 18;  // kinds 1, 4 (a text with "%")
inline constexpr TIndexarten kIndexartenGriechisch = 32768; // kind 15
inline constexpr TIndexarten kIndexartenBibelsuche = 6144;  // kinds 11, 12

// What the input line found.
enum class TEingabeTyp : uint8_t { Nichts = 0, Stelle = 1, Begriff = 3 };

// Evaluates one line of input in work U: passage or keyword
// (StelleOderStichwort, its errors dropped), then a term search, then for
// works searched by Bible passage the search string of the passage; still
// nothing found gives error 82 with the edition's name. No work loaded gives
// error 1. The user typed the text, so its "#datei" operands may name an
// absolute path. Griechisch: the text was typed in the Greek input script.
TEingabeTyp EingabeAuswerten(TBibHandler &H, const QString &Text, uint8_t U, int Kv,
                             bool Griechisch, IErgebnis &Erg);
