#pragma once
// The start most adapters give a reference read from their verse text.

#include "textengine/wordindex/word_index_work.h"

// Reads the reference with the generic reader (HoleVerweisText2); false for
// additional information, which stays as read, else true with the code-31
// toggles normalised.
bool VerweisLesenUndNormieren(TBawTextObjekt &Werk, const TTextAnsi &Daten, TVerweisInfo &Info,
                              int P, int R, int A, char TA);
