// The pass-file readers of index generation: any bytes as the pass-1 file,
// through passes 2 and 3; with the first byte odd, any bytes as the verse text
// through pass 1.

#include "textengine/wordindex/index_passes.h"
#include "core/vocabulary/last_error.h"
#include "textengine/references/reference_parser.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// The first byte steers the run and the rest becomes a file for MakeBax. If it is odd, the rest is
// the verse text and the passes start at 1; if even, it is the pass-1 file and they start at 2.
// Werk supplies the verse decoder.
class Werk : public TIpretTextObjekt {
public:
    void Get_vers_buf(TTextAnsi &Daten) override { LiesVersKodiert(Daten); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    if (size == 0)
        return 0;
    const bool textDatei = data[0] & 1;
    QFile f(dir.path() + (textDatei ? QStringLiteral("/Fz.evt") : QStringLiteral("/Fz.ps1")));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    f.write(reinterpret_cast<const char *>(data + 1), qint64(size - 1));
    // f lives to the end of the function, so it is closed here to flush the bytes before MakeBax
    // runs.
    f.close();
    if (textDatei) {
        QFile evt(dir.path() + QStringLiteral("/Fz.evt"));
        if (!evt.exists())
            return 0;
    } else {
        // The folder is shared by all inputs, so a verse text left by an odd one is replaced by a
        // two-byte file.
        QFile::remove(dir.path() + QStringLiteral("/Fz.evt"));
        QFile e(dir.path() + QStringLiteral("/Fz.evt"));
        if (e.open(QIODevice::WriteOnly))
            e.write("\0\x1A", 2);
    }
    TBibDesc desc;
    desc.Kompname = QStringLiteral("Fz");
    desc.BMin = 1;
    // BMax lies between 1 and 80: a first byte of 82 gives 1 + 2 = 3, and its bit 1 also sets
    // tis2Apokryphen.
    desc.BMax = uint8_t(1 + data[0] % 80);
    if (data[0] & 2)
        desc.Ist.Einschliessen(tis2Apokryphen);
    if (data[0] & 4)
        desc.Ist.Einschliessen(tis2EvtHeader);
    if (textDatei && (data[0] & 8))
        desc.Ist.Einschliessen(tis2NeuBaxP1);
    Werk werk;
    werk.Create(nullptr, dir.path(), true, &desc);
    LoescheFehler();
    werk.MakeBax(textDatei ? QStringLiteral("1234") : QStringLiteral("234"), true);
    LoescheFehler();
    return 0;
}
