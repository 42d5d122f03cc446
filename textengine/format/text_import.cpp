/*
 * Turns plain text with "|" escapes into the control-code verse format and then scrambles the
 * result. TextDateiImportieren runs both steps through a temporary file: TextDateiKonvertieren
 * picks one of three converters by the content it finds, then DateiVerwuerfeln scrambles what was
 * written. The table and Unicode converters share one set of state tables, while the escape
 * converter has its own codes and holds line breaks back. The converters work purely in memory;
 * opening and writing files is where EDateiFehler is raised.
 */
#include "textengine/format/text_import.h"

#include "core/byte_order.h"
#include "core/code_pages.h"
#include "core/text_codec.h"
#include "textengine/format/file_access.h"

#include <QFile>
#include <QFileInfo>

#include <array>

namespace {

// One entry of the conversion state tables: the bytes to emit and the state
// that follows (0 = stay).
struct Eintrag {
    QByteArray aus;
    int folgeZustand = 0;
};

using StateTable = std::array<std::array<Eintrag, 256>, 4>;

// Row 0 stays empty because 0 in folgeZustand means "stay"; the states in use are 1 to 3. Each row
// gets its default for all 256 bytes first and the special bytes afterwards, so that order must be
// kept.
StateTable buildTables()
{
    StateTable t;
    auto b = [](std::initializer_list<int> bytes) {
        QByteArray r;
        for (int c : bytes)
            r.append(char(c));
        return r;
    };
    // State 1: normal text.
    for (int c = 0; c < 256; ++c)
        t[1][size_t(c)] = {b({c}), 0};
    // A line feed becomes 29 and a carriage return vanishes, so CR LF and a bare LF give the same
    // output.
    t[1][10] = {b({29}), 0};
    t[1][13] = {QByteArray(), 0};
    t[1]['|'] = {QByteArray(), 2};
    // Byte 164 ends a verse and becomes the zero byte; a literal 164 has to be written as "|#".
    t[1][164] = {b({0}), 0};
    // State 2: after "|"; every byte goes back to state 1.
    for (int c = 0; c < 256; ++c)
        t[2][size_t(c)] = {QByteArray(), 1};
    // Escapes not listed here are swallowed together with their bar: "a|Ab" gives a, 16, b, but
    // "a|xb" gives just "ab".
    const std::pair<int, QByteArray> zwei[] = {
        {'#', b({164})},     {'&', b({15})},      {'+', b({31, '+'})}, {'-', b({'-', '>'})},
        {'.', b({31, '.'})}, {'@', b({30})},      {'A', b({16})},      {'B', b({7})},
        {'C', b({30, '3'})}, {'E', b({15})},      {'F', b({31, 'b'})}, {'H', b({3})},
        {'I', b({31, 'i'})}, {'K', b({8})},       {'N', b({1})},       {'P', b({4})},
        {'S', b({14})},      {'V', b({9})},       {'W', b({6})},       {'Z', b({5})},
        {'c', b({30, '2'})}, {'g', b({11})},      {'p', b({31, '1'})}, {'r', b({24})},
        {'s', b({20})},      {'u', b({31, 'u'})}, {'w', b({10})},      {'|', b({'|'})},
        {'~', b({31, '~'})}, {167, b({31, 167})}, {172, b({31, 172})}, {177, b({31, 177})},
        {191, b({31})},      {254, b({31, 222})},
    };
    for (const auto &[c, aus] : zwei)
        t[2][size_t(c)] = {aus, 1};
    // Nothing is emitted yet; the digit after "|U" selects the code, so "|U3" gives 18.
    t[2]['U'] = {QByteArray(), 3};
    // State 3: after "|U".
    for (int c = 0; c < 256; ++c)
        t[3][size_t(c)] = {QByteArray(), 1};
    t[3]['1'] = {b({2}), 1};
    t[3]['2'] = {b({17}), 1};
    t[3]['3'] = {b({18}), 1};
    t[3]['4'] = {b({19}), 1};
    return t;
}

const StateTable &stateTables()
{
    // Built on the first call and shared afterwards; C++ guarantees that this runs once even with
    // several threads.
    static const StateTable t = buildTables();
    return t;
}

QByteArray readWholeFile(const QString &Name)
{
    QFile f(resolveFileName(Name));
    if (!f.open(QIODevice::ReadOnly))
        throw EDateiFehler(QStringLiteral("Datei kann nicht geöffnet werden: ") + Name);
    return f.readAll();
}

void writeWholeFile(const QString &Name, const QByteArray &Daten)
{
    QString fehler;
    if (!writeFileAtomic(resolveFileName(Name), Daten, &fehler))
        throw EDateiFehler(QStringLiteral("Datei kann nicht geschrieben werden: ") + Name
                           + QStringLiteral(": ") + fehler);
}

// Escape converter: the older control-code set.
uint8_t escapeAfterMark(uint8_t c, int &zustand)
{
    // Only "U" leaves a follow-up state, and its 0 makes the caller emit nothing until the next
    // byte. Some codes differ from the state tables: "|s" is 31 here and 20 there.
    zustand = 0;
    switch (c) {
    case '#':
        return 164;
    case '&':
    case 'E':
        return 15;
    case '@':
        return 30;
    case 'A':
        return 16;
    case 'B':
        return 7;
    case 'C':
        return 28;
    case 'F':
        return 27;
    case 'H':
        return 3;
    case 'I':
        return 23;
    case 'K':
        return 8;
    case 'M':
    case 'P':
        return 4;
    case 'N':
        return 1;
    case 'S':
        return 14;
    case 'U':
        zustand = 2;
        return 0;
    case 'V':
        return 9;
    case 'W':
        return 6;
    case 'Z':
        return 5;
    case 'c':
        return 25;
    case 'g':
        return 11;
    case 'r':
        return 24;
    case 's':
        return 31;
    case 'u':
        return 22;
    case 'w':
        return 10;
    default:
        return c; // "|", "¤" and every other byte stand for themselves
    }
}

} // namespace

