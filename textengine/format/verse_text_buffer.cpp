/*
 * Edits and reads the text of one verse in a byte buffer and a 16-bit buffer, where codes below 32
 * carry style and structure. Laenge decides what counts as text; the zero behind it must be
 * renewed with Abschliessen after a bare change of length. Both buffers share one filter and one
 * erase routine, while the attribute getters walk the bytes and collect what stands under a given
 * style code. The conversions write one byte per 16-bit unit and back, so positions agree in both
 * forms.
 */
#include "textengine/format/verse_text_buffer.h"

#include "core/code_pages.h"

#include <algorithm>
#include <cstring>

namespace {

// Walks a text with the attribute rule: the current attribute starts at 1,
// style codes change it, codes 30 and 31 skip their argument. `visit` gets
// every character from 32 up and code 29 with the current attribute; it
// returns false to stop.
template<class Char, class Visit> void walkAttributes(const Char *text, int len, Visit visit)
{
    int current = 1;
    for (int i = 0; i < len; ++i) {
        // The detour over the unsigned type keeps a byte such as 0xE4 at 0x00E4; sign-extended
        // from a signed char it would become 0xFFE4.
        const auto c = static_cast<char16_t>(static_cast<std::make_unsigned_t<Char>>(text[i]));
        if (istAttributCode(c)) {
            current = c;
        } else if (c == kCodeSchrift || c == kCodeFormat) {
            // The argument may have any value, so it must not be read as text or as a style code.
            ++i;
        } else if (c >= 32 || c == kCodeZeilenumbruch) {
            if (!visit(c, current))
                return;
        }
    }
}

// Filters in place; `argCodes` tells whether code 30 takes an argument too.
template<class Char>
int filterAttributes(Char *text, int len, uint32_t mask, bool keepCodes, bool code30HasArg)
{
    // Bit n-1 of the mask stands for attribute n: mask 5 (bits 0 and 2) keeps attributes 1 and 3.
    // Bit 0 is read first because attribute 1 is in force until a style code comes.
    bool keeping = mask & 1u;
    // out never overtakes i, since each step writes at most as many characters as it reads; that
    // makes filtering in place possible.
    int out = 0;
    for (int i = 0; i < len; ++i) {
        const auto c = static_cast<char16_t>(static_cast<std::make_unsigned_t<Char>>(text[i]));
        if (c == kCodeFormat || (code30HasArg && c == kCodeSchrift)) {
            if (keeping) {
                text[out++] = text[i];
                if (i + 1 < len)
                    text[out++] = text[i + 1];
            }
            ++i;
        } else if (istAttributCode(c)) {
            keeping = (mask >> (c - 1)) & 1u;
            if (keeping && keepCodes)
                text[out++] = text[i];
        } else if (keeping) {
            text[out++] = text[i];
        }
    }
    return out;
}

// Removes Count characters from Index on and closes the gap. With Laenge 10, Index 3 and Count 4
// the characters 7 to 9 move to 3 to 5 and Laenge becomes 6. An Index outside the text or a Count
// below 1 changes nothing.
template<class Buffer> void eraseChars(Buffer &b, int Index, int Count)
{
    if (Index < 0 || Count <= 0 || Index >= b.Laenge)
        return;
    // Compared with the rest of the text, not as Index + Count, which could overflow for a very
    // large Count.
    if (Count >= b.Laenge - Index) {
        b.Laenge = uint16_t(Index);
    } else {
        std::copy(b.Puffer.begin() + Index + Count, b.Puffer.begin() + b.Laenge,
                  b.Puffer.begin() + Index);
        b.Laenge = uint16_t(b.Laenge - Count);
    }
    b.Puffer[b.Laenge] = 0;
}

} // namespace

// --- TTextAnsi -------------------------------------------------------------

void TTextAnsi::Init()
{
    Laenge = 0;
    Kapazitaet = kTextKapazitaet;
    Puffer[0] = 0;
}

// Moves the length only: the character must already stand in the slot, and the terminator is not
// renewed.
void TTextAnsi::LaengePlus()
{
    if (Laenge < Kapazitaet)
        ++Laenge;
}

void TTextAnsi::LaengeMinus()
{
    if (Laenge > 0)
        --Laenge;
}

QByteArray TTextAnsi::AlsAnsiString()
{
    Abschliessen();
    return QByteArray(Puffer.data(), Laenge);
}

