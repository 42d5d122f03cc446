// The MIDI copier on arbitrary files: the first two bytes choose the
// transposition and the tempo, the rest is the source file. One source byte
// becomes at most one target byte, so the copy is never longer.
#include "songs/assembly/midi_copy.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    static QTemporaryDir dir; // removed again when the run ends
    static const QString quelle = dir.filePath(QStringLiteral("quelle.mid"));
    static const QString ziel = dir.filePath(QStringLiteral("ziel.mid"));
    {
        QFile f(quelle);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data) + 2, qint64(size - 2));
    }
    const int8_t halbtoene = int8_t(data[0]);
    const int32_t prozent = int32_t(data[1]) * 2;
    (void)TransponiereMidiDatei(quelle, ziel, halbtoene, prozent);
    if (QFileInfo(ziel).size() > qint64(size - 2))
        std::abort();
    return 0;
}
