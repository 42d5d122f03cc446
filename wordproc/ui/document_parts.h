#pragma once
// What the document writers (RTF, DOCX) read alike from a QTextDocument.

#include <QImage>
#include <QString>

#include <vector>

class QTextCharFormat;
class QTextDocument;
class QTextImageFormat;
class QTextTable;

// A length of the document in twips.
int twipsVon(double einheiten);

// The font family of a character format, else the document's default.
QString schriftVon(const QTextCharFormat &Format, const QTextDocument &Dokument);

// The picture a picture format shows; null when the document has none.
QImage bildVon(const QTextDocument &Dokument, const QTextImageFormat &Format);

// The shown size of a picture, in twips.
int bildBreite(const QTextImageFormat &Format, const QImage &Bild);
int bildHoehe(const QTextImageFormat &Format, const QImage &Bild);

// The width of each column of a table, in twips, from its constraints and
// the text width of the page.
std::vector<int> spaltenBreiten(const QTextDocument &Dokument, const QTextTable &Tabelle);
