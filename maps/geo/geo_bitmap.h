#pragma once
// A picture of the map model: 32-bit pixels with the opacity and the
// transparent colour the display applies when it draws it. Pictures are read
// from JPEG data; texts written onto a picture are kept for the display,
// which draws them with its fonts.

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <vector>

// The colour value that means "no colour".
constexpr uint32_t GClNone = 0x1FFFFFFF;
// A colour value as stored: red in the low byte, then green and blue.
constexpr uint32_t GClWhite = 0x00FFFFFF;

class TGBitmap {
public:
    struct TextMark {
        int X;
        int Y;
        QString Text;
    };

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    bool Empty() const { return FWidth == 0 || FHeight == 0; }
    void SetSize(int width, int height);
    // Pixels as 0xAARRGGBB, row by row from the top.
    const std::vector<uint32_t> &Pixels() const { return FPixels; }
    uint32_t Pixel(int x, int y) const;
    void SetPixel(int x, int y, uint32_t argb);
    // Fills with a colour value (0x00BBGGRR).
    void Fill(uint32_t color);
    void TextOut(int x, int y, const QString &text) { FTexts.append({x, y, text}); }
    const QList<TextMark> &Texts() const { return FTexts; }

    // Decodes JPEG data (no smoothing); false leaves the picture unchanged.
    bool LoadFromJPEG(const QByteArray &data);
    bool LoadFromFile(const QString &fileName);
    // Copies `source` with its top-left corner at (x, y), clipped.
    void Draw(int x, int y, const TGBitmap &source);

    uint8_t Alpha = 255;
    uint32_t TransparentColor = GClNone;

    // The largest edge a decoded picture may have, so that damaged data
    // cannot ask for unbounded memory.
    static constexpr int MaxEdge = 16384;
    // The most pixels a decoded JPEG picture may have: those of the largest
    // tile a raster accepts (4096 x 4096, 64 MiB decoded). A few hundred
    // bytes can declare far more, which would take seconds to decode and
    // hundreds of MiB; such data is refused like damaged data.
    static constexpr int64_t MaxJpegPixels = int64_t(4096) * 4096;

private:
    int FWidth = 0;
    int FHeight = 0;
    std::vector<uint32_t> FPixels;
    QList<TextMark> FTexts;
};

// JPEG bytes of a picture, for test fixtures and writers of tile files.
QByteArray EncodeJPEG(const TGBitmap &bitmap, int quality = 85);
