// Merging two pass files of the word-index generation from arbitrary bytes.

#include "textengine/works/bible_work.h"
#include "core/vocabulary/last_error.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

// Splits the input in half, writes the halves to two files and lets TBibel merge them into a
// third; five bytes become two and three. The file names are the same in each run, so opening for
// writing replaces the content of the run before.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QByteArray alles(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype mitte = alles.size() / 2;
    const QString a = dir.path() + QStringLiteral("/a.ps1");
    const QString b = dir.path() + QStringLiteral("/b.ps1");
    const QString z = dir.path() + QStringLiteral("/z.ps9");
    for (const auto &[name, teil] :
         {std::pair{a, alles.left(mitte)}, std::pair{b, alles.mid(mitte)}}) {
        // The end of the loop body closes the file, so its bytes are on disk before
        // PassDateienMischen opens it by name.
        QFile f(name);
        if (!f.open(QIODevice::WriteOnly))
            return 0;
        f.write(teil);
    }
    TBibel werk;
    werk.PassDateienMischen(a, b, z);
    LoescheFehler();
    QFile::remove(z);
    return 0;
}