QByteArray konvertiereEscapeText(const QByteArray &Quelle)
{
    QByteArray out;
    out.reserve(Quelle.size() + 2);
    int zustand = 0; // 0 normal, 1 after the bar, 2 after bar and "U"
    bool umbruchGehalten = false;
    for (char ch : Quelle) {
        const auto c = uint8_t(ch);
        if (c == 26)
            break;
        // The verse end discards a held line break, so a, LF, 164 gives a and 0 without an 18.
        // After a bar this branch is skipped and 164 stands for itself.
        if (c == 164 && zustand == 0) {
            umbruchGehalten = false;
            out.append('\0');
            continue;
        }
        uint8_t t = 0;
        bool zweiByte = false; // "|-" gives "-" and 155
        if (c == 10) {
            t = 18;
        } else if (c == 13) {
            t = 0;
        } else if (c == 9) {
            t = 17;
        } else if (zustand == 1) {
            if (c == '-') {
                zweiByte = true;
                zustand = 0;
            } else {
                t = escapeAfterMark(c, zustand);
            }
        } else if (zustand == 2) {
            // The byte after "|U" is always consumed; everything except 2, 3, 4 and A, including
            // 1, gives code 2.
            t = c == '2' ? 19 : c == '3' ? 20 : c == '4' ? 21 : c == 'A' ? 6 : 2;
            zustand = 0;
        } else if (c == '|') {
            zustand = 1;
            t = 0;
        } else {
            t = c;
        }
        // A held break is written once any byte other than a verse end follows, even a bar that
        // emits nothing itself. Two line feeds before 164 therefore leave one 18, and a break
        // still held at the end of the input is dropped.
        if (umbruchGehalten) {
            out.append(char(18));
            umbruchGehalten = false;
        }
        if (zweiByte) {
            out.append('-');
            out.append(char(155));
        } else if (t == 18) {
            umbruchGehalten = true;
        } else if (t != 0) {
            out.append(char(t));
        }
    }
    out.append('\0');
    out.append(char(26));
    return out;
}

QByteArray konvertiereTabellenText(const QByteArray &Quelle)
{
    const StateTable &t = stateTables();
    QByteArray out;
    out.reserve(Quelle.size() + 2);
    int zustand = 1;
    for (qsizetype i = 0; i < Quelle.size(); ++i) {
        const auto c = uint8_t(Quelle[i]);
        // Without this skip the verse would end with a 29 just before its zero byte. The state is
        // left as it is.
        if (c == 10 && i + 1 < Quelle.size() && uint8_t(Quelle[i + 1]) == 164)
            continue;
        const Eintrag &e = t[size_t(zustand)][c];
        out.append(e.aus);
        if (e.folgeZustand != 0)
            zustand = e.folgeZustand;
    }
    out.append('\0');
    out.append(char(26));
    return out;
}

