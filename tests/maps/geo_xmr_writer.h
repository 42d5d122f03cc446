#pragma once
// Writes a multi-resolution pyramid of a picture: the ".XMR" description and
// its ".dmr" tile file, for the tests of the tiled picture.

#include "maps/geo/geo_bitmap.h"
#include "maps/geo/xml_document.h"

#include <QFile>
#include <QString>
#include <cmath>
#include <cstring>
#include <functional>

struct XmrPyramid {
    int width = 0, height = 0, tileSize = 256, scalePower = 2, levels = 3;
    QByteArray dataType = "JPG";
    // Colour (0xRRGGBB) of a full-resolution pixel.
    std::function<uint32_t(int x, int y)> pixel;
};

// Writes base + ".XMR" and base + ".dmr" (the tile file's extension spelt as
// given); returns the description's path. Level k tiles cover tileSize *
// scalePower^k pixels each, sampled at their centres.
inline QString writeXmrPyramid(const QString &base, const XmrPyramid &p,
                               const QString &dmrExtension = ".dmr")
{
    TGXML_Document doc("MRI");
    TGXML_Element *root = doc.Document();
    root->AddIntAttribute("Width", p.width, 0);
    root->AddIntAttribute("Height", p.height, 0);
    root->AddIntAttribute("TileSize", p.tileSize, 0);
    root->AddIntAttribute("ScalePower", p.scalePower, 2);
    root->AddAttribute("DataType", p.dataType, false, "JPG");
    QByteArray dmr;
    for (int level = 0; level < p.levels; ++level) {
        TGXML_Element *mosaic = root->AddElement("Mosaic");
        mosaic->AddAttribute("Source", "L" + QByteArray::number(level));
        const double span = p.tileSize * std::pow(p.scalePower, level);
        const int rows = static_cast<int>(std::ceil(p.height / span));
        const int cols = static_cast<int>(std::ceil(p.width / span));
        const double step = span / p.tileSize;
        for (int r = 0; r < rows; ++r) {
            TGXML_Element *row = mosaic->AddElement("Row");
            for (int c = 0; c < cols; ++c) {
                TGBitmap tile;
                tile.SetSize(p.tileSize, p.tileSize);
                for (int y = 0; y < p.tileSize; ++y)
                    for (int x = 0; x < p.tileSize; ++x) {
                        const int sx = std::min(p.width - 1,
                                                static_cast<int>(c * span + (x + 0.5) * step));
                        const int sy = std::min(p.height - 1,
                                                static_cast<int>(r * span + (y + 0.5) * step));
                        tile.SetPixel(x, y, 0xFF000000u | p.pixel(sx, sy));
                    }
                const QByteArray jpeg = EncodeJPEG(tile, 95);
                row->AddElement("T")->SetBodyText(QByteArray::number(dmr.size()));
                const int32_t n = static_cast<int32_t>(jpeg.size());
                char len[4];
                std::memcpy(len, &n, 4); // little-endian hosts only, as the tests run
                dmr.append(len, 4);
                dmr.append(jpeg);
            }
        }
    }
    const QString xmr = base + ".XMR";
    doc.SaveToFile(xmr);
    QFile f(base + dmrExtension);
    f.open(QIODevice::WriteOnly);
    f.write(dmr);
    return xmr;
}
