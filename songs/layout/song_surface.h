#pragma once
// The drawing interface the song layout measures with and the song drawing
// paints on: graphics objects by handle, selected into the surface, and
// 8-bit text drawn and measured byte for byte (the notation font's signs are
// addressed by these byte values). Device units are hundredths of a
// millimetre. SongSurfaceObjects keeps the object table and the selection;
// a back end adds measuring and painting.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

using TGdiHandle = uint32_t;

struct TGdiPoint {
    int32_t x = 0, y = 0;
    bool operator==(const TGdiPoint &) const = default;
};
struct TGdiSize {
    int32_t cx = 0, cy = 0;
};
struct TGdiRect {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// A logical font: a negative height asks for the character height, a
// positive one for the cell height.
struct TLogFont {
    int32_t lfHeight = 0;
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;
    int32_t lfWeight = 400;
    bool lfItalic = false;
    bool lfUnderline = false;
    bool lfStrikeOut = false;
    uint8_t lfCharSet = 0;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    std::string lfFaceName; // at most 31 bytes
    bool operator==(const TLogFont &) const = default;
};

constexpr uint8_t kSymbolCharset = 2;
constexpr int kPenSolid = 0;
constexpr int kPenDash = 1;
constexpr int kTransparent = 1;
constexpr uint32_t kBlack = 0;

// Text alignment flags.
constexpr uint32_t kTaLeft = 0, kTaTop = 0, kTaRight = 2, kTaCenter = 6, kTaBaseline = 24;

class ISongSurface {
public:
    virtual ~ISongSurface() = default;
    virtual TGdiHandle CreateFontIndirect(const TLogFont &Font) = 0;
    virtual TGdiHandle CreateSolidBrush(uint32_t Colour) = 0;
    virtual TGdiHandle CreatePen(int Style, int Width, uint32_t Colour) = 0;
    virtual TGdiHandle StockBlackBrush() = 0;
    virtual bool DeleteObject(TGdiHandle Object) = 0;
    // Returns the object of the same kind selected before; 0 for a handle
    // that is no object (nothing changes then).
    virtual TGdiHandle SelectObject(TGdiHandle Object) = 0;
    virtual void SetBkMode(int Mode) = 0;
    virtual void SetTextAlign(uint32_t Flags) = 0;
    virtual void TextOut(int32_t X, int32_t Y, const char *Text, int Count) = 0;
    virtual bool GetTextExtentPoint32(const char *Text, int Count, TGdiSize &Size) = 0;
    virtual void MoveTo(int32_t X, int32_t Y) = 0;
    virtual void LineTo(int32_t X, int32_t Y) = 0;
    virtual void FillRect(const TGdiRect &Rect, TGdiHandle Brush) = 0;
    virtual void Polygon(const TGdiPoint *Points, int Count) = 0;
};

// The object table and the selection shared by every back end.
class SongSurfaceObjects : public ISongSurface {
public:
    enum class Kind { Font, Pen, Brush };
    struct Object {
        Kind kind = Kind::Font;
        TLogFont font;
        int penStyle = kPenSolid;
        int penWidth = 0;
        uint32_t colour = kBlack;
        bool stock = false;
    };

    // A new surface has a stock font, pen and brush selected, as a device
    // context has.
    SongSurfaceObjects();

    TGdiHandle CreateFontIndirect(const TLogFont &Font) override;
    TGdiHandle CreateSolidBrush(uint32_t Colour) override;
    TGdiHandle CreatePen(int Style, int Width, uint32_t Colour) override;
    TGdiHandle StockBlackBrush() override;
    bool DeleteObject(TGdiHandle Object) override;
    TGdiHandle SelectObject(TGdiHandle Object) override;
    void SetBkMode(int Mode) override { FBkMode = Mode; }
    void SetTextAlign(uint32_t Flags) override { FAlign = Flags; }
    void MoveTo(int32_t X, int32_t Y) override;
    void LineTo(int32_t X, int32_t Y) override;

    // Objects alive, stock objects not counted.
    int liveObjects() const;
    const Object *object(TGdiHandle h) const;
    const Object *selectedFont() const { return object(FFont); }
    TGdiHandle currentFont() const { return FFont; }
    const Object *selectedPen() const { return object(FPen); }
    uint32_t textAlign() const { return FAlign; }
    int bkMode() const { return FBkMode; }

protected:
    // Painting of a line from the current position, with the selected pen.
    virtual void drawLine(TGdiPoint From, TGdiPoint To) = 0;

private:
    TGdiHandle add(const Object &o);
    std::map<TGdiHandle, Object> FObjects;
    TGdiHandle FNext = 1;
    TGdiHandle FFont = 0, FPen = 0, FBrush = 0;
    TGdiHandle FStockBrush = 0;
    uint32_t FAlign = 0;
    int FBkMode = 0;
    TGdiPoint FPos;
};
