/*
 * Converts between file bytes, text and lists of lines, and moves whole files to and from disk.
 * Decoding and encoding mirror each other, as do splitting and joining, while the file functions
 * carry raw bytes and know no encoding. A caller therefore reads, decodes and splits, or joins,
 * encodes and writes. The functions share no state.
 */
#include "core/text_codec.h"

#include "core/code_pages.h"
#include "core/step_log.h"
#include "platform/safe_file.h"

#include <QFile>

QString decodeText(QByteArrayView bytes, TextEncoding fallback, TextEncoding *detected)
{
    TextEncoding enc = fallback;
    qsizetype skip = 0;
    // The size is tested before the bytes so that empty or very short input is never indexed out
    // of range.
    if (bytes.size() >= 3 && uint8_t(bytes[0]) == 0xEF && uint8_t(bytes[1]) == 0xBB
        && uint8_t(bytes[2]) == 0xBF) {
        enc = TextEncoding::Utf8;
        skip = 3;
    } else if (bytes.size() >= 2 && uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xFE) {
        enc = TextEncoding::Utf16LE;
        skip = 2;
    } else if (bytes.size() >= 2 && uint8_t(bytes[0]) == 0xFE && uint8_t(bytes[1]) == 0xFF) {
        enc = TextEncoding::Utf16BE;
        skip = 2;
    }
    if (detected)
        *detected = enc;
    const QByteArrayView body = bytes.sliced(skip);
    switch (enc) {
    case TextEncoding::Ansi:
        return ansiToUnicode(body);
    case TextEncoding::Utf8:
        return QString::fromUtf8(body);
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
        // The division drops an odd last byte: 41 00 42 in little-endian order decodes to just
        // "A".
        QString out(body.size() / 2, Qt::Uninitialized);
        for (qsizetype i = 0; i < out.size(); ++i) {
            // Units are put together byte by byte, so the machine's own byte order does not
            // matter: AC 20 read as little-endian becomes 0x20AC.
            const uint8_t a = uint8_t(body[2 * i]), b = uint8_t(body[2 * i + 1]);
            out[i] = QChar(enc == TextEncoding::Utf16LE ? char16_t(a | (b << 8))
                                                        : char16_t((a << 8) | b));
        }
        return out;
    }
    }
    return {};
}

QByteArray encodeText(QStringView text, TextEncoding encoding, bool bom)
{
    QByteArray out;
    switch (encoding) {
    case TextEncoding::Ansi:
        // ANSI text has no byte-order mark, so `bom` has no effect here.
        return unicodeToAnsi(text);
    case TextEncoding::Utf8:
        if (bom)
            out.append("\xEF\xBB\xBF");
        out.append(text.toUtf8());
        return out;
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
        const bool le = encoding == TextEncoding::Utf16LE;
        out.reserve(2 * text.size() + 2);
        auto put = [&](char16_t c) {
            out.append(char(le ? (c & 0xFF) : (c >> 8)));
            out.append(char(le ? (c >> 8) : (c & 0xFF)));
        };
        // Sent through the same byte swap as the text, 0xFEFF comes out as FF FE or FE FF, the
        // marks decodeText looks for.
        if (bom)
            put(0xFEFF);
        for (QChar c : text)
            put(c.unicode());
        return out;
    }
    }
    return out;
}

QStringList splitLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines.append(text.sliced(start, i - start).toString());
            // Skips the LF of a CR LF pair, which would otherwise count as an extra empty line.
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    // Keeps a last line without a line end; "a" plus CR LF gives one line, and empty text gives
    // none.
    if (start < n)
        lines.append(text.sliced(start).toString());
    return lines;
}

QString joinLines(const QStringList &lines)
{
    qsizetype size = 0;
    for (const QString &l : lines)
        size += l.size() + 2;
    QString out;
    out.reserve(size);
    for (const QString &l : lines) {
        out.append(l);
        out.append(u"\r\n");
    }
    return out;
}

bool readFileBytes(const QString &fileName, QByteArray &out)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    out = f.readAll();
    // readAll returns whatever it got, so a failure midway shows up only in the error state.
    return f.error() == QFileDevice::NoError;
}

bool writeFileAtomic(const QString &fileName, QByteArrayView bytes, QString *error)
{
    const int err = platform::replaceFileContent(fileName, bytes);
    if (err == 0)
        return true;
    if (error)
        *error = platform::systemErrorText(err);
    // The failure is logged even when the caller passes no `error`.
    LogText(QStringLiteral("Schreibfehler ") + platform::fileErrorText(fileName, err));
    return false;
}