const char *TTextAnsi::AlsPChar()
{
    Abschliessen();
    return Puffer.data();
}

QString TTextAnsi::AlsString()
{
    Abschliessen();
    return ansiToUnicode(Text());
}

void TTextAnsi::ZeichenAnhaengen(char C)
{
    // Puffer has one slot more than kTextKapazitaet, so the terminator still fits behind a full
    // text.
    if (Laenge < Kapazitaet) {
        Puffer[Laenge++] = C;
        Puffer[Laenge] = 0;
    }
}

void TTextAnsi::WideZeichenAnhaengen(char16_t W) { ZeichenAnhaengen(static_cast<char>(W & 0xFF)); }

void TTextAnsi::PufferAnhaengen(const void *Data, int Count)
{
    // Signed arithmetic lets a full buffer give -1 instead of wrapping round. A block stops one
    // character short of Kapazitaet, whereas single characters can fill it.
    const int n = std::min(Count, int(Kapazitaet) - int(Laenge) - 1);
    if (n > 0 && Data) {
        std::memcpy(Puffer.data() + Laenge, Data, size_t(n));
        Laenge = uint16_t(Laenge + n);
    }
    Abschliessen();
}

void TTextAnsi::AnsiStringAnhaengen(const QByteArray &S)
{
    if (S.isEmpty())
        return;
    PufferAnhaengen(S.constData(), int(std::min<qsizetype>(S.size(), kTextKapazitaet + 1)));
}

void TTextAnsi::StringAnhaengen(const QString &S) { AnsiStringAnhaengen(unicodeToAnsi(S)); }

void TTextAnsi::Loeschen(int Index, int Count) { eraseChars(*this, Index, Count); }

void TTextAnsi::FilterAttribute(uint32_t Mask, bool KeepCodes)
{
    if (Laenge == 0)
        return;
    Laenge = uint16_t(filterAttributes(Puffer.data(), Laenge, Mask, KeepCodes, false));
    Abschliessen();
}

// Squeezes out code 22 in place. A zero byte ends the scan, so text behind it is cut off too.
void TTextAnsi::EntferneCode22()
{
    int out = 0;
    for (int i = 0; i < Laenge && Puffer[i] != 0; ++i)
        if (Puffer[i] != char(kCodeUnterstrichAlt))
            Puffer[out++] = Puffer[i];
    Laenge = uint16_t(out);
    Abschliessen();
}

// Joins all stretches of the attribute without a separator. Line breaks reach the lambda too and
// are dropped by the test against 32.
QString TTextAnsi::HoleAttributText(int Attribut) const
{
    QByteArray r;
    walkAttributes(Puffer.data(), Laenge, [&](char16_t c, int a) {
        if (a == Attribut && c >= 32)
            r.append(char(c));
        return true;
    });
    return ansiToUnicode(r);
}

void TTextAnsi::HoleAttributTextShort(QByteArray &S, int MaxLen, int Attribut) const
{
    S.clear();
    walkAttributes(Puffer.data(), Laenge, [&](char16_t c, int a) {
        if (S.size() >= MaxLen)
            return false;
        if (a == Attribut && c >= 32)
            S.append(char(c));
        return true;
    });
}

QString TTextAnsi::HoleAttributTextMitCode29(int Attribut) const
{
    QByteArray r;
    walkAttributes(Puffer.data(), Laenge, [&](char16_t c, int a) {
        if (a == Attribut)
            r.append(char(c));
        return true;
    });
    return ansiToUnicode(r);
}

// Collects the digits under the attribute up to its first slash: 12a/34 gives 12. A slash under
// another attribute does not end the search, since the attribute is tested first.
void TTextAnsi::HoleAttributNummerShort(QByteArray &S, int Attribut) const
{
    S.clear();
    walkAttributes(Puffer.data(), Laenge, [&](char16_t c, int a) {
        if (a != Attribut)
            return true;
        if (c == u'/')
            return false;
        if (c >= u'0' && c <= u'9')
            S.append(char(c));
        return true;
    });
}

QString TTextAnsi::HoleAttributNummer(int Attribut) const
{
    QByteArray s;
    HoleAttributNummerShort(s, Attribut);
    return QString::fromLatin1(s);
}

