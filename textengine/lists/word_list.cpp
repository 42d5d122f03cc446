/*
 * Keeps a list of counted, typed words sorted by an exchangeable comparison, and moves it to and
 * from a binary stream and a text file. Stream loading, copying, merging and text import all add
 * words through Insert, which finds the place by binary search and throws on a duplicate unless
 * the list allows them. The searches are only valid while the items are ordered by the current
 * FCompare, so SetCompare sorts again. Stream and file failures are reported through SetzeFehler
 * and its variants, and a failed load or import can leave the words read so far in the list.
 */
#include "textengine/lists/word_list.h"

#include <algorithm>
#include <limits>

#include "core/byte_order.h"
#include "core/code_pages.h"
#include "textengine/format/bib_stream.h"
#include "core/vocabulary/last_error.h"
#include "platform/safe_file.h"

#include <QFile>

#include <algorithm>

namespace {

constexpr int kWortMaxLaenge = 255;

// The normalised form for WortVergleichNummern: from the second character on,
// the first two runs of digits are padded to three digits.
QString paddedNumbers(const QString &s)
{
    // With "A,5,12" the "A" is copied as is, then 5 becomes 005 and 12 becomes 012, giving
    // "A,005,012". Runs of three or more digits stay unchanged, and everything after the second
    // run is copied untouched.
    QString out;
    int i = 0;
    const int n = s.size();
    if (n > 0)
        out += s[i++];
    for (int lauf = 0; lauf < 2 && i < n; ++lauf) {
        while (i < n && !s[i].isDigit())
            out += s[i++];
        const int start = i;
        while (i < n && s[i].isDigit())
            ++i;
        const int len = i - start;
        if (len == 1)
            out += QLatin1String("00");
        else if (len == 2)
            out += QLatin1Char('0');
        out += s.mid(start, len);
        if (i < n)
            out += s[i++]; // the character after the run
    }
    out += s.mid(i);
    return out;
}

} // namespace

// --- TWort ------------------------------------------------------------------

TWort::TWort(const QString &ABez, TWortTyp AFlag, int32_t AAnz)
    : Bez(ABez), Anz(AAnz), WortTyp(AFlag)
{}

std::unique_ptr<TWort> TWort::Load(IStream &S)
{
    auto w = std::make_unique<TWort>();
    w->Bez = S.ReadStringM();
    // The count takes four bytes and the kind one, so both must still be there before either is
    // read.
    if (S.Restlaenge() < 5)
        throw EReadError("Stream read error");
    w->Anz = S.ReadInt();
    w->WortTyp = static_cast<TWortTyp>(S.ReadByte());
    return w;
}

void TWort::Store(IStream &S) const
{
    S.WriteStringUtf8(Bez);
    S.WriteInt(Anz);
    S.WriteByte(static_cast<uint8_t>(WortTyp));
}

QString TWort::FlagAsString() const
{
    switch (WortTyp) {
    case wfUndefinied:
    case wfX0:
        // A string holding one NUL character, not an empty one, so the flag takes up one character
        // for these kinds too.
        return QString(QChar(0));
    case wfNormal:
        return QStringLiteral("+");
    case wfX1:
        return QStringLiteral("-");
    case wfX2:
        return QStringLiteral("/");
    case wfX3:
        return QStringLiteral("*");
    case wfX4:
        return QStringLiteral("#");
    case wfNichtauswertbar:
        return QStringLiteral("?");
    case wfLemmGrundform:
        return QStringLiteral("%");
    case wfLemmFlekform:
        return QStringLiteral("~");
    case wfThemStwSachgruppe:
        return QStringLiteral("S");
    case wfThemStwWortgruppe:
        return QStringLiteral("G");
    case wfThemStwWort:
        return QStringLiteral("w");
    }
    return QStringLiteral("@");
}

// Builds a fixed-column line: the word padded to 28 characters, the count right-aligned in five,
// then the flag. A word longer than 28 is not cut to the column but pushes the count to the right.
QString TWort::ZeileAlsString() const
{
    return Bez.left(kWortMaxLaenge).leftJustified(28, QLatin1Char(' '))
           + QString::number(Anz).rightJustified(5, QLatin1Char(' ')) + FlagAsString();
}

// --- comparisons --------------------------------------------------------------

int WortVergleichStandard(const TWort &A, const TWort &B)
{
    return QString::compare(A.Bez, B.Bez, Qt::CaseSensitive);
}

