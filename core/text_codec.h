#pragma once
// Text files as the program reads and writes them: a byte-order mark decides
// the encoding (UTF-8, UTF-16 LE or BE); without one the caller's default
// applies, normally the ANSI code page. Lines end with CR, LF or CR LF.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

enum class TextEncoding { Ansi, Utf8, Utf16LE, Utf16BE };

// Decodes `bytes`; a byte-order mark wins over `fallback` and is dropped.
QString decodeText(QByteArrayView bytes, TextEncoding fallback = TextEncoding::Ansi,
                   TextEncoding *detected = nullptr);
// Encodes `text`; the Unicode encodings get their byte-order mark when `bom`.
QByteArray encodeText(QStringView text, TextEncoding encoding, bool bom = true);

// Splits at CR, LF and CR LF; a final line end adds no empty line.
QStringList splitLines(QStringView text);
// Each line followed by CR LF.
QString joinLines(const QStringList &lines);

// Reads a whole file; false when it cannot be opened or read.
bool readFileBytes(const QString &fileName, QByteArray &out);
// Writes to a temporary file in the same folder and renames it over the old
// one, so that a crash or a full disk never leaves half a file. A failure is
// logged with the file and the system's reason, which `error` receives.
bool writeFileAtomic(const QString &fileName, QByteArrayView bytes, QString *error = nullptr);
