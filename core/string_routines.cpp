/*
 * Converts, searches, edits, splits and escapes text in two forms: UTF-16 strings and byte
 * strings. The work is done by templates in the unnamed namespace, and most public functions only
 * choose the string type and the variant. Many of the functions for short byte strings also pass
 * their result through cutShort, which limits it to kShortStringMax bytes. Positions handed to
 * callers count from 1 with 0 for "not found" unless noted, while the templates use Qt's indexes
 * from 0, so the + 1 and - 1 steps mark the border between the two.
 */
#include "core/string_routines.h"

#include "core/code_pages.h"
#include "core/int_parse.h"

#include <algorithm>

namespace {

inline char16_t code(QChar c) { return c.unicode(); }
// The cast to an unsigned byte keeps codes from 128 up positive: 0xE9 becomes 233 and not 0xFFE9,
// so it can equal a quote character passed as a number.
inline char16_t code(char c) { return static_cast<uint8_t>(c); }

inline QString own(QStringView v) { return v.toString(); }
inline QByteArray own(QByteArrayView v) { return v.toByteArray(); }

inline void replaceAt(QString &s, qsizetype pos, qsizetype len, QStringView rep)
{
    s.replace(pos, len, rep.data(), rep.size());
}
inline void replaceAt(QByteArray &s, qsizetype pos, qsizetype len, QByteArrayView rep)
{
    s.replace(pos, len, rep);
}

// Takes its own copy, so the caller has to assign the result back; a string within the limit comes
// back unchanged.
template<typename Str> Str cutShort(Str s)
{
    if (s.size() > kShortStringMax)
        s.truncate(kShortStringMax);
    return s;
}

// The second loop stops at b, so a string made up only of strippable characters gives an empty
// result and e never passes b.
template<typename Str, typename View> Str trimIf(View s, bool (*strip)(char16_t))
{
    qsizetype b = 0, e = s.size();
    while (b < e && strip(code(s[b])))
        ++b;
    while (e > b && strip(code(s[e - 1])))
        --e;
    return own(s.sliced(b, e - b));
}

// Covers tab, CR, LF and code 0 as well as the blank, but not the no-break space (code 160).
bool isControlOrBlank(char16_t c) { return c <= 32; }
bool isBlank(char16_t c) { return c == u' '; }

// One pass of "find, replace, search again from the start". After a
// replacement at `pos` no occurrence can start before pos - len(sub) + 1,
// so the search resumes there: same result as a restart, without the cost.
template<typename Str, typename View> bool replaceAllRestarting(Str &s, View sub, View rep)
{
    if (sub.isEmpty())
        return false;
    // Removing "ab" from "aabb" shows the restart: the match at 1 leaves "ab", the search resumes
    // at max(0, 1 - 2 + 1) = 0, finds the new match and leaves an empty string.
    qsizetype pos = s.indexOf(sub);
    if (pos < 0)
        return false;
    // With "a" replaced by "aa", "aba" becomes "aabaa": the inserted text is not searched again.
    // The pieces are collected in out because s must stay unchanged while its slices and positions
    // are in use.
    if (View(rep).indexOf(sub) >= 0) {
        // The restart would never end: one left-to-right pass.
        Str out;
        qsizetype from = 0;
        while (pos >= 0) {
            out.append(View(s).sliced(from, pos - from));
            out.append(rep);
            from = pos + sub.size();
            pos = s.indexOf(sub, from);
        }
        out.append(View(s).sliced(from));
        s = out;
        return true;
    }
    while (pos >= 0) {
        replaceAt(s, pos, sub.size(), rep);
        pos = s.indexOf(sub, std::max<qsizetype>(0, pos - sub.size() + 1));
    }
    return true;
}

// An empty sub would be found at position 0 and reported as a removal, so it is turned away first.
// Without a match s stays as it is.
template<typename Str, typename View> bool removeFirst(Str &s, View sub)
{
    if (sub.isEmpty())
        return false;
    const qsizetype pos = s.indexOf(sub);
    if (pos < 0)
        return false;
    s.remove(pos, sub.size());
    return true;
}

template<typename Str, typename View> bool replaceFirst(Str &s, View sub, View rep)
{
    if (sub.isEmpty())
        return false;
    const qsizetype pos = s.indexOf(sub);
    if (pos < 0)
        return false;
    replaceAt(s, pos, sub.size(), rep);
    return true;
}

// Maps each character once by its original value, so swaps work: from "ab" to "ba" turns "aab"
// into "bba". If a character occurs twice in from, its first place counts. Sets of unequal length
// leave the text unchanged.
template<typename Str, typename View> Str translate(const Str &s, View from, View to)
{
    if (from.size() != to.size())
        return s;
    Str out = s;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const qsizetype k = from.indexOf(out[i]);
        if (k >= 0)
            out[i] = to[k];
    }
    return out;
}

