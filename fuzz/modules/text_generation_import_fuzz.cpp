// The generation of a module's verse text from an arbitrary source file: the
// type found in it, the text reader, the Greek mode and the tag conversion.
#include "core/vocabulary/last_error.h"
#include "modules/text_generation_generator.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    if (!dir.isValid())
        return 0;
    const QString quelle = dir.filePath(QStringLiteral("quelle.ewf"));
    const QString ziel = dir.filePath(QStringLiteral("ziel.evt"));
    {
        QFile f(quelle);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    LoescheFehler();
    int typ = 0;
    TOlbGen gen;
    gen.GenerierenDaten(dir.path(), quelle, typ, ziel);
    if (typ < 0 || typ > 3)
        std::abort();
    // Every type but the tagged one starts with the plain header.
    if (HoleFehler() == 0 && typ != kOlbTypTags) {
        QFile f(ziel);
        if (!f.open(QIODevice::ReadOnly) || f.read(60) != OlbKopf())
            std::abort();
    }
    LoescheFehler();
    return 0;
}
