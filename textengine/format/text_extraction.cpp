/*
 * Pulls marked passages, references and separated fields out of texts that carry their formatting
 * as control characters, and adds helpers for letters, numbers and packed tables. The
 * TTextExtractor methods walk a buffer from front to back, with the code 15 and the character
 * after it as the usual signpost. Where 8-bit and 16-bit forms follow the same rules they share a
 * template walk that reads through charAt. The field functions split the whole text and count from
 * 1, and they differ in whether Dest is cleared when a field is not found. The letter and OEM
 * tables are built on first use and only read afterwards.
 */
#include "textengine/format/text_extraction.h"

#include "core/code_pages.h"

#include <array>
#include <cstring>
#include <type_traits>

namespace {

// This character lies outside the 16-bit range, so it is a surrogate pair and must be handled as a
// string, not as a single QChar.
constexpr char16_t kFrakturG[] = u"\U0001D50A";
// Returned by NaechsteMarke when nothing is found. It lies above any real position, so a caller
// looking for the nearest mark can compare without a special case.
constexpr int kKeineMarke = 2147483643;
// Ends an entry early in a packed table whose slots are wider than the text in them.
constexpr uint8_t kFueller = 183;

// The range includes 4 and 15, so walks that give those codes a meaning of their own must test
// them before calling this.
bool isStyle(unsigned c) { return c >= 1 && c <= 20; }

// The characters of a zero-terminated 8-bit text as unsigned values.
template<class Puffer> unsigned charAt(const Puffer &p, int i)
{
    using Z = std::decay_t<decltype(p[i])>;
    // One-byte types are widened through uint8_t because plain char may be signed: 0xA7 would
    // otherwise become 4294967207 and match none of the comparisons.
    if constexpr (std::is_same_v<Z, QChar>)
        return p[i].unicode();
    else if constexpr (sizeof(Z) == 1)
        return static_cast<uint8_t>(p[i]);
    else
        return static_cast<char16_t>(p[i]);
}

std::array<uint8_t, 256> buildLetterTable()
{
    // Zero means that no mapping exists; GrossbuchstabeA and GrossbuchstabeW then return the
    // character unchanged.
    std::array<uint8_t, 256> t{};
    for (int c = 'A'; c <= 'Z'; ++c) {
        t[size_t(c)] = uint8_t(c);
        t[size_t(c + 32)] = uint8_t(c);
    }
    auto setze = [&t](uint8_t ziel, std::initializer_list<int> quellen) {
        for (int q : quellen)
            t[size_t(q)] = ziel;
    };
    // Accents are dropped but umlauts keep their own capital: 0xE9 becomes E, while 0xE4 becomes
    // 0xC4.
    setze('A', {0xC0, 0xC1, 0xC2, 0xC3, 0xC5, 0xE0, 0xE1, 0xE2, 0xE3, 0xE5});
    setze('C', {0xC7, 0xE7});
    setze('D', {0xD0});
    setze('E', {0xC8, 0xC9, 0xCA, 0xCB, 0xE8, 0xE9, 0xEA, 0xEB});
    setze('I', {0xCC, 0xCD, 0xCE, 0xCF, 0xEC, 0xED, 0xEE, 0xEF});
    setze('N', {0xD1, 0xF1});
    setze('O', {0xD2, 0xD3, 0xD4, 0xD5, 0xF0, 0xF2, 0xF3, 0xF4, 0xF5});
    // The dollar sign is folded to S as well, so upper-casing "$a" gives "SA".
    setze('S', {'$', 0x8A, 0x9A});
    setze('U', {0xD9, 0xDA, 0xDB, 0xF9, 0xFA, 0xFB});
    setze('Y', {0x9F, 0xDD, 0xFD, 0xFF});
    setze(0xC4, {0xC4, 0xE4});
    setze(0xD6, {0xD6, 0xF6});
    setze(0xDC, {0xDC, 0xFC});
    setze(0xDF, {0xDF});
    return t;
}

const std::array<uint8_t, 256> &letterTable()
{
    // A function-local static is built once, even when several threads arrive together.
    static const std::array<uint8_t, 256> t = buildLetterTable();
    return t;
}

std::array<uint8_t, 256> buildOemTable()
{
    std::array<uint8_t, 256> t{};
    for (int i = 0; i < 128; ++i)
        t[size_t(i)] = uint8_t(i);
    // In OEM fonts the codes 20 and 21 show the paragraph and section signs, which have the values
    // 182 and 167 in the ANSI code page.
    t[20] = 182;
    t[21] = 167;
    for (int i = 128; i < 240; ++i) {
        uint8_t b = 0;
        // A character without an ANSI counterpart leaves its entry at 0.
        if (unicodeCharToAnsi(oemCharToUnicode(uint8_t(i)), b))
            t[size_t(i)] = b;
    }
    auto setze = [&t](uint8_t ziel, std::initializer_list<int> quellen) {
        for (int q : quellen)
            t[size_t(q)] = ziel;
    };
    // Set after the loop, so these win over whatever the code page gave. Shading and box drawing
    // characters become plain look-alikes: 196, a horizontal line, turns into '-'.
    setze('_', {176, 177, 178, 219, 220, 223});
    setze(0xA6, {179, 180, 185, 186, 204});
    setze('+', {187, 188, 191, 192, 195, 197, 200, 201, 206, 217, 218});
    setze('-', {193, 194, 196, 202, 203, 205});
    t[213] = 'i';
    return t;
}

// The characters that form a mark when they directly follow a code 31; NaechsteMarke searches for
// these pairs and the EntferneMarken functions remove them.
bool isEndMark(unsigned a) { return a == 0xA7 || a == 0xDE || a == 0xAC; }

template<class Str> Str trimControls(const Str &s)
{
    // Blanks and control characters go from both ends but stay inside the text; a text made of
    // nothing else gives an empty result, since both loops stop when a meets e.
    int a = 0, e = int(s.size());
    while (a < e && charAt(s, a) <= 32)
        ++a;
    while (e > a && charAt(s, e - 1) <= 32)
        --e;
    return s.mid(a, e - a);
}

// The walk shared by the 8-bit and 16-bit forms of ExtraktAuszeichnung.
template<class Puffer, class Str, class Append>
void markupWalk(const Puffer &p, int laenge, const TAuszeichnung &a, Str &result, Append append)
{
    result = Str();
    const unsigned k1 = static_cast<uint8_t>(a[0]), k2 = static_cast<uint8_t>(a[1]);
    // Collects the text of all passages opened by 15 and k2, up to the next style code. Each 15 is
    // copied to the result, whatever follows it, and so separates the passages: with k2 = 'x', the
    // input 15 x a b 1 c 15 y d gives 15 a b 15.
    if (k1 == '&') {
        bool sammeln = false;
        for (int i = 0; i < laenge; ++i) {
            const unsigned c = charAt(p, i);
            if (c == 15) {
                append(result, 15);
                sammeln = i + 1 < laenge && charAt(p, i + 1) == k2;
                // Skips the character after the 15, which is part of the opening and not of the
                // text.
                ++i;
            } else if (isStyle(c)) {
                sammeln = false;
            } else if (sammeln) {
                append(result, c);
            }
        }
        return;
    }
    // This form selects the whole text, with its inner control codes kept and only the ends
    // trimmed.
    if (k1 == '-' && (k2 == 0 || k2 == ' ' || k2 == '-')) {
        Str alles;
        for (int i = 0; i < laenge; ++i)
            append(alles, charAt(p, i));
        result = trimControls(alles);
        return;
    }
    // Looks for the five characters 15, '$', k1, k2 and ':', hence the bound i + 4. Only the first
    // such passage is taken, and without one the result stays empty.
    for (int i = 0; i + 4 < laenge; ++i) {
        if (charAt(p, i) == 15 && charAt(p, i + 1) == '$' && charAt(p, i + 2) == k1
            && charAt(p, i + 3) == k2 && charAt(p, i + 4) == ':') {
            for (int j = i + 5; j < laenge; ++j) {
                const unsigned c = charAt(p, j);
                // The passage ends before a 29 or 31, or else at the end of the text; other
                // control codes are copied along.
                if (c == 29 || c == 31)
                    break;
                append(result, c);
            }
            return;
        }
    }
}

template<class Puffer, class Str, class Append>
void passageWalk(const Puffer &p, int laenge, Str &result, Append append)
{
    result = Str();
    // Takes the first passage opened by 15 and '!', up to the next character below 32 or the end
    // of the text.
    for (int i = 0; i + 1 < laenge; ++i) {
        if (charAt(p, i) == 15 && charAt(p, i + 1) == '!') {
            for (int j = i + 2; j < laenge && charAt(p, j) >= 32; ++j)
                append(result, charAt(p, j));
            return;
        }
    }
}

void appendAnsi(QByteArray &s, unsigned c) { s.append(char(uint8_t(c))); }

void appendUni(QString &s, unsigned c) { s.append(QChar(char16_t(c))); }

// The reference walk of the 16-bit forms; `ex` joins with "\" and leaves
// out the fraktur mark.
void referenceWalkU(const TTextUni &d, QString &result, bool ex)
{
    result.clear();
    const QString trenner = ex ? QStringLiteral("\\") : QStringLiteral("; ");
    const QString frakturG = QString::fromUtf16(kFrakturG);
    // inRef holds while the text of a reference is being read, fortgesetzt while text after a 15
    // '}' is taken in its place. marke remembers that a discarded piece contained the fraktur
    // sign, so that it can be added to the next piece written.
    bool inRef = false, fortgesetzt = false, marke = false;
    QString stueck;
    auto flush = [&] {
        // A lone backslash is the start set by a code 4 or 15 '}' with no text after it, so it is
        // not written out.
        if (!stueck.isEmpty() && stueck != QLatin1String("\\")) {
            if (!result.isEmpty())
                result += trenner;
            result += stueck;
            if (marke) {
                result += frakturG;
                marke = false;
            }
        }
        stueck.clear();
    };
    const int n = d.Laenge;
    for (int i = 0; i < n; ++i) {
        const unsigned c = d.Puffer[size_t(i)];
        if (c == 4) {
            // Closes the piece before it, so two references in a row stay apart: 4 A 4 B gives
            // "\A; \B" when ex is false.
            flush();
            stueck = QStringLiteral("\\");
            inRef = true;
        } else if (c == 15) {
            if (inRef && i + 1 < n && d.Puffer[size_t(i + 1)] == u'}') {
                // The text so far is thrown away and what follows replaces it: 4 x 15 '}' y gives
                // "\y". If x held the fraktur sign and ex is false, the sign is appended after y.
                if (!ex && stueck.contains(frakturG))
                    marke = true;
                stueck = QStringLiteral("\\");
                fortgesetzt = true;
                inRef = false;
                ++i;
            } else {
                // Any other 15 drops the unfinished piece instead of writing it and ends the
                // reference.
                stueck.clear();
                inRef = fortgesetzt = false;
            }
        } else if (c == 31) {
            // The character after a 31 is its argument and is always skipped, so it never lands in
            // the text; at the end of the buffer it reads as 0.
            const unsigned arg = i + 1 < n ? d.Puffer[size_t(i + 1)] : 0;
            ++i;
            // Argument '1' switches collecting on or off. A piece begun this way has no leading
            // backslash, because flush has emptied stueck.
            if (arg == '1') {
                inRef = !inRef;
                flush();
            }
        } else if (c == 30) {
            // The code 30 also takes one argument character, which must not be collected as text.
            ++i;
        } else if (isStyle(c)) {
            flush();
            inRef = fortgesetzt = false;
        } else if (c >= 32) {
            if (inRef || fortgesetzt)
                stueck.append(QChar(char16_t(c)));
        }
    }
    // A reference that runs to the end of the text has no closing code, so its last piece is
    // written here.
    flush();
}

void removeFirst(QString &s, QStringView marke)
{
    const int p = int(s.indexOf(marke));
    if (p >= 0)
        s.remove(p, marke.size());
}

void removeFirstAnsi(QByteArray &s, QByteArrayView marke)
{
    const int p = int(s.indexOf(marke));
    if (p >= 0)
        s.remove(p, marke.size());
}

template<class Str> Str withoutQuotes(Str f)
{
    // The two ends are treated independently: a text with only an opening quote loses it too, and
    // a text that is a single quote becomes empty.
    if (f.endsWith('"'))
        f.chop(1);
    if (f.startsWith('"'))
        f.remove(0, 1);
    return f;
}

QString numberInWords(int64_t n)
{
    static const char *const einer[] = {"",         "ein",      "zwei",    "drei",     "vier",
                                        "fünf",     "sechs",    "sieben",  "acht",     "neun",
                                        "zehn",     "elf",      "zwölf",   "dreizehn", "vierzehn",
                                        "fünfzehn", "sechzehn", "siebzehn"};
    static const char *const zehner[] = {"",        "zehn",    "zwanzig", "dreißig", "vierzig",
                                         "fünfzig", "sechzig", "siebzig", "achtzig", "neunzig"};
    // Zero gives an empty text, so round numbers need no special case: 300 is "drei", "hundert"
    // and nothing more.
    if (n <= 0)
        return {};
    // The numbers up to 17 come from the table because sechzehn and siebzehn are irregular; 18 and
    // 19 are composed, 18 as "acht" and "zehn".
    if (n <= 17)
        return QString::fromUtf8(einer[n]);
    if (n <= 19)
        return QString::fromUtf8(einer[n % 10]) + QStringLiteral("zehn");
    if (n <= 99) {
        const QString z = QString::fromUtf8(zehner[n / 10]);
        // German puts the unit before the ten: 42 becomes "zweiundvierzig".
        return n % 10 == 0 ? z : QString::fromUtf8(einer[n % 10]) + QStringLiteral("und") + z;
    }
    if (n <= 999)
        return numberInWords(n / 100) + QStringLiteral("hundert") + numberInWords(n % 100);
    if (n <= 999999)
        return numberInWords(n / 1000) + QStringLiteral("tausend") + numberInWords(n % 1000);
    // Million is feminine and has a plural, hence "einemillion" but "zweimillionen". There is no
    // larger unit: a thousand million becomes "eintausendmillionen".
    const int64_t mio = n / 1000000;
    return (mio == 1 ? QStringLiteral("eine") : numberInWords(mio)) + QStringLiteral("million")
           + (mio > 1 ? QStringLiteral("en") : QString()) + numberInWords(n % 1000000);
}

} // namespace