// Looks for code 15 followed by Kennung and returns what comes after it, up to the next code below
// 32 or the end. The first match counts; no match and a marker without a value both give an empty
// array.
QByteArray TTextAnsi::HoleWertNachKennung(const QByteArray &Kennung) const
{
    const QByteArrayView text = Text();
    QByteArray marke(1, char(kCodeAuszeichnung));
    marke.append(Kennung);
    const qsizetype p = text.indexOf(marke);
    if (p < 0)
        return {};
    qsizetype e = p + marke.size();
    const qsizetype start = e;
    // Without the cast a byte above 127 would be negative as a signed char and end the value.
    while (e < text.size() && static_cast<uint8_t>(text[e]) >= 32)
        ++e;
    return text.sliced(start, e - start).toByteArray();
}

// --- TTextUni --------------------------------------------------------------

void TTextUni::Init()
{
    Laenge = 0;
    Kapazitaet = kTextKapazitaet;
    Puffer[0] = 0;
}

void TTextUni::LaengePlus()
{
    if (Laenge < Kapazitaet)
        ++Laenge;
}

void TTextUni::LaengeMinus()
{
    if (Laenge > 0)
        --Laenge;
}

// Zeichen can read behind Laenge, so here the whole storage is cleared and not just the first
// slot.
void TTextUni::Nullen()
{
    Laenge = 0;
    Puffer.fill(0);
}

QString TTextUni::AlsString() const
{
    return QString(reinterpret_cast<const QChar *>(Puffer.data()), Laenge);
}

const char16_t *TTextUni::AlsPChar()
{
    Abschliessen();
    return Puffer.data();
}

void TTextUni::SetzeString(const QString &S)
{
    const int n = int(std::min<qsizetype>(S.size(), Kapazitaet));
    std::copy_n(reinterpret_cast<const char16_t *>(S.utf16()), n, Puffer.begin());
    Laenge = uint16_t(n);
    Abschliessen();
}

// Growing makes whatever the storage holds there part of the text; the slot right behind it
// becomes the terminator.
void TTextUni::SetzeLaenge(int N)
{
    Laenge = uint16_t(std::clamp(N, 0, int(Kapazitaet)));
    Abschliessen();
}

void TTextUni::ZeichenAnhaengen(char16_t C)
{
    if (Laenge < Kapazitaet) {
        Puffer[Laenge++] = C;
        Puffer[Laenge] = 0;
    }
}

void TTextUni::PufferAnhaengen(const char16_t *Source, int Count)
{
    const int n = std::min(Count, int(Kapazitaet) - int(Laenge) - 1);
    if (n > 0 && Source) {
        std::copy_n(Source, n, Puffer.begin() + Laenge);
        Laenge = uint16_t(Laenge + n);
    }
    Abschliessen();
}

void TTextUni::StringAnhaengen(const QString &S)
{
    for (QChar c : S) {
        if (Laenge >= Kapazitaet)
            break;
        ZeichenAnhaengen(c.unicode());
    }
}

void TTextUni::AnsiStringAnhaengen(const QByteArray &A) { StringAnhaengen(ansiToUnicode(A)); }

void TTextUni::TextAnhaengen(const TTextUni &Other)
{
    PufferAnhaengen(Other.Puffer.data(), Other.Laenge);
}

// Codes 13 and 10 lie in the style range 1 to 20, so a FilterAttribute run after this would take
// them for style codes.
void TTextUni::ZeilenumbruchAnhaengen()
{
    ZeichenAnhaengen(u'\r');
    ZeichenAnhaengen(u'\n');
}

void TTextUni::Loeschen(int Index, int Count) { eraseChars(*this, Index, Count); }

void TTextUni::FilterAttribute(uint32_t Mask, bool KeepCodes)
{
    if (Laenge == 0)
        return;
    Laenge = uint16_t(filterAttributes(Puffer.data(), Laenge, Mask, KeepCodes, true));
    Abschliessen();
}

// Moves Pos forward over N visible characters (from 32 up, or a tabulator) and then over codes to
// the next character. In a, code 27, b with Pos 0 and N 1 the first loop ends at 1 and the second
// at 2. Codes 30 and 31 are stepped over together with their argument, and the steps stop at
// Laenge.
uint16_t TTextUni::PositionVor(uint16_t &Pos, int N) const
{
    while (N > 0 && Pos < Laenge) {
        const char16_t c = Puffer[Pos];
        if (c == kCodeSchrift || c == kCodeFormat) {
            Pos = uint16_t(std::min<int>(Pos + 2, Laenge));
        } else {
            ++Pos;
            if (c > 31 || c == kCodeTabulator)
                --N;
        }
    }
    while (Pos < Laenge && Puffer[Pos] < 32) {
        const char16_t c = Puffer[Pos];
        Pos = uint16_t(
            std::min<int>(Pos + ((c == kCodeSchrift || c == kCodeFormat) ? 2 : 1), Laenge));
    }
    return Pos;
}

