#pragma once
// What the document writers (RTF, DOCX) read alike from a QTextDocument.

#include <QImage>
#include <QString>

#include <vector>

class QTextCharFormat;
class QTextDocument;
class QTextBlock;
class QTextImageFormat;
class QTextTable;

// Lengths of the document (margins, indents, tabs, pictures) are pixels at
// the screen's resolution, as the text control lays them out; in twips and
// back.
int twipsVon(double einheiten);
double einheitenVon(int twips);
// A picture's pixels in twips when its format gives no size.
int bildPixelTwips(int pixel);

// The font family of a character format, else the document's default.
QString schriftVon(const QTextCharFormat &Format, const QTextDocument &Dokument);

// The picture a picture format shows; null when the document has none.
QImage bildVon(const QTextDocument &Dokument, const QTextImageFormat &Format);
// A picture as the writers store it: PNG; empty when it cannot be encoded.
QByteArray bildAlsPng(const QImage &Bild);

// The shown size of a picture, in twips.
int bildBreite(const QTextImageFormat &Format, const QImage &Bild);
int bildHoehe(const QTextImageFormat &Format, const QImage &Bild);

// The marker of a list item as text ("1.", a bullet), empty outside lists:
// the writers give lists as text.
QString listenText(const QTextBlock &Block);

// The width of each column of a table, in twips, from its constraints and
// the text width of the page.
std::vector<int> spaltenBreiten(const QTextDocument &Dokument, const QTextTable &Tabelle);