// --- TTextExtractor ---------------------------------------------------------

void TTextExtractor::ExtraktAuszeichnung(const TTextAnsi &Daten, const TAuszeichnung &Auszeichnung,
                                         QByteArray &Result)
{
    markupWalk(Daten.Puffer, Daten.Laenge, Auszeichnung, Result, appendAnsi);
}

void TTextExtractor::ExtraktAuszeichnungU(const TTextUni &Daten, const TAuszeichnung &Auszeichnung,
                                          QString &Result)
{
    markupWalk(Daten.Puffer, Daten.Laenge, Auszeichnung, Result, appendUni);
}

void TTextExtractor::ExtraktStellenangabe(const TTextAnsi &Daten, QByteArray &Result)
{
    passageWalk(Daten.Puffer, Daten.Laenge, Result, appendAnsi);
}

// Moves P along, so repeated calls return one passage after another. P ends on the character that
// closed the passage, or on the terminating zero when no more was found; an empty Result alone
// does not tell the end, since a passage can be empty.
void TTextExtractor::ExtraktStellenangabeP(const char *&P, QByteArray &Result)
{
    Result.clear();
    if (!P)
        return;
    // Reading P[1] stays inside the text because *P is not the terminating zero.
    while (*P && !(P[0] == 15 && P[1] == '!'))
        ++P;
    if (!*P)
        return;
    P += 2;
    // The cast keeps umlauts, which are negative as signed char, from ending the passage; the
    // terminating zero is below 32 and stops the loop as well.
    while (static_cast<uint8_t>(*P) >= 32)
        Result.append(*P++);
}