// set is a collection of single characters and not a substring; each character of s that occurs in
// it is dropped.
template<typename Str, typename View> Str filter(View s, View set)
{
    Str out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i)
        if (!set.contains(s[i]))
            out.append(s[i]);
    return out;
}

// Removes each element together with its content. The opening tag must be exactly "<tag>", in the
// same case and without attributes.
template<typename Str, typename View> void removeTags(Str &s, View tag)
{
    Str open, close;
    open.append('<');
    open.append(tag);
    open.append('>');
    close.append('<');
    close.append('/');
    close.append(tag);
    close.append('>');
    for (;;) {
        const qsizetype a = s.indexOf(open);
        if (a < 0)
            return;
        // Searching from a skips closing tags that stand before the opening one. If none follows,
        // no later opening tag can have one either, so the loop may end.
        const qsizetype b = s.indexOf(close, a);
        if (b < 0)
            return;
        s.remove(a, b + close.size() - a);
    }
}

// s is trimmed even when the result is false. Just one pair goes and the inside is not trimmed
// again: " ((a) ) " becomes "(a) ".
template<typename Str, typename View> bool stripParens(Str &s)
{
    s = trimIf<Str, View>(View(s), isControlOrBlank);
    if (s.size() >= 2 && s.front() == '(' && s.back() == ')') {
        s = s.sliced(1, s.size() - 2);
        return true;
    }
    return false;
}

// n is the total length wanted, not the number of characters to add; a longer string is returned
// uncut, and a zero or negative n changes nothing.
template<typename Str> Str padRight(const Str &s, typename Str::value_type c, int n)
{
    if (s.size() >= n)
        return s;
    Str out = s;
    out.append(Str(n - s.size(), c));
    return out;
}

// As with padRight, n is the total length: "7" with '0' and 3 gives "007".
template<typename Str> Str padLeft(const Str &s, typename Str::value_type c, int n)
{
    if (s.size() >= n)
        return s;
    return Str(n - s.size(), c) + s;
}

// Splits at the first c: "a=b=c" gives "a" and "b=c". Without c the whole text goes to before,
// after is emptied and the result is false. Either pointer may be null. before is written while s
// is still needed for after, so it must not be the string that s views.
template<typename Str, typename View, typename Ch>
bool splitAt(View s, Ch c, Str *before, Str *after)
{
    const qsizetype pos = s.indexOf(c);
    if (pos < 0) {
        if (before)
            *before = own(s);
        if (after)
            after->clear();
        return false;
    }
    if (before)
        *before = own(s.first(pos));
    if (after)
        *after = own(s.sliced(pos + 1));
    return true;
}

// Word scanning shared by the plain, short and quoted forms. A word is a
// maximal run of non-delimiters; with a quote character, delimiters between
// quote characters do not end a word, a quote character is never a
// delimiter, and an opening quote character starts a new word.
template<typename View> bool wordPosition(int n, View s, View delims, int &p, int quote = -1)
{
    // p counts from 1 and stays 0 when there is no such word. For "a,,b" with "," word 1 is at 1
    // and word 2 at 4, since a run of delimiters counts as one.
    p = 0;
    if (n < 1)
        return false;
    int count = 0;
    qsizetype i = 0;
    const qsizetype len = s.size();
    // The default quote of -1 equals no character code, so the plain forms run through the same
    // code with quoting switched off.
    auto isDelim = [&](qsizetype k) { return int(code(s[k])) != quote && delims.contains(s[k]); };
    while (i < len) {
        while (i < len && isDelim(i))
            ++i;
        if (i >= len)
            break;
        if (++count == n) {
            p = int(i + 1);
            return true;
        }
        const qsizetype start = i;
        bool inQuote = false;
        while (i < len && (inQuote || !isDelim(i))) {
            if (int(code(s[i])) == quote) {
                // A quote character in the middle of a word ends it and starts the next: a"b,c"
                // holds the word a at position 1 and the word "b,c", quotes included, at position
                // 2. A closing quote does not end the word, and an unclosed one runs to the end of
                // the text.
                if (!inQuote && i != start)
                    break;
                inQuote = !inQuote;
            }
            ++i;
        }
    }
    return false;
}

// The scan below must follow the same quote and delimiter rules as wordPosition, or the word's end
// would not fit the position found. Quote characters stay in the result; a missing word gives an
// empty string.
template<typename Str, typename View> Str extractWord(int n, View s, View delims, int quote = -1)
{
    int p = 0;
    if (!wordPosition(n, s, delims, p, quote))
        return {};
    const qsizetype start = p - 1;
    qsizetype i = start;
    bool inQuote = false;
    while (i < s.size() && (inQuote || int(code(s[i])) == quote || !delims.contains(s[i]))) {
        if (int(code(s[i])) == quote) {
            if (!inQuote && i != start)
                break;
            inQuote = !inQuote;
        }
        ++i;
    }
    return own(s.sliced(p - 1, i - (p - 1)));
}

