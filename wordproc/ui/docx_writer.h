#pragma once

#include <QByteArray>

class QTextDocument;

// Writes the document as an Office Open XML word-processing file (DOCX).
// Returns false when the archive cannot be built; Ausgabe is then empty.
bool DocxSchreiben(const QTextDocument &Dokument, QByteArray &Ausgabe);
