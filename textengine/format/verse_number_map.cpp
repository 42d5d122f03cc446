/*
 * Maps verse addresses of one numbering to another through a list of source and target triples.
 * The list is filled either from packed bytes, six per item, or from a tab-separated text table,
 * and can be written back as the same bytes. StelleWandeln finds entries by binary search, so Feld
 * must be ascending by Quelle: the table import sorts for this, while loading from bytes keeps the
 * order it finds.
 */
#include "textengine/format/verse_number_map.h"

#include "core/string_routines.h"
#include "core/text_codec.h"
#include "textengine/format/bib_stream.h"
#include "textengine/format/text_import.h"
#include "platform/safe_file.h"

#include <QFile>
#include <QIODevice>

#include <algorithm>

namespace {

// A passage field of the table: empty, missing, negative or not a number
// counts 0. Numbers above 255 do not fit an item; they give -1 so that the
// line is dropped (three-digit fields also keep the text sort in passage
// order).
int tableNumber(const QStringList &felder, int nr)
{
    if (nr - 1 >= felder.size())
        return 0;
    const int32_t n = StrToIntTrim(felder.at(nr - 1));
    if (n < 0)
        return 0;
    if (n > 255)
        return -1;
    return n;
}

// Without the padding the text sort would put 10 before 9; as 009 and 010 they sort like numbers.
QString threeDigits(int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }

// Compares book first, then chapter, then verse, the same order the sorted import lines have.
int compareTo(const TSyncEinzelItem &a, uint8_t b, uint8_t k, uint8_t v)
{
    if (a.B != b)
        return a.B < b ? -1 : 1;
    if (a.K != k)
        return a.K < k ? -1 : 1;
    if (a.V != v)
        return a.V < v ? -1 : 1;
    return 0;
}

} // namespace

TSyncListe::TSyncListe(const QString &AName) : FName(AName) {}

void TSyncListe::LoadFromStream(const QByteArray &Stream)
{
    Clear();
    // The division rounds down, so an incomplete item at the end of the data is ignored.
    const qsizetype n = Stream.size() / kSyncItemGroesse;
    Feld.reserve(size_t(n));
    const auto *p = reinterpret_cast<const uint8_t *>(Stream.constData());
    for (qsizetype i = 0; i < n; ++i, p += kSyncItemGroesse)
        Feld.push_back(TSyncItem{{p[0], p[1], p[2]}, {p[3], p[4], p[5]}});
}

void TSyncListe::LoadFromStream(QIODevice &Stream)
{
    Clear();
    QByteArray data;
    char buf[4096];
    for (;;) {
        const qint64 n = Stream.read(buf, sizeof buf);
        // The items are parsed only after the whole stream was read, so a read error never leaves
        // a partly filled list.
        if (n < 0)
            throw EReadError(QStringLiteral("Lesefehler: ") + FName);
        if (n == 0)
            break;
        data.append(buf, qsizetype(n));
    }
    LoadFromStream(data);
}

QByteArray TSyncListe::AlsBytes() const
{
    QByteArray out;
    out.reserve(qsizetype(Feld.size()) * kSyncItemGroesse);
    for (const TSyncItem &it : Feld) {
        out.append(char(it.Quelle.B));
        out.append(char(it.Quelle.K));
        out.append(char(it.Quelle.V));
        out.append(char(it.Ziel.B));
        out.append(char(it.Ziel.K));
        out.append(char(it.Ziel.V));
    }
    return out;
}

void TSyncListe::Save(const QString &Dateiname) const
{
    // Preset to true, so an error that leaves the flag untouched is reported as a write error, not
    // as a failed creation.
    bool angelegt = true;
    platform::ReplaceFileOptions options;
    options.created = &angelegt;
    if (const int fehler = platform::replaceFileContent(Dateiname, AlsBytes(), options))
        throw EDateiFehler((angelegt ? QStringLiteral("Schreibfehler: ")
                                     : QStringLiteral("Datei kann nicht erstellt werden: "))
                           + platform::fileErrorText(Dateiname, fehler));
}

// Replaces B, K and V by the target and leaves U alone. Without a match it returns false and
// Stelle is unchanged.
bool TSyncListe::StelleWandeln(TStelle &Stelle) const
{
    // The search range is half open, lo included and hi not; an empty list therefore ends at once.
    size_t lo = 0;
    size_t hi = Feld.size();
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        const int c = compareTo(Feld[mid].Quelle, Stelle.B, Stelle.K, Stelle.V);
        if (c == 0) {
            Stelle.B = Feld[mid].Ziel.B;
            Stelle.K = Feld[mid].Ziel.K;
            Stelle.V = Feld[mid].Ziel.V;
            return true;
        }
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return false;
}

QStringList TSyncListe::ImportZeilen(const QStringList &Zeilen, bool Swap)
{
    Clear();
    QStringList norm;
    // The first two lines of the table are skipped unread.
    for (qsizetype i = 2; i < Zeilen.size(); ++i) {
        const QStringList felder = Zeilen.at(i).split(QLatin1Char('\t'));
        int z[6];
        bool passt = true;
        bool alleNull = true;
        for (int j = 0; j < 3; ++j) {
            // Source numbers stand in fields 2 to 4, target numbers in 6 to 8, counted from 1;
            // fields 1 and 5 are ignored.
            z[j] = tableNumber(felder, 2 + j);
            z[3 + j] = tableNumber(felder, 6 + j);
        }
        for (int n : z) {
            passt = passt && n >= 0;
            alleNull = alleNull && n == 0;
        }
        // One number above 255 drops the whole line, as do six zeros, which is what a blank or
        // purely textual line yields.
        if (!passt || alleNull)
            continue;
        // Swapping happens before the sort, so the list is ordered by whichever side becomes the
        // source.
        const int *erste = Swap ? z + 3 : z;
        const int *zweite = Swap ? z : z + 3;
        QString zeile;
        for (int j = 0; j < 3; ++j)
            zeile += QLatin1Char('\t') + threeDigits(erste[j]);
        zeile += QLatin1Char('\t');
        for (int j = 0; j < 3; ++j)
            zeile += QLatin1Char('\t') + threeDigits(zweite[j]);
        norm.append(zeile);
    }
    // Duplicate sources stay in the list, ordered by their target.
    std::sort(norm.begin(), norm.end());
    Feld.reserve(size_t(norm.size()));
    for (const QString &zeile : norm) {
        // "\tQQQ\tQQQ\tQQQ\t\tZZZ\tZZZ\tZZZ"
        const QStringList f = zeile.split(QLatin1Char('\t'));
        // The cast loses nothing, since tableNumber let only 0 to 255 through.
        auto zahl = [&](int idx) { return uint8_t(StrToIntTrim(f.at(idx))); };
        Feld.push_back(TSyncItem{{zahl(1), zahl(2), zahl(3)}, {zahl(5), zahl(6), zahl(7)}});
    }
    return norm;
}

void TSyncListe::Import(const QString &Dateiname, bool Swap)
{
    Clear();
    QByteArray bytes;
    // A missing or unreadable file raises no error and writes no log.
    if (!QFile::exists(Dateiname) || !readFileBytes(Dateiname, bytes))
        return;
    const QStringList norm = ImportZeilen(splitLines(decodeText(bytes)), Swap);
    const QString logName = Dateiname
                            + (Swap ? QStringLiteral(".swap.log") : QStringLiteral(".norm.log"));
    // The log is a by-product for checking the table; failing to write it
    // does not spoil the map.
    writeFileAtomic(logName, encodeText(joinLines(norm), TextEncoding::Ansi));
}
