#pragma once
// What the font registry (core/font_registry.h) needs of a drawing surface:
// select a font, read its metrics, measure characters and texts. The engine
// sees only this; the Qt implementation lives in platform/ui, the fixed-width
// one below serves tests and runs without a window system. The types keep the
// names of the drawing surface they replace, so they stand outside the
// platform namespace.

#include <QString>
#include <cstdint>

enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = uint8_t; // a set of TFontStyle bits

enum TFontPitch : uint8_t { fpDefault, fpVariable, fpFixed };

inline constexpr uint8_t DEFAULT_CHARSET = 1;
inline constexpr uint8_t BALTIC_CHARSET = 186;

// A font as the engine describes it; the surface turns it into its own.
struct TFont {
    QString Name;
    int32_t Size = 0; // points; negative: pixels; 0: the surface's default
    uint8_t Charset = DEFAULT_CHARSET;
    TFontStyles Style = 0;
    uint32_t Color = 0; // red in the low byte, then green, then blue
    TFontPitch Pitch = fpDefault;
    bool operator==(const TFont &) const = default;
};

// Metrics of the selected font in pixels.
struct TTextMetrics {
    int32_t Height = 0;
    int32_t Ascent = 0;
    int32_t AveCharWidth = 0;
};

class IFontCanvas {
public:
    virtual ~IFontCanvas() = default;
    virtual void SetFont(const TFont &Font) = 0;
    virtual TTextMetrics GetTextMetrics() = 0;
    // Advance of one character in pixels.
    virtual int32_t CharWidth(char16_t Code) = 0;
    // Width of a text in pixels, shaped as a whole.
    virtual int32_t TextWidth(const QString &Text) = 0;
};

// Every character is as wide as half the font size (at least 1 pixel); a
// text measures its code points. Size 0 counts as 10. Counts its measuring
// calls so that callers can see what was served from a cache.
class TFixedWidthCanvas : public IFontCanvas {
public:
    void SetFont(const TFont &Font) override { FFont = Font; }
    TTextMetrics GetTextMetrics() override
    {
        const int32_t h = pixelSize();
        return {h, h - h / 4, charPixels()};
    }
    int32_t CharWidth(char16_t) override
    {
        ++MeasureCount;
        return charPixels();
    }
    int32_t TextWidth(const QString &Text) override
    {
        ++MeasureCount;
        int32_t n = 0;
        for (qsizetype i = 0; i < Text.size(); ++i) {
            if (Text[i].isHighSurrogate() && i + 1 < Text.size() && Text[i + 1].isLowSurrogate())
                ++i;
            ++n;
        }
        return n * charPixels();
    }
    const TFont &CurrentFont() const { return FFont; }

    int MeasureCount = 0;

protected:
    int32_t pixelSize() const
    {
        if (FFont.Size == 0)
            return 10;
        const int64_t s = FFont.Size < 0 ? -int64_t(FFont.Size) : int64_t(FFont.Size);
        return int32_t(s > 100000 ? 100000 : s);
    }
    int32_t charPixels() const
    {
        const int32_t w = pixelSize() / 2;
        return w < 1 ? 1 : w;
    }

    TFont FFont;
};