void TTextExtractor::ExtraktStellenangabePU(const char16_t *&P, QString &Result)
{
    Result.clear();
    if (!P)
        return;
    while (*P && !(P[0] == 15 && P[1] == u'!'))
        ++P;
    if (!*P)
        return;
    P += 2;
    while (*P >= 32)
        Result.append(QChar(*P++));
}

// Follows the same states as referenceWalkU but writes neither backslashes nor the fraktur sign.
// As there, 15 '}' replaces the text before it: 4 "Joh 3,16" 15 '}' "Mt 5" 1 gives "Mt 5".
void TTextExtractor::ExtraktVerweis(const TTextAnsi &Daten, QByteArray &Result)
{
    Result.clear();
    bool inRef = false, fortgesetzt = false;
    QByteArray stueck;
    auto flush = [&] {
        if (!stueck.isEmpty()) {
            if (!Result.isEmpty())
                Result += "; ";
            Result += stueck;
        }
        stueck.clear();
    };
    const int n = Daten.Laenge;
    for (int i = 0; i < n; ++i) {
        const unsigned c = static_cast<uint8_t>(Daten.Puffer[size_t(i)]);
        if (c == 4) {
            flush();
            inRef = true;
        } else if (c == 15) {
            if (inRef && i + 1 < n && Daten.Puffer[size_t(i + 1)] == '}') {
                stueck.clear();
                fortgesetzt = true;
                inRef = false;
                ++i;
            } else {
                stueck.clear();
                inRef = fortgesetzt = false;
            }
        } else if (c == 31) {
            const unsigned arg = i + 1 < n ? static_cast<uint8_t>(Daten.Puffer[size_t(i + 1)]) : 0;
            ++i;
            if (arg == '1') {
                inRef = !inRef;
                flush();
            }
        } else if (isStyle(c)) {
            flush();
            inRef = fortgesetzt = false;
        } else if (c >= 32) {
            if (inRef || fortgesetzt)
                stueck.append(char(c));
        }
    }
    flush();
}

