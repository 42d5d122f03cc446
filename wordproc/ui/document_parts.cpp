/*
 * Converts lengths, fonts, pictures, column widths and list markers of a text document into plain
 * values for the writers. The functions keep no state of their own. For a picture, bildVon comes
 * first; its image then feeds bildAlsPng for the bytes and bildBreite and bildHoehe for the size.
 */
#include "wordproc/ui/document_parts.h"

#include "wordproc/ui/text_fields.h"

#include <QBuffer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextFormat>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>

int twipsVon(double einheiten) { return int(std::lround(einheiten / LayoutEinheitenProTwip())); }

double einheitenVon(int twips) { return twips * LayoutEinheitenProTwip(); }

int bildPixelTwips(int pixel)
{
    // An inch is 1440 twips, so a pixel is 1440 / 96 = 15; 100 pixels give 1500.
    return pixel * 15; // 96 pixels to the inch
}

QString schriftVon(const QTextCharFormat &Format, const QTextDocument &Dokument)
{
    const QStringList namen = Format.fontFamilies().toStringList();
    if (!namen.isEmpty() && !namen.first().isEmpty())
        return namen.first();
    return Dokument.defaultFont().family();
}

QImage bildVon(const QTextDocument &Dokument, const QTextImageFormat &Format)
{
    const QVariant r = Dokument.resource(QTextDocument::ImageResource, QUrl(Format.name()));
    QImage img;
    // Bytes are an encoded picture file and must be decoded; other resource types are left to
    // QVariant's conversion.
    if (r.typeId() == QMetaType::QByteArray)
        img.loadFromData(r.toByteArray());
    else if (r.canConvert<QImage>())
        img = r.value<QImage>();
    return img;
}

QByteArray bildAlsPng(const QImage &Bild)
{
    QByteArray png;
    QBuffer puffer(&png);
    puffer.open(QIODevice::WriteOnly);
    // A failed save may leave bytes in the buffer, so an empty array is returned instead of png.
    if (Bild.isNull() || !Bild.save(&puffer, "PNG"))
        return {};
    return png;
}

int bildBreite(const QTextImageFormat &Format, const QImage &Bild)
{
    return Format.width() > 0 ? twipsVon(Format.width()) : bildPixelTwips(Bild.width());
}

int bildHoehe(const QTextImageFormat &Format, const QImage &Bild)
{
    return Format.height() > 0 ? twipsVon(Format.height()) : bildPixelTwips(Bild.height());
}

std::vector<int> spaltenBreiten(const QTextDocument &Dokument, const QTextTable &Tabelle)
{
    // 9026 is a page width of 11906 less two margins of 1440. A margin property that is not set
    // counts as 0.
    const int seite = Dokument.property(kSeitenBreite).isValid()
                          ? Dokument.property(kSeitenBreite).toInt()
                                - Dokument.property(kRandLinks).toInt()
                                - Dokument.property(kRandRechts).toInt()
                          : 9026;
    const int text = std::max(seite, 1440);
    const int spalten = std::max(Tabelle.columns(), 1);
    const auto vorgaben = Tabelle.format().columnWidthConstraints();
    std::vector<int> breiten;
    for (int c = 0; c < spalten; ++c) {
        // Equal shares stand in where no constraint applies: three columns of 9026 get 3008 each.
        // A constraint of 25 percent gives 2256.
        int w = text / spalten;
        if (c < vorgaben.size() && vorgaben[c].type() == QTextLength::FixedLength)
            w = twipsVon(vorgaben[c].rawValue());
        else if (c < vorgaben.size() && vorgaben[c].type() == QTextLength::PercentageLength)
            w = int(text * vorgaben[c].rawValue() / 100);
        breiten.push_back(std::clamp(w, 20, 31680));
    }
    return breiten;
}

QString listenText(const QTextBlock &Block)
{
    const QTextList *liste = Block.textList();
    if (!liste)
        return {};
    switch (liste->format().style()) {
    case QTextListFormat::ListDisc:
        return QStringLiteral("\u2022");
    case QTextListFormat::ListCircle:
        return QStringLiteral("\u25E6");
    case QTextListFormat::ListSquare:
        return QStringLiteral("\u25AA");
    default:
        // Numbered styles depend on the item's place in its list, which itemText works out.
        return liste->itemText(Block);
    }
}