// Fills from the right, four bits at a time, so the result is zero-padded and higher digits that
// do not fit are dropped: 0x1A with 4 digits gives "001A".
QString hexDigits(uint32_t v, int digits)
{
    static const char hex[] = "0123456789ABCDEF";
    QString out(digits, u'0');
    for (int i = digits - 1; i >= 0; --i, v >>= 4)
        out[i] = QLatin1Char(hex[v & 15]);
    return out;
}

} // namespace

// --- Conversions and numbers ---------------------------------------------

QByteArray UniToAnsi(QStringView s) { return unicodeToAnsi(s); }
QString AnsiToUni(QByteArrayView s) { return ansiToUnicode(s); }
// Converting before cutting makes the limit count bytes and not characters; ShortToUni likewise
// cuts the bytes before it converts them.
QByteArray UniToShort(QStringView s) { return cutShort(unicodeToAnsi(s)); }
QString ShortToUni(QByteArrayView s)
{
    return ansiToUnicode(s.first(std::min<qsizetype>(s.size(), kShortStringMax)));
}

// Goes by the character's number alone, with no code page involved: the euro sign (U+20AC) gives
// def even where the ANSI code page contains it.
char WideToAnsiCharDef(QChar c, char def)
{
    return c.unicode() < 256 ? static_cast<char>(c.unicode()) : def;
}
char CharToAnsiHash(QChar c) { return c.unicode() < 256 ? static_cast<char>(c.unicode()) : '#'; }

// The search ends at the first zero byte, as for a C string, so anything behind it is not found,
// nor is the zero byte itself.
int PosCharA(QByteArrayView s, char c)
{
    for (qsizetype i = 0; i < s.size() && s[i] != '\0'; ++i)
        if (s[i] == c)
            return int(i + 1);
    return 0;
}

// Accepts only the ASCII digits, unlike QChar::isDigit, which also takes digits of other scripts.
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool IsDigitA(char c) { return c >= '0' && c <= '9'; }

int32_t StrToIntTrim(QStringView s) { return parseDelphiIntDef(QStringView(TrimL(s)), 0); }
int32_t StrToIntTrimA(QByteArrayView s) { return StrToIntTrim(ansiToUnicode(s)); }
int32_t StrToIntTrimE(QStringView s) { return StrToIntTrim(s); }

// Reads year, month and day from fixed places, so the characters at indexes 4 and 7 may be any
// separator, and text after the tenth character is ignored. Throws EConvertError when no real date
// results.
QDate IsoStrToDate(QStringView s)
{
    auto part = [&](qsizetype from, qsizetype len) {
        // A part beyond the end counts as 0. "2024-03" therefore has day 0, which is no valid
        // date, and ends in the exception.
        if (from >= s.size())
            return 0;
        return StrToIntTrim(s.sliced(from, std::min(len, s.size() - from)));
    };
    const int y = part(0, 4), m = part(5, 2), d = part(8, 2);
    const QDate date(y, m, d);
    // QDate also accepts years below 1 and above 9999, so the range needs its own test.
    if (y < 1 || y > 9999 || !date.isValid())
        throw EConvertError("Invalid argument to date encode");
    return date;
}

QString DateToIsoStr(QDate d) { return d.toString(u"yyyy-MM-dd"); }

// Either slash counts as a delimiter already present; an empty path becomes "/".
QString AddPathDelimiter(const QString &p)
{
    if (p.endsWith(u'/') || p.endsWith(u'\\'))
        return p;
    return p + u'/';
}

// The product is formed in 64 bits because twips * 10 can exceed 32 bits. The division truncates
// toward zero: 1000 gives 10000 / 567 = 17, and -1000 gives -17.
int32_t TwipsToMm(int32_t twips) { return static_cast<int32_t>(int64_t(twips) * 10 / 567); }

// A character that is no hexadecimal digit returns its own code ('G' gives 71), so there is no
// separate error value to test for.
int HexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return u;
}

QByteArray HexByteS(uint8_t b) { return hexDigits(b, 2).toLatin1(); }
QByteArray HexWordS(uint16_t w) { return hexDigits(w, 4).toLatin1(); }
QByteArray HexLongS(uint32_t l)
{
    return HexWordS(uint16_t(l >> 16)) + HexWordS(uint16_t(l & 0xFFFF));
}

// The highest bit comes first: index 0 holds bit 31, so 5 gives 29 zeros followed by "101".
QByteArray BinaryLongS(uint32_t l)
{
    QByteArray out(32, '0');
    for (int i = 0; i < 32; ++i)
        if (l & (1u << (31 - i)))
            out[i] = '1';
    return out;
}

