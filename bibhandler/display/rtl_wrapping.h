#pragma once
// Right-to-left runs (Hebrew) in display texts leave the program for readers
// that lay every line out left to right. Before such a text is exported its
// right-to-left runs are broken into lines of a given width and each line
// piece is reversed, so that the receiver shows the letters in reading order.

#include "textengine/format/verse_text_buffer.h"

#include <cstdint>

class TMyFonts;

// Wraps and reverses the right-to-left runs (code 31 "<" up to code 31 ">")
// of the buffer in place. Width is the line width in units of the apostrophe
// of the Hebrew font (setting kiHebraeischBreite); character widths come from
// the font registry, GlobalFonts when none is given.
void RechtsLinksUmbrechen(TTextUni &Puffer, int32_t Breite, TMyFonts *Fonts = nullptr);

// Removes trailing CR and LF characters and, when no character below 32 is
// left, reverses the order of the characters (copying right-to-left text).
void TextUmkehrenOhneSteuerzeichen(TTextUni &Puffer);
