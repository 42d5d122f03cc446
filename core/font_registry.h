#pragma once
// The font registry of the text display: a font number names a display
// element, style bits, a font family slot and a variant; its descriptor holds
// the ready font, its metrics and a cache of character widths. Descriptors
// are made on first request and kept until the registry is cleared, so that
// layout never makes fonts in its inner loops.

#include "core/configuration_record.h"
#include "platform/font_metrics.h"

#include <QHash>
#include <array>
#include <cstdint>
#include <memory>

using TCharWidthDictionary = QHash<char16_t, int32_t>;

class TSchriftDesc {
public:
    explicit TSchriftDesc(IFontCanvas *ACanvas);

    // Measures the 256 8-bit character codes into FWidths.
    void InitWidth();
    // Width of c1; c2 is the second half when c1 is part of a surrogate pair.
    int32_t GetWidthsW(char16_t c1, char16_t c2);
    int32_t GetWidthsA(char16_t c) { return GetWidthsW(c, 0); }
    int32_t WidthsA(char16_t c) { return GetWidthsA(c); }

    IFontCanvas *m_Canvas;
    TCharWidthDictionary Dict;
    std::array<int32_t, 256> FWidths{};
    int32_t BoxHeight = 0;
    int32_t ChrHeight = 0;
    int32_t Versatz = 0; // negative = raised
    int32_t Ascent = 0;
    int32_t AbstandOben = 0;
    int32_t AbstandUnten = 0;
    int32_t AveCharWidth = 0;
    TFont Font;
};

inline constexpr int kSchriftElementMax = 20;     // byte 0: 1..20
inline constexpr int kSchriftStilMax = 7;         // byte 1: 0..7
inline constexpr int kSchriftFamilienAnzahl = 20; // byte 2: 0..19
inline constexpr int kSchriftVariantenAnzahl = 2; // byte 3: 0..1
inline constexpr int kSchriftBlockGroesse = 320;

using TFontArraySch1 = std::array<std::unique_ptr<TSchriftDesc>, kSchriftBlockGroesse>;
using TFontArrayP = std::array<std::unique_ptr<TFontArraySch1>, kSchriftFamilienAnzahl>;

// The font number of display element e (1..20), style bits s (1 bold,
// 2 italic, 4 underline), family slot f (0..19) and variant v (0 normal,
// 1 raised small).
constexpr uint32_t SchriftNummer(uint8_t e, uint8_t s = 0, uint8_t f = 0, uint8_t v = 0)
{
    return uint32_t(e) | uint32_t(s) << 8 | uint32_t(f) << 16 | uint32_t(v) << 24;
}

class TMyFonts {
public:
    TMyFonts();
    ~TMyFonts();
    TMyFonts(const TMyFonts &) = delete;
    TMyFonts &operator=(const TMyFonts &) = delete;

    // The canvas stays the caller's; existing descriptors measure on the new
    // one from now on. Without a canvas a fixed-width one of the registry's
    // own measures.
    void SetCanvas(IFontCanvas *ACanvas);
    // The descriptor of the number, made on first request. A byte out of its
    // range counts as element 1, style 0, slot 0 or variant 0.
    TSchriftDesc *GetDesc(uint32_t Schrift);
    // Frees every descriptor and block; the next GetDesc makes new ones.
    void DeleteFonts();

    static void ChangeStyle(TFontStyles &Styles, TFontStyle AStyle);
    static TFontStyles FontstylesOfStyleTyp(uint8_t ST);

    // The display fonts the descriptors are made from; without them the
    // configuration of GlobalState is used, and without that empty records.
    void SetDarstellung(const TDarstellung *Darstellung) { FDarstellung = Darstellung; }

    IFontCanvas *m_Canvas = nullptr;
    TFontArrayP FontArray;

private:
    TSchriftDesc *MakeDesc(uint8_t e, uint8_t s, uint8_t f, uint8_t v);
    TSchriftTA Element(uint8_t e) const;
    IFontCanvas *canvas();

    const TDarstellung *FDarstellung = nullptr;
    TFixedWidthCanvas FFallbackCanvas;
};

extern std::unique_ptr<TMyFonts> GlobalFonts;