void TTextExtractor::ExtraktVerweisU(const TTextUni &Daten, QString &Result)
{
    referenceWalkU(Daten, Result, false);
}

void TTextExtractor::ExtraktVerweisU_Ex(const TTextUni &Daten, QString &Result)
{
    referenceWalkU(Daten, Result, true);
}

// Returns the text between 15 AStartChar and the next character below 32. Unlike passageWalk it
// insists on that closing character: a passage running to the end of the text gives an empty
// Result. For 15 a x y z 2, i is 0 and j is 5, so the length is 3.
void TTextExtractor::OneControlAfterChar(const TTextUni &Daten, QChar AStartChar, QString &Result)
{
    Result.clear();
    const int n = Daten.Laenge;
    for (int i = 0; i + 1 < n; ++i) {
        if (Daten.Puffer[size_t(i)] == 15 && Daten.Puffer[size_t(i + 1)] == AStartChar.unicode()) {
            for (int j = i + 2; j < n; ++j) {
                if (Daten.Puffer[size_t(j)] < 32) {
                    Result = QString(reinterpret_cast<const QChar *>(Daten.Puffer.data() + i + 2),
                                     j - i - 2);
                    return;
                }
            }
            return;
        }
    }
}

// --- markers and codes ------------------------------------------------------

void EntferneMarkenA(QByteArray &S)
{
    // Removes all occurrences, whereas EntferneMarken and EntferneMarkenShort take out the first
    // of each kind.
    for (const char *m : {"\x1f\xa7", "\x1f\xde", "\x1f\xac"})
        S.replace(QByteArray(m), QByteArray());
}

