#pragma once
// The text control's own document form (the body of ".txm" and ".txu"
// files): text, character, paragraph, list and table formats, fields,
// embedded pictures, the header and footer areas and the page layout, so
// that a document reopens as it was saved.
//
// Layout (little-endian): "VTXD", u16 version, u16 0, then sections of u8
// tag, u32 length and the payload: 'L' page layout, 'F' format table,
// 'P' picture, 'H' a header or footer area, 'B' the body. Strings are u32
// UTF-16 units and the units. Every count and length is checked against
// what is left, so a damaged file fails cleanly.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QTextCursor;
class QTextDocument;

inline constexpr char kEigenformatKennung[] = "VTXD";
inline constexpr quint16 kEigenformatVersion = 1;

// The whole document, or the characters Von..Bis of the body alone.
QByteArray EigenformatSchreiben(const QTextDocument &Dokument, int Von = 0, int Bis = -1);

// Reads the form. GanzesDokument: replaces the cursor's document with it,
// its page layout and header and footer areas included; otherwise inserts
// the body at the cursor, replacing its selection. False with a reason in
// Fehler on damaged data; the document is unchanged then.
bool EigenformatLesen(QByteArrayView Daten, QTextCursor &Ziel, bool GanzesDokument,
                      QString *Fehler = nullptr);
