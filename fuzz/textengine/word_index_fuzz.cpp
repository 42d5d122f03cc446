// The word index reader on arbitrary bytes: open, walk every word, read the
// lists (plain and bit-packed against a small verse index) and run masks.
#include "textengine/wordindex/concordance_query.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "textengine/lists/search_result.h"
#include "textengine/works/text_work.h"
#include "textengine/format/verse_index.h"
#include "textengine/wordindex/word_index.h"
#include "tests/support/hand_made_work.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// Books 1-3 with a few chapters each, enough to decode packed lists.
class FuzzWerk : public HandMadeWork {
public:
    FuzzWerk()
        : HandMadeWork({TBDaten{1, 3, 0, 0}, TBDaten{1, 2, 0, 3}, TBDaten{2, 4, 0, 5}},
                       {10, 20, 5, 31, 7, 255, 1, 100})
    {}
};

// The input goes to a folder of this run with a unique name, never to a
// fixed name in the shared temporary folder.
QString dateiname()
{
    static QTemporaryDir dir; // removed again when the run ends
    static const QString n = dir.filePath(QStringLiteral("fuzz.baw"));
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static FuzzWerk werk;
    {
        QFile f(dateiname());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    LoescheFehler();
    GlobalAbbruch = false;
    TKonkordanz konk(dateiname(), size % 2 == 1, &werk, false, false);
    if (HoleFehler() != 0)
        return 0;
    konk.DateiOeffnen();
    if (HoleFehler() != 0)
        return 0;
    QByteArray w;
    int32_t a = 0;
    TOperatorenStellenListe l;
    const uint32_t n = std::min<uint32_t>(konk.HoleWortAnzahl(), 3000);
    for (uint32_t nr = 0; nr < n; ++nr) {
        LoescheFehler();
        if (!konk.HoleWort(w, nr, a))
            continue;
        konk.HoleListe(nr, a, l, 1);
        uint32_t gefunden = 0;
        int32_t b = 0;
        LoescheFehler();
        konk.SucheWort(w, b, gefunden);
    }
    LoescheFehler();
    if (konk.HoleWortAnzahl() > 0 && konk.HoleWort(w, 0, a)) {
        for (int i = 0; i < 5000 && konk.HoleNextWort(w, a); ++i) {
        }
    }
    int schritte = 0;
    GlobalWarteSchritt = [&] {
        if (++schritte > 4000)
            GlobalAbbruch = true;
    };
    auto erg = NeuesErgebnisStd();
    for (const char *m : {"*", "A*", "?B*", "*E", "ZZZ"}) {
        schritte = 0;
        konk.Maske2Liste(m, 1, *erg, true);
    }
    schritte = 0;
    konk.Bereich2Liste(-5, 50, *erg, true, 1);
    schritte = 0;
    konk.AltAngabe2Liste("GNADE & A* LIEB?", 1, erg, true);
    resetEngineHooks();
    LoescheFehler();
    return 0;
}