void EntferneMarken(QString &S)
{
    for (const char16_t *m : {u"\x1f\u00a7", u"\x1f\u00de", u"\x1f\u00ac"})
        removeFirst(S, QStringView(m));
}

void EntferneMarkenShort(QByteArray &S)
{
    for (const char *m : {"\x1f\xa7", "\x1f\xde", "\x1f\xac"})
        removeFirstAnsi(S, QByteArrayView(m));
}

// Offset and result count from 1, and an Offset below 1 is treated as 1. A 29 counts by itself, a
// 31 only with an end mark behind it: in "ab" followed by 29 the result is 3.
int NaechsteMarke(const QString &S, int Offset)
{
    for (int i = std::max(Offset, 1) - 1; i < S.size(); ++i) {
        const char16_t c = S[i].unicode();
        if (c == 29 || (c == 31 && i + 1 < S.size() && isEndMark(S[i + 1].unicode())))
            return i + 1;
    }
    return kKeineMarke;
}

QString EntferneCodes30und31(const QString &S)
{
    bool gefunden = false;
    // This pass only looks, so a text without these codes is returned unchanged.
    for (int i = 0; i + 1 < S.size() && !gefunden; ++i)
        gefunden = S[i] == QChar(30) || S[i] == QChar(31);
    if (!gefunden)
        return S;
    QString t = S;
    for (int i = 0; i + 1 < t.size(); ++i) {
        if (t[i] == QChar(30) || t[i] == QChar(31)) {
            // The code and its argument are overwritten first and removed together at the end,
            // which keeps the index valid during the walk. Skipping the argument means that a 30
            // or 31 in that place is not read as a new code.
            t[i] = QChar(1);
            t[i + 1] = QChar(1);
            ++i;
        }
    }
    t.remove(QChar(1));
    return t;
}