// w carries the number on success and the position of the error, counted from 1, on failure, so it
// means nothing without the result. "12x" gives false and 3; an empty string gives false and 1.
bool StrToWordS(QByteArrayView s, uint16_t &w)
{
    // The runtime's number scan: blanks, sign, decimal or "$" hexadecimal;
    // the position of the first character it cannot take is the error code.
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n && s[i] == ' ')
        ++i;
    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < n && s[i] == '$') {
        hex = true;
        ++i;
    }
    if (i >= n) {
        w = uint16_t(i + 1);
        return false;
    }
    int64_t value = 0;
    bool overflow = false;
    for (; i < n; ++i) {
        const char c = s[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else {
            w = uint16_t(i + 1);
            return false;
        }
        value = value * (hex ? 16 : 10) + digit;
        // Holding the value at 2^32 keeps it above the limit, and the next multiplication cannot
        // overflow 64 bits however many digits follow. The scan goes on so that a later bad
        // character is still reported at its own place.
        if (value > 0xFFFFFFFFll) {
            overflow = true;
            value = 0x100000000ll;
        }
    }
    if (negative)
        value = -value;
    // A well-formed number outside 0..65535 reports the length of the text as its position:
    // "70000" gives 5 and "-5" gives 2. "-0" passes as 0.
    if (overflow || value < 0 || value > 0xFFFF) {
        w = uint16_t(n);
        return false;
    }
    w = uint16_t(value);
    return true;
}

// --- Search and test -------------------------------------------------------

bool IsInString(QStringView sub, QStringView s) { return !sub.isEmpty() && s.indexOf(sub) >= 0; }
// An empty sub is never at the start here, whereas BeginsWith accepts an empty prefix for every
// string.
bool IsAtStart(QStringView sub, QStringView s) { return !sub.isEmpty() && s.indexOf(sub) == 0; }
bool BeginsWith(QStringView s, QStringView prefix) { return s.startsWith(prefix); }
bool BeginsWithS(QByteArrayView s, QByteArrayView prefix) { return s.startsWith(prefix); }

bool HasLowerCaseA(QByteArrayView s)
{
    return std::any_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}
bool HasWildcards(QStringView s) { return s.contains(u'*') || s.contains(u'?'); }
// True for an empty string as well, since no byte fails the test.
bool IsAllDigitsA(QByteArrayView s) { return std::all_of(s.begin(), s.end(), IsDigitA); }

QString TrailingDigits(QStringView s)
{
    qsizetype b = s.size();
    while (b > 0 && IsDigit(s[b - 1]))
        --b;
    return s.sliced(b).toString();
}

QByteArray LeadingDigitsS(QByteArrayView s)
{
    qsizetype e = 0;
    while (e < s.size() && IsDigitA(s[e]))
        ++e;
    return cutShort(s.first(e).toByteArray());
}

QChar FirstChar(QStringView s) { return s.isEmpty() ? QChar(0) : s[0]; }

// Without a match the result is the length plus 1, not 0, so an empty s gives 1. Characters from
// code 256 up match nothing in the byte set; the others are compared by number.
int FirstPosInSet(QStringView s, QByteArrayView set)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c < 256 && set.contains(static_cast<char>(c)))
            return int(i + 1);
    }
    return int(s.size() + 1);
}

// The characters of a must occur in b in the same order, with gaps allowed: "ace" in "abcde" gives
// 1. Taking the earliest match each time leaves the longest rest of b for what follows. An empty a
// or b gives 0.
int IsSubsequence(QStringView a, QStringView b)
{
    if (a.isEmpty() || b.isEmpty() || b.size() < a.size())
        return 0;
    qsizetype k = 0;
    for (qsizetype i = 0; i < b.size() && k < a.size(); ++i)
        if (b[i] == a[k])
            ++k;
    return k == a.size() ? 1 : 0;
}

bool CharExistsL(QStringView s, QChar c) { return s.contains(c); }

bool CharPosL(QStringView s, QChar c, int &p)
{
    // indexOf returns -1 when c is missing, so adding 1 gives the 0 that means "not found".
    p = int(s.indexOf(c) + 1);
    return p > 0;
}

bool CharPosS(QByteArrayView s, char c, int &p)
{
    p = int(s.indexOf(c) + 1);
    return p > 0;
}

bool CharInSetS(QByteArrayView set, char c) { return set.contains(c); }

// A dot counts only when no slash or backslash follows it, so "dir.x/file" has no extension. p is
// the dot's position from 1, which is also the index from 0 of the character after it; callers use
// it directly for first(p) and sliced(p). "name." counts as having an empty extension.
bool HasExtensionL(QStringView name, int &p)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    p = 0;
    if (dot < 0)
        return false;
    const QStringView after = name.sliced(dot + 1);
    if (after.contains(u'\\') || after.contains(u'/'))
        return false;
    p = int(dot + 1);
    return true;
}

// --- Delete, replace and translate ---------------------------------------

bool RemoveSubStr(QString &s, QStringView sub) { return removeFirst(s, sub); }
bool RemoveSubStrA(QByteArray &s, QByteArrayView sub) { return removeFirst(s, sub); }
// The cut happens with or without a match, while the result reports only the removal.
bool RemoveSubStrS(QByteArray &s, QByteArrayView sub)
{
    const bool r = removeFirst(s, sub);
    s = cutShort(s);
    return r;
}
bool RemoveSubStrOS(QByteArray &s, int maxLen, QByteArrayView sub)
{
    const bool r = removeFirst(s, sub);
    // The limit comes from the caller here; a negative maxLen empties the string.
    if (s.size() > maxLen)
        s.truncate(std::max(0, maxLen));
    return r;
}