int WortVergleichNummern(const TWort &A, const TWort &B)
{
    const bool plain = (A.WortTyp >= wfNichtauswertbar && A.WortTyp <= wfThemStwWort)
                       || !A.Bez.contains(QLatin1Char(','));
    if (plain)
        return QString::compare(A.Bez, B.Bez, Qt::CaseSensitive);
    // Padding makes text order follow numeric order: "A,5" sorts before "A,12" because "A,005" is
    // less than "A,012", while the plain texts compare the other way round.
    return QString::compare(paddedNumbers(A.Bez), paddedNumbers(B.Bez), Qt::CaseSensitive);
}

// --- TWortListe -------------------------------------------------------------

TWortListe::TWortListe(int) : FCompare(WortVergleichStandard) {}

std::vector<std::unique_ptr<TWort>>::iterator TWortListe::untereGrenze(const TWort &W)
{
    return std::lower_bound(
        FItems.begin(), FItems.end(), W,
        [this](const std::unique_ptr<TWort> &a, const TWort &b) { return FCompare(*a, b) < 0; });
}

// Takes ownership of W; a null pointer is ignored. Equality is whatever FCompare says, so with the
// standard comparison two words differing only in count or kind are duplicates. When duplicates
// are refused, the exception leaves the list unchanged.
void TWortListe::Insert(std::unique_ptr<TWort> W)
{
    if (!W)
        return;
    auto it = untereGrenze(*W);
    if (it != FItems.end() && FCompare(**it, *W) == 0) {
        if (!FDuplicates)
            throw EDuplicateWort("Duplicate word in sorted list");
        // Moves past all equal entries, so duplicates stay in the order they were inserted.
        while (it != FItems.end() && FCompare(**it, *W) == 0)
            ++it;
    }
    FItems.insert(it, std::move(W));
}

// Returns the first of several equal entries, or -1 when there is none.
int TWortListe::IndexOfWort(const TWort &W) const
{
    auto it = std::lower_bound(
        FItems.begin(), FItems.end(), W,
        [this](const std::unique_ptr<TWort> &a, const TWort &b) { return FCompare(*a, b) < 0; });
    if (it != FItems.end() && FCompare(**it, W) == 0)
        return static_cast<int>(it - FItems.begin());
    return -1;
}

// An empty function selects the standard comparison. The sort is stable, so entries equal under
// the new order keep their relative positions.
void TWortListe::SetCompare(TWortVergleich C)
{
    FCompare = C ? std::move(C) : TWortVergleich(WortVergleichStandard);
    std::stable_sort(FItems.begin(), FItems.end(),
                     [this](const std::unique_ptr<TWort> &a, const std::unique_ptr<TWort> &b) {
                         return FCompare(*a, *b) < 0;
                     });
}

// Replaces the contents, and also takes the duplicate setting from the stream. The header is seven
// bytes: the duplicate flag, a 16-bit count and four bytes that are not evaluated here. Words go
// through Insert, so their order in the stream need not match the current comparison.
void TWortListe::Load(IStream &S)
{
    Clear();
    uint8_t kopf[7];
    if (S.ReadB(kopf, 7) != 7) {
        SetzeFehler(feLesefehler);
        return;
    }
    if (kopf[0] > 1) {
        SetzeFehler(feDateiDefekt);
        return;
    }
    FDuplicates = kopf[0] == 1;
    // The count is checked against the remaining length before any word is read; 1000 words, for
    // instance, need at least 6000 bytes.
    const int n = getU16(kopf + 1);
    // Every word takes at least a length, a count and a kind.
    if (int64_t(n) * 6 > S.Restlaenge()) {
        SetzeFehler(feLesefehler);
        return;
    }
    try {
        for (int i = 0; i < n; ++i)
            Insert(TWort::Load(S));
    } catch (const EDuplicateWort &) {
        SetzeFehler(feDateiDefekt);
    } catch (const EReadError &) {
        SetzeFehler(feLesefehler);
    }
}

void TWortListe::Store(IStream &S) const
{
    // Checked before the count is narrowed to 16 bits and before the header goes out, so a refused
    // list writes nothing.
    if (Count() > kStreamMaxAnzahl) {
        SetzeFehler(feUngueltigerIndex);
        return;
    }
    const uint16_t n = static_cast<uint16_t>(Count());
    uint8_t kopf[7] = {uint8_t(FDuplicates ? 1 : 0), 0, 0, 0, 0, 0, 0};
    put16(kopf + 1, n);
    S.WriteB(kopf, 7);
    for (const auto &w : FItems)
        w->Store(S);
}

void TWortListe::Copy(const TWortListe &L2)
{
    // Without this, Clear would empty the source as well.
    if (&L2 == this)
        return;
    Clear();
    for (const auto &w : L2.FItems) {
        if (HoleFehler() != 0)
            return;
        // The copies are sorted by this list's own comparison and fall under its own duplicate
        // setting; neither is taken from L2. EDuplicateWort is not caught here and reaches the
        // caller.
        Insert(std::make_unique<TWort>(*w));
    }
}

