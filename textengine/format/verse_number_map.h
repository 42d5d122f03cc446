#pragma once
// A verse-number map: translates passages of one verse numbering into
// another (a work's own numbering and the standard one). The ".scn" file is
// nothing but 6-byte items (source book, chapter, verse, then target book,
// chapter, verse) sorted by source; the item count is the file size div 6.
// Maps are made from a tab-separated table with Import and written by Save.

#include "core/vocabulary/verse_address.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class QIODevice;

struct TSyncEinzelItem {
    uint8_t B = 0;
    uint8_t K = 0;
    uint8_t V = 0;
    friend constexpr bool operator==(const TSyncEinzelItem &, const TSyncEinzelItem &) = default;
};
static_assert(sizeof(TSyncEinzelItem) == 3);

struct TSyncItem {
    TSyncEinzelItem Quelle; // the passage to translate
    TSyncEinzelItem Ziel;   // its translation
    friend constexpr bool operator==(const TSyncItem &, const TSyncItem &) = default;
};
static_assert(sizeof(TSyncItem) == 6);

inline constexpr int kSyncItemGroesse = 6;

class TSyncListe {
public:
    explicit TSyncListe(const QString &AName = {});

    int Count() const { return int(Feld.size()); }
    void Clear() { Feld.clear(); }

    // Clears, then reads (size div 6) items; a trailing part item is ignored.
    void LoadFromStream(const QByteArray &Stream);
    // The same from a device, from its current position to its end; a read
    // that fails raises EReadError.
    void LoadFromStream(QIODevice &Stream);
    // The items in file form.
    QByteArray AlsBytes() const;
    // Writes all items to Dateiname (an empty map gives an empty file); a file
    // that cannot be written raises EDateiFehler and leaves an old file as it
    // was.
    void Save(const QString &Dateiname) const;

    // When an item's source equals the passage's book, chapter and verse,
    // replaces them by its target (the slot stays) and returns true.
    bool StelleWandeln(TStelle &Stelle) const;

    // Builds the map from a tab-separated table (two heading lines, then one
    // line per pair of passages in the fields 2-4 and 6-8) and writes the
    // normalised lines to Dateiname + ".swap.log" (Swap) or ".norm.log". A
    // missing file leaves the map empty.
    void Import(const QString &Dateiname, bool Swap);

    // The table steps of Import on lines already read (headings included):
    // returns the normalised lines, sorted, and fills the map from them.
    QStringList ImportZeilen(const QStringList &Zeilen, bool Swap);

    QString FName;
    std::vector<TSyncItem> Feld; // sorted by Quelle
};

// The component's map from standard numbering to its own, and back.
inline QString syncDateinameStd2Spz(const QString &Kompname)
{
    return Kompname + QStringLiteral("-Std2Spz.scn");
}
inline QString syncDateinameSpz2Std(const QString &Kompname)
{
    return Kompname + QStringLiteral("-Spz2Std.scn");
}