// --- fields -----------------------------------------------------------------

void HoleFeldKA(QByteArray &Dest, int MaxLen, int N, const QByteArray &S)
{
    const int k = int(S.indexOf(',')), b = int(S.indexOf('|'));
    // The separator that occurs first decides for the whole line: field 2 of "a|b,c" is "b,c", and
    // field 2 of "a,b|c" is "b|c".
    const char trenner = (b >= 0 && (k < 0 || b < k)) ? '|' : ',';
    const QList<QByteArray> felder = S.split(trenner);
    // A field number out of range, like an empty field below, leaves Dest as it was, so the caller
    // can preset a default.
    if (N < 1 || N > felder.size())
        return;
    QByteArray f = withoutQuotes(felder[N - 1]);
    if (f.isEmpty())
        return;
    // MaxLen counts bytes; a negative value is treated as 0 and gives an empty text.
    Dest = f.left(std::max(0, MaxLen));
}

void HoleFeldKAW(QString &Dest, int N, const QString &S)
{
    // Chooses the separator as HoleFeldKA does and also keeps Dest when the field is missing or
    // empty, but sets no length limit.
    const int k = int(S.indexOf(QLatin1Char(','))), b = int(S.indexOf(QLatin1Char('|')));
    const QChar trenner = (b >= 0 && (k < 0 || b < k)) ? QLatin1Char('|') : QLatin1Char(',');
    const QStringList felder = S.split(trenner);
    if (N < 1 || N > felder.size())
        return;
    const QString f = withoutQuotes(felder[N - 1]);
    if (!f.isEmpty())
        Dest = f;
}

void HoleFeldMitTrenner(QString &Dest, int N, const QString &S, QChar Trenner)
{
    // Dest is emptied even if the field does not exist. As this happens before S is split, Dest
    // and S must not be the same object.
    Dest.clear();
    const QStringList felder = S.split(Trenner);
    if (N >= 1 && N <= felder.size())
        Dest = withoutQuotes(felder[N - 1]);
}

void HoleFeldMitTrennerA(QByteArray &Dest, int N, const QByteArray &S, char Trenner)
{
    Dest.clear();
    const QList<QByteArray> felder = S.split(Trenner);
    if (N >= 1 && N <= felder.size())
        Dest = withoutQuotes(felder[N - 1]);
}

void HoleTabFeld(QString &Dest, int N, const QString &S)
{
    Dest.clear();
    const QStringList felder = S.split(QLatin1Char('\t'));
    // Tab fields lose blanks and control characters at their ends but keep their quotes.
    if (N >= 1 && N <= felder.size())
        Dest = trimControls(felder[N - 1]);
}

void HoleTabFeldA(QByteArray &Dest, int N, const QByteArray &S)
{
    Dest.clear();
    const QList<QByteArray> felder = S.split('\t');
    if (N >= 1 && N <= felder.size())
        Dest = trimControls(felder[N - 1]);
}

// --- packed tables ------------------------------------------------------------

void HoleTabellenEintragAb(QByteArray &Dest, QByteArrayView Table, int Offset, int Width, int Index)
{
    Dest.clear();
    if (Index < 0 || Width <= 0 || Offset < 0)
        return;
    // Computed in 64 bits so that a large Index cannot overflow. Index 2 with Width 10 and Offset
    // 3 starts at byte 23 and reads at most through byte 32; the end of the table or a filler byte
    // cuts the entry short.
    const qint64 start = qint64(Index) * Width + Offset;
    for (qint64 i = start; i < start + Width && i < Table.size(); ++i) {
        if (static_cast<uint8_t>(Table[i]) == kFueller)
            break;
        Dest.append(Table[i]);
    }
}

QByteArray HoleTabellenEintrag(QByteArrayView Table, int Index, int Width)
{
    QByteArray d;
    HoleTabellenEintragAb(d, Table, 0, Width, Index);
    return d;
}

QByteArray HoleTabellenEintragShort(QByteArrayView Table, int Index, int Width)
{
    return HoleTabellenEintrag(Table, Index, Width).left(255);
}

uint8_t HoleTabellenByte(QByteArrayView Table, int Width, int Index, int Offset)
{
    const qint64 p = qint64(Index) * Width + Offset;
    // A position outside the table gives 0, which the caller cannot tell from a stored 0.
    if (Index < 0 || Width < 0 || Offset < 0 || p >= Table.size())
        return 0;
    return static_cast<uint8_t>(Table[p]);
}

