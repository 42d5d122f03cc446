#pragma once

#include <QByteArray>

class QTextCursor;
class QTextDocument;

// Reads RTF (outside input) and inserts it at the cursor, replacing its
// selection. Returns false on malformed input; the document is then unchanged.
bool RtfLesen(const QByteArray &Rtf, QTextCursor &Ziel);

// Writes the whole document, or the characters Von..Bis, as RTF: fonts,
// colours, paragraph formats, tables, pictures, fields and the page layout.
QByteArray RtfSchreiben(const QTextDocument &Dokument, int Von = 0, int Bis = -1);
