// The verse-number map reader on arbitrary bytes, as a ".scn" file and as an
// import table, then lookups of every passage the map names.
#include "core/text_codec.h"
#include "textengine/format/verse_number_map.h"

#include <QByteArray>
#include <QStringList>

#include <cstddef>
#include <cstdint>

// The bytes are read first as a binary map, which must give the same bytes back, then as a text
// table, whose entries must come out sorted by source passage and all be found again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TSyncListe m(QStringLiteral("fuzz.scn"));
    m.LoadFromStream(bytes);
    // Only whole items are compared; a partial one at the end is left out.
    if (m.AlsBytes() != bytes.left(qsizetype(m.Count()) * kSyncItemGroesse))
        __builtin_trap();
    for (const TSyncItem &it : m.Feld) {
        TStelle st = TStelle::Create(1, it.Quelle.B, it.Quelle.K, it.Quelle.V);
        m.StelleWandeln(st);
    }
    TSyncListe t;
    const QStringList norm = t.ImportZeilen(splitLines(decodeText(bytes)), size % 2 == 1);
    if (qsizetype(t.Count()) != norm.size())
        __builtin_trap();
    for (qsizetype i = 1; i < qsizetype(t.Feld.size()); ++i) {
        const TSyncEinzelItem &a = t.Feld[size_t(i - 1)].Quelle;
        const TSyncEinzelItem &b = t.Feld[size_t(i)].Quelle;
        // Packs a passage into one number, so 2, 3, 4 becomes 0x020304. Equal neighbours are
        // allowed.
        if ((a.B << 16 | a.K << 8 | a.V) > (b.B << 16 | b.K << 8 | b.V))
            __builtin_trap();
    }
    for (const TSyncItem &it : t.Feld) {
        TStelle st = TStelle::Create(0, it.Quelle.B, it.Quelle.K, it.Quelle.V);
        if (!t.StelleWandeln(st))
            __builtin_trap();
    }
    return 0;
}