// --- letters and code pages ---------------------------------------------------

char GrossbuchstabeA(char C)
{
    // The cast matters: a negative char would index in front of the table.
    const uint8_t r = letterTable()[static_cast<uint8_t>(C)];
    return r ? char(r) : C;
}

char16_t GrossbuchstabeW(char16_t W)
{
    // The table covers single-byte values, so characters from 256 up, such as Greek letters, are
    // returned unchanged.
    if (W >= 256)
        return W;
    const uint8_t r = letterTable()[W];
    return r ? char16_t(r) : W;
}

void GrossschreibenA(QByteArray &S)
{
    for (char &c : S)
        c = GrossbuchstabeA(c);
}

void GrossschreibenW(QString &S)
{
    for (QChar &c : S)
        c = QChar(GrossbuchstabeW(c.unicode()));
}

void GrossschreibenPChar(char *P)
{
    // Works in place because each character maps to exactly one; a null pointer is accepted and
    // does nothing.
    for (; P && *P; ++P)
        *P = GrossbuchstabeA(*P);
}

uint8_t OemZeichenUebersetzen(uint8_t B)
{
    static const std::array<uint8_t, 256> t = buildOemTable();
    return t[B];
}

// --- other helpers ------------------------------------------------------------

bool IstNurZiffern(QByteArrayView S)
{
    // An empty text counts as all digits, so callers that need a number must test for that
    // themselves.
    for (char c : S)
        if (c < '0' || c > '9')
            return false;
    return true;
}

int ErsteJokerPosition(QByteArrayView S)
{
    // Positions count from 1, which leaves 0 free for "none": "ab*" gives 3.
    for (qsizetype i = 0; i < S.size(); ++i)
        if (S[i] == '*' || S[i] == '?')
            return int(i) + 1;
    return 0;
}

bool ErsetzeErstesA(QByteArray &S, const QByteArray &Alt, const QByteArray &Neu)
{
    const int p = int(S.indexOf(Alt));
    // An empty Alt would be found at position 0 and insert Neu at the front, so it is refused.
    if (p < 0 || Alt.isEmpty())
        return false;
    S.replace(p, Alt.size(), Neu);
    return true;
}

QString EntferneStellenVorDoppelpunkt(QString S)
{
    auto gehoertDazu = [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('*') || c == QLatin1Char(',')
               || c == QLatin1Char('-') || c == QLatin1Char('.')
               || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    };
    // Each pass removes one colon together with the digits, blanks and signs directly before it,
    // so the loop ends when no colon is left. "Joh 3,16: Text" becomes "Joh Text".
    for (int p = int(S.indexOf(QLatin1Char(':'))); p >= 0; p = int(S.indexOf(QLatin1Char(':')))) {
        int a = p;
        while (a > 0 && gehoertDazu(S[a - 1]))
            --a;
        S.remove(a, p - a + 1);
    }
    return S;
}

QString TextNachZahlenklammer(const QString &S)
{
    const int auf = int(S.indexOf(QLatin1Char('(')));
    if (auf < 0)
        return S;
    const int zu = int(S.indexOf(QLatin1Char(')'), auf + 1));
    // At least one character must stand between the brackets, so "()" leaves S unchanged.
    if (zu < 0 || zu < auf + 2)
        return S;
    // Only the characters next to the brackets are tested, so "(1-3)" counts as well. Whatever
    // stands before the bracket is dropped too: "(12) Text" gives "Text".
    if (!S[auf + 1].isDigit() || !S[zu - 1].isDigit())
        return S;
    return S.mid(zu + 1).trimmed();
}

int HoleFremdtextTyp(const TBibDesc &Desc)
{
    // The first match decides when several flags are set.
    if (Desc.Ist.Enthaelt(tis2Griechisch))
        return 1;
    if (Desc.Ist.Enthaelt(tis3OlbTypTsk))
        return 2;
    if (Desc.Ist.Enthaelt(tis3OlbTypImportNT))
        return 3;
    return 0;
}