// An empty replacement never contains sub, so matches formed by closing a gap are removed too:
// "ab" taken from "aabb" leaves nothing.
bool RemoveAllSubStr(QString &s, QStringView sub)
{
    return replaceAllRestarting(s, sub, QStringView());
}
bool RemoveAllSubStrA(QByteArray &s, QByteArrayView sub)
{
    return replaceAllRestarting(s, sub, QByteArrayView());
}
bool RemoveAllSubStrS(QByteArray &s, QByteArrayView sub)
{
    const bool r = RemoveAllSubStrA(s, sub);
    s = cutShort(s);
    return r;
}
void DeleteAllSubStr(QString &s, QStringView sub) { RemoveAllSubStr(s, sub); }
void DeleteAllSubStrA(QByteArray &s, QByteArrayView sub) { RemoveAllSubStrA(s, sub); }

// One pass from left to right that does not look at the joined text again: replacing "ab" by
// nothing turns "aabb" into "ab", where ReplaceAllStr leaves an empty string.
QString StrReplaceAll(const QString &s, const QString &oldText, const QString &newText)
{
    // QString::replace would insert newText around every character if oldText were empty.
    if (oldText.isEmpty())
        return s;
    return QString(s).replace(oldText, newText, Qt::CaseSensitive);
}

// Works on a copy and does not tell whether anything was found; ReplaceFirstStr edits in place and
// does.
QString StrReplaceFirst(const QString &s, const QString &oldText, const QString &newText)
{
    QString out = s;
    replaceFirst(out, QStringView(oldText), QStringView(newText));
    return out;
}

QString StrReplaceAllNoCase(const QString &s, const QString &oldText, const QString &newText)
{
    if (oldText.isEmpty())
        return s;
    return QString(s).replace(oldText, newText, Qt::CaseInsensitive);
}

bool ReplaceFirstStr(QString &s, QStringView sub, QStringView rep)
{
    return replaceFirst(s, sub, rep);
}
bool ReplaceFirstStrA(QByteArray &s, QByteArrayView sub, QByteArrayView rep)
{
    return replaceFirst(s, sub, rep);
}
bool ReplaceFirstStrA2(QByteArray &s, QByteArrayView sub, QByteArrayView rep)
{
    return replaceFirst(s, sub, rep);
}
bool ReplaceFirstStrS(QByteArray &s, QByteArrayView sub, QByteArrayView rep)
{
    const bool r = replaceFirst(s, sub, rep);
    s = cutShort(s);
    return r;
}
bool ReplaceFirstStrOS(QByteArray &s, int maxLen, QByteArrayView sub, QByteArrayView rep)
{
    const bool r = replaceFirst(s, sub, rep);
    if (s.size() > maxLen)
        s.truncate(std::max(0, maxLen));
    return r;
}

bool ReplaceAllStr(QString &s, QStringView sub, QStringView rep)
{
    return replaceAllRestarting(s, sub, rep);
}
bool ReplaceAllStrA(QByteArray &s, QByteArrayView sub, QByteArrayView rep)
{
    return replaceAllRestarting(s, sub, rep);
}
bool ReplaceAllStrS(QByteArray &s, QByteArrayView sub, QByteArrayView rep)
{
    if (sub.isEmpty())
        return false;
    // Cut after every step, as a short string variable would.
    bool any = false;
    // A replacement that contains sub goes through the single pass and is cut once at its end,
    // because the loop below would find its own insertions again.
    if (rep.indexOf(sub) >= 0) {
        any = replaceAllRestarting(s, sub, rep);
        s = cutShort(s);
        return any;
    }
    qsizetype pos = s.indexOf(sub);
    while (pos >= 0) {
        replaceAt(s, pos, sub.size(), rep);
        // Cutting inside the loop affects the result: when replacements shorten an overlong text,
        // its tail is lost at the first one, while a single cut at the end would keep whatever had
        // moved back under the limit.
        s = cutShort(s);
        any = true;
        pos = s.indexOf(sub, std::max<qsizetype>(0, pos - sub.size() + 1));
    }
    return any;
}

void ReplaceCharA(QByteArray &s, char a, char b) { s.replace(a, b); }
QString SlashToBackslash(const QString &s) { return QString(s).replace(u'/', u'\\'); }

QString TranslateChars(const QString &s, QStringView from, QStringView to)
{
    return translate(s, from, to);
}
QByteArray TranslateCharsS(const QByteArray &s, QByteArrayView from, QByteArrayView to)
{
    return cutShort(translate(s, from, to));
}

