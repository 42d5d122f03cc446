#pragma once
// The notation font of the songs. The layout addresses the signs by single
// byte codes; here each code maps to glyphs of the Emmentaler font, which
// has the notes' heads, stems and flags apart, so a note with a stem is
// composed of its head, a stem line and its flag.
#include <QFont>
#include <QString>
#include <cstdint>

struct NotationGlyph {
    char32_t glyph = 0; // 0: the code draws nothing
    int stem = 0;       // 1 up, 2 down, 0 none
    char32_t flag = 0;  // flag glyph at the stem's end, 0 none
};

// The glyphs of a byte code.
NotationGlyph notationGlyph(uint8_t code);

// Registers the notation font with the application (once) and the stand-in
// for the song's text face "Segoe UI"; returns the notation font's family,
// empty when the font file was not found.
QString registerNotationFont();

// The family that stands for a face name of the song fonts: the notation
// font for "capella", else the name itself (substituted where missing).
QString songFontFamily(const std::string &faceName);