void TWortListe::CopyFromStrings(const QStringList &List)
{
    Clear();
    for (const QString &s : List) {
        if (HoleFehler() != 0)
            return;
        Insert(std::make_unique<TWort>(s, wfX0, 0));
    }
}

// Merges copies of L2's words into this list and leaves L2 unchanged. Counts are added only when
// Insert refuses a duplicate; a list that allows duplicates gets the equal word as a further entry
// instead.
void TWortListe::Oder(const TWortListe &L2)
{
    if (&L2 == this)
        return;
    for (const auto &w : L2.FItems) {
        try {
            Insert(std::make_unique<TWort>(*w));
        } catch (const EDuplicateWort &) {
            // Insert has just found an equal entry, so the index cannot be -1 here.
            TWort *alt = At(IndexOfWort(*w));
            // Counts from a stored list can be anything; the sum saturates
            // instead of overflowing.
            const int64_t summe = int64_t(alt->Anz) + int64_t(w->Anz);
            alt->Anz = decltype(alt->Anz)(
                std::clamp<int64_t>(summe, std::numeric_limits<decltype(alt->Anz)>::min(),
                                    std::numeric_limits<decltype(alt->Anz)>::max()));
            // wfX1 on either side wins over wfX3, and wfX3 over the other kinds; if neither
            // occurs, the existing entry keeps its kind.
            if (alt->WortTyp == wfX1 || w->WortTyp == wfX1)
                alt->WortTyp = wfX1;
            else if (alt->WortTyp == wfX3 || w->WortTyp == wfX3)
                alt->WortTyp = wfX3;
        }
    }
}

void TWortListe::Export(const QString &FileName)
{
    QByteArray daten;
    for (const auto &w : FItems) {
        // The cap keeps large counts within the five-character column. It changes the word in the
        // list, not just the exported text.
        if (w->Anz > 65535)
            w->Anz = 65535;
        daten += QString::number(w->Anz).rightJustified(5, QLatin1Char(' ')).toLatin1();
        daten += ' ';
        daten += unicodeToAnsi(w->Bez).left(kWortMaxLaenge);
        daten += "\r\n";
    }
    bool angelegt = false;
    platform::ReplaceFileOptions optionen;
    optionen.created = &angelegt;
    // The created flag tells a failure after the file was created from one where it could not be
    // created at all.
    if (const int fehler = platform::replaceFileContent(FileName, daten, optionen))
        SetzeDateiFehler(angelegt ? feSchreibfehler : feDateiFehlt, FileName, fehler);
}

// Adds to the current contents without clearing them. A line is optional blanks, a number with an
// optional sign, one separating character and the word; blank lines are skipped. The first line
// without a number ends the import, and words from earlier lines stay.
void TWortListe::Import(const QString &FileName)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly)) {
        SetzeFehlerMitText(feDateiFehlt, FileName);
        return;
    }
    const QByteArray inhalt = f.readAll();
    const QList<QByteArray> zeilen = inhalt.split('\n');
    for (int z = 0; z < zeilen.size(); ++z) {
        QByteArray zeile = zeilen[z];
        if (zeile.endsWith('\r'))
            zeile.chop(1);
        if (zeile.trimmed().isEmpty())
            continue;
        int i = 0;
        while (i < zeile.size() && (zeile[i] == ' ' || zeile[i] == '\t'))
            ++i;
        const int start = i;
        if (i < zeile.size() && (zeile[i] == '-' || zeile[i] == '+'))
            ++i;
        const int ziffern = i;
        // At most ten digits are taken, which always fits the 64-bit conversion below.
        while (i < zeile.size() && zeile[i] >= '0' && zeile[i] <= '9' && i - ziffern < 10)
            ++i;
        bool ok = i > ziffern;
        const qlonglong zahl = ok ? zeile.mid(start, i - start).toLongLong(&ok) : 0;
        if (!ok) {
            SetzeFehlerMitText(feLesefehler, FileName);
            return;
        }
        if (i < zeile.size())
            ++i; // the separating character
        const QString wort = ansiToUnicode(zeile.mid(i, kWortMaxLaenge));
        try {
            // Only the low 16 bits of the number are kept: 65537 becomes 1 and -1 becomes 65535.
            Insert(std::make_unique<TWort>(wort, wfX3, int32_t(uint16_t(zahl & 0xFFFF))));
        } catch (const EDuplicateWort &) {
            // A word listed twice keeps its first line.
        }
    }
}
