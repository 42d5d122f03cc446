// Any typed text through the reference parser of a small work, in every
// convention.

#include "core/vocabulary/last_error.h"
#include "textengine/references/reference_parser.h"
#include "textengine/format/verse_index.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// A small work is built once: Umgebung writes a list of verses, generates the verse index from it
// and creates the work on that folder. Each input then sets the convention and language with its
// first byte, and the rest is parsed as a reference into a fresh list.
class Werk : public TIpretTextObjekt {};

struct Umgebung {
    QTemporaryDir dir;
    TBibDesc desc;
    // Declared last and so destroyed first, while the folder and the descriptor whose address it
    // received still exist.
    std::unique_ptr<Werk> werk;

    Umgebung()
    {
        // Books 1 to 3 with three chapters, book 4 with one.
        QByteArray pass;
        int32_t pos = 0;
        // Each line holds book, chapter, verse and position. The 36 verses here take positions 0
        // to 350, so book 4 starts at 360.
        for (int b : {1, 2, 3})
            for (int k = 1; k <= 3; ++k)
                for (int v = 1; v <= 4; ++v, pos += 10)
                    pass += QByteArray::number(b) + ' ' + QByteArray::number(k) + ' '
                            + QByteArray::number(v) + ' ' + QByteArray::number(pos) + "\r\n";
        for (int b : {4})
            for (int v = 1; v <= 5; ++v, pos += 10)
                pass += QByteArray::number(b) + " 1 " + QByteArray::number(v) + ' '
                        + QByteArray::number(pos) + "\r\n";
        QFile f(dir.path() + QStringLiteral("/Fz.ps2"));
        if (f.open(QIODevice::WriteOnly))
            f.write(pass);
        // Flushes the lines before Generate reads the file by name.
        f.close();
        TBax bax;
        bax.Generate(f.fileName(), 0);
        bax.WriteFile(dir.path() + QStringLiteral("/Fz.bax"));
        LoescheFehler();
        desc.Kompname = QStringLiteral("Fz");
        desc.BMin = 1;
        desc.BMax = 4;
        werk = std::make_unique<Werk>();
        werk->Create(nullptr, dir.path(), false, &desc);
        werk->MBax();
        LoescheFehler();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Umgebung u;
    if (size == 0)
        return 0;
    // Bits 0 and 1 give kv, bits 2 to 4 the language: 23 gives kv 3 and language 5.
    const int kv = data[0] % 4;
    const uint8_t sprache = uint8_t((data[0] >> 2) % 8);
    u.desc.Sprache = sprache;
    QByteArray text(reinterpret_cast<const char *>(data + 1), int(size - 1));
    // Book 2, chapter 1, verse 1 is a passage the index holds.
    TStelle def = TStelle::Create(1, 2, 1, 1);
    TOperatorenStellenListe sl;
    LoescheFehler();
    u.werk->AnsiStAngabe2Liste(text, def, kv, sl);
    LoescheFehler();
    return 0;
}