void SetzeFremdtextTyp(int Typ, TBibDesc &Desc)
{
    // An unknown type changes nothing, not even the flags already set.
    if (Typ < 0 || Typ > 3)
        return;
    // All flags of this group are taken out first; an older one left in place could be found first
    // by HoleFremdtextTyp and hide the new type.
    for (int f :
         {int(tis2Griechisch), int(tis2Hebraeisch), int(tis3OlbTypTsk), int(tis3OlbTypImportNT)})
        Desc.Ist.Ausschliessen(f);
    if (Typ == 1)
        Desc.Ist.Einschliessen(tis2Griechisch);
    else if (Typ == 2)
        Desc.Ist.Einschliessen(tis3OlbTypTsk);
    else if (Typ == 3)
        Desc.Ist.Einschliessen(tis3OlbTypImportNT);
}

QByteArray HoleSpeicher(int Size) { return QByteArray(std::max(0, Size), '\0'); }

bool SpeicherGleich(const void *A, const void *B, int Count)
{
    // A Count of 0 or less counts as equal, and the pointers are then not read.
    return Count <= 0 || std::memcmp(A, B, size_t(Count)) == 0;
}

QString ZahlWort(int64_t N)
{
    if (N < 0)
        return QStringLiteral("minus ") + ZahlWort(-N);
    // Zero and one need their own words here, because numberInWords returns nothing for 0 and the
    // combining form "ein" for 1.
    if (N == 0)
        return QStringLiteral("null");
    if (N == 1)
        return QStringLiteral("eins");
    return numberInWords(N);
}

void ZahlInWorte(QString &S)
{
    // Only the first 255 characters are examined and converted. S is replaced as a whole on
    // success and stays as it was otherwise.
    const QString t = S.left(255);
    if (t.isEmpty())
        return;
    // Keeps out signs and blanks, which toInt would accept.
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return;
    bool ok = false;
    const int n = t.toInt(&ok);
    // A number above 2147483647 does not fit an int and leaves S unchanged.
    if (!ok || n < 0)
        return;
    QString w = ZahlWort(n);
    // Umlauts get their capitals but the sharp s has none in the letter table, so "30" becomes
    // "DREIßIG".
    GrossschreibenW(w);
    S = w;
}

// Befehle is read as sections headed by a name in square brackets, and only lines below the header
// matching Abschnitt count, ignoring case. A command is E, a line number, the old text and the new
// text, separated by the double dagger: E2‡alt‡neu replaces the first "alt" in the second line.
// Commands run in order, so a later one sees the changes of those before it.
void AbschnittBefehleAnwenden(const QString &Abschnitt, const QStringList &Befehle,
                              QStringList &Zeilen)
{
    if (Befehle.isEmpty() || Zeilen.isEmpty())
        return;
    try {
        const QString kopf = QLatin1Char('[') + Abschnitt.toLower() + QLatin1Char(']');
        bool aktiv = false;
        for (const QString &zeile : Befehle) {
            if (zeile.startsWith(QLatin1Char('['))) {
                aktiv = zeile.toLower() == kopf;
                continue;
            }
            if (!aktiv || zeile.isEmpty() || zeile[0] != QLatin1Char('E'))
                continue;
            // The fields are separated by the byte 0x87 of the ANSI code page.
            QString rest = zeile.mid(1);
            // Depending on how the list was decoded, that byte arrives as U+0087 or as the double
            // dagger U+2021; both are brought to one form before splitting.
            rest.replace(QChar(0x87), QChar(0x2021));
            const QStringList f = rest.split(QChar(0x2021));
            if (f.size() < 3)
                continue;
            const QString &alt = f[1];
            const QString &neu = f[2];
            // An empty old text would match everywhere. An empty new text is allowed and deletes
            // the old one; it needs its own test because contains is true for an empty text.
            if (alt.isEmpty() || (!neu.isEmpty() && alt.contains(neu)))
                continue;
            bool ok = false;
            const int nr = f[0].trimmed().toInt(&ok);
            auto ersetze = [&](QString &z) {
                const int p = int(z.indexOf(alt));
                if (p >= 0)
                    z.replace(p, alt.size(), neu);
            };
            // Without a positive number the command applies to all lines, at most once in each; a
            // number past the last line is ignored.
            if (!ok || nr <= 0) {
                for (QString &z : Zeilen)
                    ersetze(z);
            } else if (nr - 1 < Zeilen.size()) {
                ersetze(Zeilen[nr - 1]);
            }
        }
    } catch (...) {
        // A broken command list changes nothing more.
    }
}