QString RemoveChars(QStringView s, QStringView set) { return filter<QString>(s, set); }
QString FilterChars(QStringView s, QStringView set) { return filter<QString>(s, set); }
QString FilterL(QStringView s, QStringView set) { return filter<QString>(s, set); }
QByteArray FilterS(QByteArrayView s, QByteArrayView set)
{
    return cutShort(filter<QByteArray>(s, set));
}

// Drops codes 1 to 31, tabs and line breaks included, and puts nothing in their place: "a", tab,
// "b" becomes "ab". Code 0 is kept.
QString RemoveControlChars(QStringView s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s)
        if (c.unicode() < 1 || c.unicode() > 31)
            out.append(c);
    return out;
}

// Takes off at most one character; TrimTrailChar removes the whole run.
void DeleteTrailingChar(QString &s, QChar c)
{
    if (!s.isEmpty() && s.back() == c)
        s.chop(1);
}
void DeleteTrailingCharA(QByteArray &s, char c)
{
    if (!s.isEmpty() && s.back() == c)
        s.chop(1);
}

void RemoveTagElement(QString &s, QStringView tag) { removeTags(s, tag); }
void RemoveTagElementS(QByteArray &s, QByteArrayView tag)
{
    removeTags(s, tag);
    s = cutShort(s);
}

bool StripParentheses(QString &s) { return stripParens<QString, QStringView>(s); }
bool StripParenthesesA(QByteArray &s) { return stripParens<QByteArray, QByteArrayView>(s); }

// Uses the first open and the first close, each searched from the start, and removes both marks
// with the text between them: "x{y}z" becomes "xz". A close that ends before open begins gives
// false and leaves s unchanged.
bool DeleteBetweenA(QByteArray &s, QByteArrayView open, QByteArrayView close)
{
    if (open.isEmpty() || close.isEmpty())
        return false;
    const qsizetype a = s.indexOf(open);
    const qsizetype b = s.indexOf(close);
    if (a < 0 || b < 0 || b + close.size() <= a)
        return false;
    s.remove(a, b + close.size() - a);
    return true;
}

QByteArray DeleteAllBetweenA(const QByteArray &s, QByteArrayView open, QByteArrayView close)
{
    QByteArray out = s;
    // Every success removes at least one byte, so the loop must end.
    while (DeleteBetweenA(out, open, close)) {
    }
    return out;
}

// Treats the two ends separately, so a quote on one side only goes as well. One quote is removed
// per end, and a text that is a single quote becomes empty, as the second test then finds nothing.
void UnquoteStr(QString &s)
{
    if (s.endsWith(u'"'))
        s.chop(1);
    if (s.startsWith(u'"'))
        s.remove(0, 1);
}
void UnquoteStrS(QByteArray &s)
{
    if (s.endsWith('"'))
        s.chop(1);
    if (s.startsWith('"'))
        s.remove(0, 1);
}

void ReverseStr(QString &s) { std::reverse(s.begin(), s.end()); }

// --- Trim, pad and split ---------------------------------------------------

QString TrimL(QStringView s) { return trimIf<QString>(s, isControlOrBlank); }
QByteArray TrimS(QByteArrayView s) { return cutShort(trimIf<QByteArray>(s, isControlOrBlank)); }
QString TrimSpacesL(QStringView s) { return trimIf<QString>(s, isBlank); }
QByteArray TrimSpacesS(QByteArrayView s) { return cutShort(trimIf<QByteArray>(s, isBlank)); }

QByteArray TrimLeadCharA(QByteArrayView s, char c)
{
    qsizetype b = 0;
    while (b < s.size() && s[b] == c)
        ++b;
    return s.sliced(b).toByteArray();
}

QString TrimTrailChar(QStringView s, QChar c)
{
    qsizetype e = s.size();
    while (e > 0 && s[e - 1] == c)
        --e;
    return s.first(e).toString();
}

QByteArray TrimTrailCharA(QByteArrayView s, char c)
{
    qsizetype e = s.size();
    while (e > 0 && s[e - 1] == c)
        --e;
    return s.first(e).toByteArray();
}

QString PadRight(const QString &s, int n) { return padRight(s, u' ', n); }
QByteArray PadRightA(const QByteArray &s, int n) { return padRight(s, ' ', n); }
// Limiting n first avoids building padding that cutShort would only remove again.
QByteArray PadS(const QByteArray &s, int n)
{
    return cutShort(padRight(s, ' ', std::min(n, kShortStringMax)));
}
QString PadRightChar(const QString &s, QChar c, int n) { return padRight(s, c, n); }
QByteArray PadRightCharA(const QByteArray &s, char c, int n) { return padRight(s, c, n); }
QString FillUpRight(const QString &s, QChar c, int n) { return padRight(s, c, n); }
QByteArray PadCharS(const QByteArray &s, char c, int n)
{
    return cutShort(padRight(s, c, std::min(n, kShortStringMax)));
}
QByteArray LeftPadS(const QByteArray &s, int n)
{
    // Here the limit on n decides the result: padding to a larger n would put the text behind more
    // blanks than the limit allows, and cutShort would then cut off the text and keep the blanks.
    return cutShort(padLeft(s, ' ', std::min(n, kShortStringMax)));
}
QByteArray LeftPadCharS(const QByteArray &s, char c, int n)
{
    return cutShort(padLeft(s, c, std::min(n, kShortStringMax)));
}
QString PadLeftChar(const QString &s, QChar c, int n) { return padLeft(s, c, n); }

