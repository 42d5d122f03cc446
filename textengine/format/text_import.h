#pragma once
// Import of plain text written with "|" escapes into the verse text format
// (control codes, a zero byte after every verse, byte 26 at the end), and
// the text scrambler that the text reader undoes when it reads coded records.
//
// The scrambler is obfuscation of the installed text, not protection. Its
// constants are fixed for good: changing them makes every coded file written
// before unreadable.

#include "core/vocabulary/base_object.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <cstdint>

// Raised when a file cannot be opened, read or written.
class EDateiFehler : public ETavroException {
public:
    using ETavroException::ETavroException;
};

inline constexpr uint32_t kVerwuerfelFaktor = 0x2C9277B5u; // odd
inline constexpr uint32_t kVerwuerfelSummand = 0x9E3779B9u;

constexpr uint32_t VerwuerfelSchritt(uint32_t State)
{
    return State * kVerwuerfelFaktor + kVerwuerfelSummand;
}

// The byte of the state that is combined with each text byte.
constexpr uint8_t verwuerfelMaske(uint32_t State) { return uint8_t(State >> 24); }

// The whole scrambling of a file's content; `sechzehnBit` for UTF-16 text
// (which keeps its two-byte mark unscrambled).
QByteArray verwuerfeln(const QByteArray &Daten, bool sechzehnBit);

// The three converters on memory.
QByteArray konvertiereEscapeText(const QByteArray &Quelle);
QByteArray konvertiereTabellenText(const QByteArray &Quelle);
QByteArray konvertiereUnicodeText(const QString &Text);

void TextDateiImportieren(const QString &Quelle, const QString &Ziel);
void TextDateiKonvertieren(const QString &Quelle, const QString &Ziel);
void DateiVerwuerfeln(const QString &Quelle, const QString &Ziel);

bool HatUnicodeBom(QIODevice &Stream);
bool HatUtf8BomStream(QIODevice &Stream);
