#pragma once
// What the text display's hand-overs compute without a window: the
// cross-reference stretches of a passage text, the word that the text
// information asks for, and the availability flags and the mouse-activity
// flag that the display reads and writes.

#include "core/vocabulary/link_info.h"

#include <QString>

#include <atomic>

// Availability flags of the main window (kept up to date by it).
extern bool GlobalVfgMausHand;  // hovering may also feed the side window
extern bool GlobalVfgRecherche; // text information available

// Set by every mouse move over a text display; the text-information worker
// clears it and waits while it is set again.
extern std::atomic<bool> GlobalMausBewegt;

// The text without the background marker pairs (31 + U+00C0 .. U+00C7).
QString MarkierungenEntfernen(const QString &Text);

// The reference texts of a text restricted to reference texts and control
// information: every stretch from a code 4 to the next code 4, 15 or 29
// (none when that code is 15), joined with ";".
QString VerweisstellenSammeln(const QString &Text);

// The word the text information asks for at a reference: none for chapter
// and verse labels and for a reference text of digits only.
QString TextinfoWort(const TVerweisInfo &Info);