QByteArray konvertiereUnicodeText(const QString &Text)
{
    const StateTable &t = stateTables();
    QByteArray out;
    out.reserve(2 * Text.size() + 2);
    put16(out, 0xFEFF);
    int zustand = 1;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const char16_t c = Text.at(i).unicode();
        if (c == 10 && i + 1 < Text.size() && Text.at(i + 1).unicode() == 0xA4)
            continue;
        // The tables cover only 256 codes; higher characters are copied unchanged and do not end a
        // pending escape.
        if (c >= 256) {
            put16(out, c);
            continue;
        }
        const Eintrag &e = t[size_t(zustand)][c];
        // Table bytes are ANSI codes and need mapping to Unicode before they are written as 16-bit
        // units.
        for (char b : e.aus)
            put16(out, ansiCharToUnicode(uint8_t(b)));
        if (e.folgeZustand != 0)
            zustand = e.folgeZustand;
    }
    return out;
}

// XORs each byte with the top byte of a running state. After a zero (a zero unit in 16-bit text)
// the state restarts from the offset of the next byte, so a reader can start decoding at any verse
// knowing only its position. A zero at offset 9 sets the state to 10, and byte 10 is masked with
// VerwuerfelSchritt(10).
QByteArray verwuerfeln(const QByteArray &Daten, bool sechzehnBit)
{
    QByteArray out = Daten;
    const qsizetype start = sechzehnBit ? 2 : 0;
    uint32_t state = uint32_t(start);
    for (qsizetype i = start; i < out.size(); ++i) {
        // The restart is decided on the plain byte, so a decoder has to test the byte it has just
        // decoded, not the coded one.
        const auto klar = uint8_t(Daten[i]);
        state = VerwuerfelSchritt(state);
        out[i] = char(klar ^ verwuerfelMaske(state));
        if (sechzehnBit) {
            // Units start at even offsets, so a unit is complete only at an odd index; a zero high
            // byte alone must not restart the state.
            if ((i % 2) == 1 && klar == 0 && Daten[i - 1] == 0)
                state = uint32_t(i + 1);
        } else {
            if (klar == 26)
                break; // the bytes after the end mark stay as they are
            if (klar == 0)
                state = uint32_t(i + 1);
        }
    }
    return out;
}

void DateiVerwuerfeln(const QString &Quelle, const QString &Ziel)
{
    const QByteArray daten = readWholeFile(Quelle);
    const bool sechzehnBit = daten.startsWith("\xFF\xFE");
    writeWholeFile(Ziel, verwuerfeln(daten, sechzehnBit));
}

void TextDateiKonvertieren(const QString &Quelle, const QString &Ziel)
{
    const QByteArray daten = readWholeFile(Quelle);
    QByteArray out;
    if (daten.startsWith("\xFF\xFE") || daten.startsWith("\xEF\xBB\xBF")) {
        const QString text = decodeText(daten, TextEncoding::Ansi);
        out = konvertiereUnicodeText(joinLines(splitLines(text)));
    } else if (daten.contains("Version=")) {
        out = konvertiereTabellenText(daten);
    } else {
        out = konvertiereEscapeText(daten);
    }
    writeWholeFile(Ziel, out);
}

void TextDateiImportieren(const QString &Quelle, const QString &Ziel)
{
    const QFileInfo zi(Ziel);
    // QFileInfo gives "." as the path of a bare name. Leaving it out keeps the temporary name bare
    // like the target: "a.dat" gives "a.ebt", "dir/a.dat" gives "dir/a.ebt".
    const QString temp = (zi.path() == QLatin1String(".") && !Ziel.startsWith(QLatin1String("./"))
                              ? QString()
                              : zi.path() + QLatin1Char('/'))
                         + zi.completeBaseName() + QStringLiteral(".ebt");
    TextDateiKonvertieren(Quelle, temp);
    try {
        DateiVerwuerfeln(temp, Ziel);
    } catch (...) {
        // The unscrambled intermediate file must not stay behind when scrambling fails.
        QFile::remove(resolveFileName(temp));
        throw;
    }
    QFile::remove(resolveFileName(temp));
}

// Needs a seekable device and leaves it at the start, whatever its position was before. A stream
// shorter than the mark gives false.
bool HatUnicodeBom(QIODevice &Stream)
{
    Stream.seek(0);
    const QByteArray head = Stream.read(2);
    Stream.seek(0);
    return head == QByteArray("\xFF\xFE");
}

bool HatUtf8BomStream(QIODevice &Stream)
{
    Stream.seek(0);
    const QByteArray head = Stream.read(3);
    Stream.seek(0);
    return head == QByteArray("\xEF\xBB\xBF");
}