// Counts from the character at Pos itself: in abc with Pos 2 and N 1 the result is 1. At Pos equal
// to Laenge the terminator is read, which counts for nothing. The last loop goes back over codes,
// but not before 0.
uint16_t TTextUni::PositionZurueck(uint16_t &Pos, int N) const
{
    if (Pos > Laenge)
        Pos = Laenge;
    while (N > 0 && Pos > 0) {
        const char16_t c = Puffer[Pos];
        if (c > 31 || c == kCodeTabulator)
            --N;
        --Pos;
    }
    while (Pos > 0 && Puffer[Pos] < 32)
        --Pos;
    return Pos;
}

char16_t TTextUni::ZeichenAn(int I) const
{
    return (I >= 0 && I < Laenge) ? Puffer[size_t(I)] : char16_t(0);
}

char16_t TTextUni::Zeichen(int I) const
{
    return (I >= 0 && size_t(I) < Puffer.size()) ? Puffer[size_t(I)] : char16_t(0);
}

void TTextUni::SetzeZeichen(int I, char16_t C)
{
    if (I >= 0 && size_t(I) < Puffer.size())
        Puffer[size_t(I)] = C;
}

char TTextUni::ZeichenAnsi(int I) const
{
    const char16_t c = Zeichen(I);
    return c >= 256 ? '#' : static_cast<char>(c);
}

void TTextUni::LueckeEinfuegen(int I)
{
    if (I < 0 || I > Laenge)
        return;
    // Move the text with its terminator; at full storage the last character
    // falls off instead of running past the end.
    const int last = std::min<int>(Laenge, int(Puffer.size()) - 2);
    for (int k = last; k >= I; --k)
        Puffer[size_t(k + 1)] = Puffer[size_t(k)];
}

// --- Conversions -------------------------------------------------------------

void TextUniNachAnsi(const TTextUni &Uni, TTextAnsi &Ansi)
{
    Ansi.Kapazitaet = Uni.Kapazitaet;
    Ansi.Laenge = Uni.Laenge;
    for (int i = 0; i < Uni.Laenge; ++i) {
        const char16_t c = Uni.Puffer[size_t(i)];
        // Values below 256 go over as bytes unchanged; the code page is asked just for the others.
        if (c < 256) {
            Ansi.Puffer[size_t(i)] = static_cast<char>(c);
        } else {
            const QByteArray a = unicodeToAnsi(QStringView(&c, 1));
            Ansi.Puffer[size_t(i)] = a.isEmpty() ? '?' : a[0];
        }
    }
    Ansi.Abschliessen();
}

void TextAnsiNachUni(const TTextAnsi &Ansi, TTextUni &Uni)
{
    // Straight into the buffer through a table: this runs for every verse read.
    static const std::array<char16_t, 256> tab = [] {
        std::array<char16_t, 256> t{};
        for (int c = 0; c < 256; ++c)
            t[size_t(c)] = ansiCharToUnicode(uint8_t(c));
        return t;
    }();
    const int n = std::min<int>({Ansi.Laenge, Uni.Kapazitaet, kTextKapazitaet});
    const char *q = Ansi.Puffer.data();
    char16_t *z = Uni.Puffer.data();
    int i = 0;
    // Eight ASCII bytes (most of any text) give themselves.
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, q + i, sizeof w);
        // A set top bit means that at least one of the eight bytes is above 127; then all eight go
        // through the table.
        if (w & 0x8080808080808080u) {
            for (int j = 0; j < 8; ++j)
                z[i + j] = tab[uint8_t(q[i + j])];
        } else {
            for (int j = 0; j < 8; ++j)
                z[i + j] = char16_t(uint8_t(q[i + j]));
        }
    }
    for (; i < n; ++i)
        z[i] = tab[uint8_t(q[i])];
    Uni.Laenge = uint16_t(n);
    Uni.Puffer[size_t(n)] = 0;
}