// Takes the smaller of n and maxLen, held within 0 and the length of s, so negative values give an
// empty string and large ones the whole of s.
QByteArray LeftS(QByteArrayView s, int n, int maxLen)
{
    const qsizetype len = std::clamp<qsizetype>(std::min(n, maxLen), 0, s.size());
    return s.first(len).toByteArray();
}

// The separator appears only between two non-empty parts, so joining piece by piece leaves none at
// the ends.
QString ConcatSep(const QString &a, const QString &sep, const QString &b)
{
    if (!a.isEmpty() && !b.isEmpty())
        return a + sep + b;
    return a + b;
}

bool SplitAtChar(QStringView s, QChar c, QString *before, QString *after)
{
    return splitAt(s, c, before, after);
}
bool SplitAtChar2(QStringView s, QChar c, QString *before, QString *after)
{
    return splitAt(s, c, before, after);
}
bool SplitAtCharA(QByteArrayView s, char c, QByteArray *before, QByteArray *after)
{
    return splitAt(s, c, before, after);
}
bool SplitAtCharS(QByteArrayView s, char c, QByteArray *before, QByteArray *after)
{
    return splitAt(s, c, before, after);
}

// Without c the whole text comes back, unlike SplitAtChar, which empties after in that case.
QString AfterChar(QStringView s, QChar c)
{
    const qsizetype pos = s.indexOf(c);
    return pos < 0 ? s.toString() : s.sliced(pos + 1).toString();
}

// Takes the first field off s, so repeated calls walk through a list. " a , b" gives the field "a
// " and leaves " b"; blanks before the comma stay in the field, those after it go at the next
// call. The last field leaves s empty, so the caller ends the loop on that. s and field must be
// different strings.
void TakeFieldUpToComma(QString &s, QString &field)
{
    s = TrimL(s);
    const qsizetype pos = s.indexOf(u',');
    if (pos < 0) {
        field = s;
        s.clear();
        return;
    }
    field = s.first(pos);
    s = TrimL(QStringView(s).sliced(pos));
    if (!s.isEmpty())
        s.remove(0, 1);
}

// Takes the number off s along with the next non-blank character, whatever it is: "12, 34" gives
// 12 and leaves " 34". The numbers must therefore be separated by a sign and not by blanks alone.
// Without leading digits the result is 0, and one character still goes, so repeated calls always
// get ahead.
int32_t TakeLeadingNumber(QString &s)
{
    s = TrimL(s);
    qsizetype e = 0;
    while (e < s.size() && IsDigit(s[e]))
        ++e;
    const int32_t number = e > 0 ? parseDelphiIntDef(QStringView(s).first(e), 0) : 0;
    s = TrimL(QStringView(s).sliced(e));
    if (!s.isEmpty())
        s.remove(0, 1);
    return number;
}

// Counts the changes from delimiter to word, so leading, trailing and doubled delimiters add
// nothing: ",a,,b," has 2 words. Quotes have no special meaning here.
int WordCountL(QStringView s, QStringView delims)
{
    int count = 0;
    bool inWord = false;
    for (QChar c : s) {
        const bool d = delims.contains(c);
        if (!d && !inWord)
            ++count;
        inWord = !d;
    }
    return count;
}

bool WordPositionL(int n, QStringView s, QStringView delims, int &p)
{
    return wordPosition(n, s, delims, p);
}
bool WordPositionS(int n, QByteArrayView s, QByteArrayView delims, int &p)
{
    return wordPosition(n, s, delims, p);
}
QString ExtractWord(int n, QStringView s, QStringView delims)
{
    return extractWord<QString>(n, s, delims);
}
QString ExtractWordL(int n, QStringView s, QStringView delims)
{
    return extractWord<QString>(n, s, delims);
}
QByteArray ExtractWordS(int n, QByteArrayView s, QByteArrayView delims)
{
    return cutShort(extractWord<QByteArray>(n, s, delims));
}
bool WordPositionQuotedS(int n, QByteArrayView s, QByteArrayView delims, int &p, char quote)
{
    // The unsigned cast matches what code() yields for bytes, and it keeps a quote byte of 0xFF
    // from turning into the -1 that means "no quoting".
    return wordPosition(n, s, delims, p, static_cast<uint8_t>(quote));
}
QByteArray ExtractWordQuotedS(int n, QByteArrayView s, QByteArrayView delims, char quote)
{
    return cutShort(extractWord<QByteArray>(n, s, delims, static_cast<uint8_t>(quote)));
}

