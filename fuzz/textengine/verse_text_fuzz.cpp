// The verse text reader on an arbitrary ".evt" file behind a fixed verse
// index: every reader, with and without the OEM conversion.
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "textengine/works/text_work.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// A folder with a fixed verse index for two books is built once, and each input replaces the text
// file behind it. The first byte chooses the descriptor flags and, through art, the decoder that
// Get_vers_buf uses. The verses are then read in both forms from the first one on, and finally
// once more from a directly set position.
class Werk : public TTextObjekt {
public:
    int art = 0;
    void Get_vers_buf(TTextAnsi &Daten) override
    {
        switch (art) {
        case 0:
            LiesVersKodiert(Daten);
            break;
        case 1:
            LiesVersKodiertOhne29(Daten);
            break;
        default:
            LiesVersAltKodiert(Daten);
            break;
        }
    }
};

struct Umgebung {
    QTemporaryDir dir; // removed again when the run ends
    QString folder;
    TBibDesc desc;
    Umgebung()
    {
        folder = dir.path();
        QFile pass(folder + QStringLiteral("/F.ps2"));
        pass.open(QIODevice::WriteOnly);
        // Book, chapter, verse and position: verses 2 and 3 share position 7, and 5000 lies beyond
        // the end of a short input.
        pass.write("1 1 1 0\n1 1 2 7\n1 1 3 7\n1 2 1 40\n2 1 1 300\n2 1 2 5000\n");
        pass.close();
        TBax bax;
        bax.Generate(folder + QStringLiteral("/F.ps2"), 0);
        bax.WriteFile(folder + QStringLiteral("/F.bax"));
        LoescheFehler();
        desc.Kompname = QStringLiteral("F");
        desc.BMin = 1;
        desc.BMax = 2;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Umgebung u;
    if (size < 1)
        return 0;
    {
        QFile evt(u.folder + QStringLiteral("/F.evt"));
        if (!evt.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        evt.write(reinterpret_cast<const char *>(data) + 1, qint64(size - 1));
    }
    // The descriptor is shared by all inputs, so the flags of the last one are dropped first.
    u.desc.Ist = TTextausgabenIstSet{};
    if (data[0] & 4)
        u.desc.Ist.Einschliessen(tis2Ansi);
    if (data[0] & 8)
        u.desc.Ist.Einschliessen(tis2EvtHeader);
    Werk w;
    // Values 2 and 3 both reach the default decoder: a first byte of 14 gives art 2 and sets both
    // flags.
    w.art = data[0] & 3;
    w.Create(nullptr, u.folder, false, &u.desc);
    auto a = std::make_unique<TTextAnsi>();
    a->Init();
    auto t = std::make_unique<TTextUni>();
    t->Init();
    TStelle st = TStelle::Create(1, 1, 1, 1);
    // The index holds six verses, so eight rounds also ask for a step past the last.
    for (int i = 0; i < 8; ++i) {
        LoescheFehler();
        w.HoleStelleInhaltEinzelA(*a, st);
        w.HoleStelleInhaltEinzelU(*t, st);
        LoescheFehler();
        w.NextVers(st);
    }
    if (w.OeffneTextDatei(1)) {
        w.SetzeAnfang(1);
        w.Get_vers_buf(*a);
    }
    LoescheFehler();
    return 0;
}
