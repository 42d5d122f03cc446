#pragma once
// Queries against a word index: masks with the wildcards "*" and "?",
// number ranges, whole-word tests in verse text, and the simple concordance
// query of the text-module adapters, run under the works lock.
//
// Long walks over the index call GlobalWarteSchritt for each word and stop
// with error 16 when GlobalAbbruch is set (the flag is cleared then), both on
// the user-interface thread only (WarteSchrittMitAbbruch); any error leaves
// the result empty.

#include "textengine/wordindex/word_index.h"

#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <memory>

class IErgebnis;

// Masks are cut to this many characters.
inline constexpr int kMaskeMax = 30;

// Letters of whole-word tests and of the minimum length of a mask:
// "A"-"Z", "a"-"z", "Ä", "Ö", "Ü", "ß", "ä", "ö", "ü" (ANSI bytes).
bool istKonkordanzBuchstabe(char C);
// Characters that end a mask and serve as operators: blank ! " # % & ' ( )
// ; @ ^ ~ § µ.
bool istStopZeichen(char C);

// The wildcard matcher.
bool MaskePasst(const QByteArray &Wort, const QByteArray &Maske);
// Takes a leading stop character out of S (true); a leading letter gives
// "&" without taking anything (two masks side by side are joined by and).
bool HoleOperatorZeichen(QByteArray &S, char &Op);

class TKonkordanz : public TBaw {
public:
    using TBaw::TBaw;

    // The letter table the query text and the filtered verses are upper-cased
    // with (256 entries, 0 = not a letter, the character is kept); nullptr
    // for the standard letter table. Not owned.
    const uint8_t *BuchstabenTab = nullptr;

    // The concordance query: the first mask's verses and words into Erg; a
    // query beginning with "@" keeps only the verses whose plain text holds
    // one of the found words. Errors 10, 11, 16 and those of the index file
    // leave Erg empty. Runs under the works lock.
    void AltAngabe2Liste(QByteArray A, uint8_t u, std::shared_ptr<IErgebnis> &Erg, bool Stellen);
    // Appends every word of the index in index order.
    void AlleWoerter(QStringList *Liste);

private:
    void grossschreiben(QByteArray &S) const;
};