// ext is given without its dot. For "a.txt" p is 2, so first(p) keeps "a." and "bak" makes it
// "a.bak"; "dir.x/file" has no extension and becomes "dir.x/file.bak". An empty name stays empty.
QString ForceExtensionL(const QString &name, const QString &ext)
{
    if (name.isEmpty())
        return {};
    int p = 0;
    if (HasExtensionL(name, p))
        return name.first(p) + ext;
    return name + u'.' + ext;
}

// The colon counts as a separator too, so "C:name" gives "name". Without a separator cut stays -1
// and the slice starts at 0; a path that ends in one gives an empty name. The result holds at most
// 260 characters.
QString JustFilenameL(QStringView path)
{
    qsizetype cut = -1;
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        const QChar c = path[i];
        if (c == u'\\' || c == u'/' || c == u':') {
            cut = i;
            break;
        }
    }
    return path.sliced(cut + 1).first(std::min<qsizetype>(path.size() - cut - 1, 260)).toString();
}

QString JustExtensionL(QStringView name)
{
    int p = 0;
    if (!HasExtensionL(name, p))
        return {};
    const QStringView ext = name.sliced(p);
    return ext.first(std::min<qsizetype>(ext.size(), 260)).toString();
}

// --- Escaping ----------------------------------------------------------------

void AppendQuotedFieldA(QByteArray &line, QByteArrayView value)
{
    if (!value.isEmpty()) {
        line.append('"');
        line.append(value);
        line.append('"');
    }
    line.append(',');
}

// Turns a double quote into \' so that the result contains no double quote, and UnescapeStrA
// reverses it. Code 9 becomes \t through letters[2]; codes below 32 without a letter get two
// lower-case hexadecimal digits, so 27 becomes \x1b. Bytes from 128 up pass unchanged.
QByteArray EscapeStrA(QByteArrayView s)
{
    static const char letters[] = "abtnvfr"; // codes 7..13
    QByteArray out;
    out.reserve(s.size());
    for (char ch : s) {
        const uint8_t c = static_cast<uint8_t>(ch);
        if (ch == '\\') {
            out.append("\\\\");
        } else if (ch == '"') {
            out.append("\\'");
        } else if (c >= 7 && c <= 13) {
            out.append('\\');
            out.append(letters[c - 7]);
        } else if (c < 32) {
            out.append("\\x");
            out.append(HexByteS(c).toLower());
        } else {
            out.append(ch);
        }
    }
    return out;
}

// out is cleared before s is read, so s must not view it. The text grows in result and reaches out
// only at the end, which leaves out empty whenever EConvertError is thrown. Positions in the
// messages count from 1 and point at the backslash.
void UnescapeStrA(QByteArrayView s, QByteArray &out)
{
    out.clear();
    QByteArray result;
    result.reserve(s.size());
    auto fail = [&](const QString &message) {
        out.clear();
        throw EConvertError(message.toStdString());
    };
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c != '\\') {
            result.append(c);
            continue;
        }
        if (i + 1 >= s.size())
            fail(QStringLiteral("Single backslash at end of AnsiString"));
        const char e = s[i + 1];
        switch (e) {
        // EscapeStrA writes a double quote as \' so this gives back a double quote and not an
        // apostrophe.
        case '\'':
            result.append('"');
            break;
        case '\\':
            result.append('\\');
            break;
        case 'a':
            result.append('\a');
            break;
        case 'b':
            result.append('\b');
            break;
        case 'f':
            result.append('\f');
            break;
        case 'n':
            result.append('\n');
            break;
        case 'r':
            result.append('\r');
            break;
        case 't':
            result.append('\t');
            break;
        case 'v':
            result.append('\v');
            break;
        case 'x': {
            // The slice may hold fewer than two digits at the end of the text; then v stays empty
            // and the sequence is rejected. The "$" makes the number parser read hexadecimal, so
            // \x41 gives "A".
            const QByteArrayView digits = s.sliced(i + 2, std::min<qsizetype>(2, s.size() - i - 2));
            const auto v = digits.size() == 2
                               ? parseDelphiInt(QByteArray("$") + digits.toByteArray())
                               : std::nullopt;
            if (!v || *v < 0 || *v > 255)
                fail(QStringLiteral("Invalid escape sequence \\x%1 at position %2")
                         .arg(ansiToUnicode(digits))
                         .arg(i + 1));
            result.append(static_cast<char>(*v));
            // Skips the two digits; the ++i after the switch skips the letter and the loop's own
            // step the backslash, four characters in all.
            i += 2;
            break;
        }
        default:
            fail(QStringLiteral("Invalid escape sequence \\%1 at position %2")
                     .arg(ansiToUnicode(QByteArrayView(&e, 1)))
                     .arg(i + 1));
        }
        ++i;
    }
    out = result;
}

QByteArray UnescapeStrA(QByteArrayView s)
{
    QByteArray out;
    UnescapeStrA(s, out);
    return out;
}
