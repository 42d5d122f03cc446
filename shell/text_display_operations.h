#pragma once
// What the text-display commands compute without a window: the plain text of
// a stretch of a passage's display text (the copy's rules), and the
// combination of a passage list with another one.
#include "textengine/lists/search_result.h"

#include <QString>
#include <QStringView>
#include <cstdint>

// The list operations of the passage-list commands.
enum TListenVerknuepfung : int { lvOder = 12, lvUnd = 13, lvUndNicht = 14 };

// The characters of Text from index Von up to Bis (exclusive; -1 = to the
// end) as plain text: only characters of the text kinds in Arten count;
// style codes 1..20, codes 0, 22..27 and 30 (with its argument) give
// nothing, 21 a tab, 28 fifty hyphens, 29 and 31 followed by U+00AC or
// U+00DE a line break. Background codes (31 with any other argument) vanish.
// The kind before Von is taken from the codes before it.
QString AnzeigetextAlsKlartext(QStringView Text, int Von, int Bis, uint32_t Arten);

// A passage's piece of a copy gets a line break unless it is empty or ends
// with one.
void KlartextAbschliessen(QString &Text);

// A := A combined with B (12 union, 13 intersection, 14 difference); the
// source text records the operation: "(A);(B)", "(A)&(B)", "(A)^(B)". Both
// lists non-empty with different works in their first entries: error 1001
// with BKomponente as text, and A stays as it was. False when nothing was
// combined.
bool StellenlistenVerknuepfen(IErgebnis &A, IErgebnis &B, int Typ, const QString &BKomponente);
