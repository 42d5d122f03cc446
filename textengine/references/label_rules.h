#pragma once
// Label rules of the extended work chain that need no work: chapter labels of
// works that number their chapters by parts or by letters and numbers, the
// short testament names, and the small text rules of contents generation.

#include "core/vocabulary/verse_address.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

// --- Chapters numbered by parts --------------------------------------------
// "3", "13" or "14" for the internal chapters 1, 2 and 3; empty otherwise.
QByteArray HoleTeilKapitelNr(const TStelle &St);
// The reverse: label chapter 3 or 201 becomes 1, 13 or 202 becomes 2, 14 or
// 203 becomes 3; 255 stays; anything else becomes 254 (no chapter).
void TeilKapitelKorrigieren(TStelle &St);

// --- Chapters labelled by letters and numbers ---------------------------------
// The label of internal chapter 0..18; empty for other numbers.
QByteArray HoleKapitelKennung(const TStelle &St);
// The reverse mapping from label numbers (201.. for the letters) to internal
// chapters; label chapters 3 and 8 continue in chapters 6 and 15 past verse
// 13 and 12. A label that maps nowhere gives chapter 254; so does verse 0
// under label chapter 3 or 8, which lies in neither part.
void KapitelKennungKorrigieren(TStelle &St);

// "NT" for 0, "-" for 1 to 3; error 12 and an empty text from 4 on.
QByteArray HoleTestamentKurz(uint8_t Nr, bool Lang);

// --- Contents generation --------------------------------------------------------
// Trimmed; an enclosing "(" ... ")" goes; then, when a "(" is left and the
// text ends with ")", everything from the first "(" on is cut.
QString KlammernEntfernen(const QString &S);
// "+n" adds n to N, "-n" subtracts it, any other text sets N to its number.
void RelativWert(const QString &S, int32_t &N);
// The indent of a contents line: its leading blanks and characters 8.
int inhEinrueckung(const QString &Zeile);
// Cuts every line's indent to at most one more than the line before.
void inhEinrueckungenNormieren(QStringList &Zeilen);
