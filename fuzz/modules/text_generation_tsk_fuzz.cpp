// The Treasury of Scripture Knowledge reader on arbitrary data: the first
// bytes become the verse table, the rest the data file of the first verses;
// every line also goes through the reference list and the continuation lines.
#include "core/vocabulary/last_error.h"
#include "modules/text_generation_tsk.h"
#include "modules/text_generation_writer.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool schreibe(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    if (!dir.isValid() || size < 1)
        return 0;
    const QByteArray in(reinterpret_cast<const char *>(data), qsizetype(size));
    // At most 64 verses, so that a run stays short.
    const qsizetype tabelle = std::min<qsizetype>((uint8_t(in[0]) % 65) * 3, in.size() - 1);
    const QByteArray text = in.mid(1 + tabelle);

    TTskFortsetzung fortsetzung;
    for (const QByteArray &zeile : text.split('\n')) {
        const QByteArray v = TskVerweisliste(zeile);
        if (!v.endsWith(';'))
            std::abort();
        (void)fortsetzung.Zeile(zeile);
        if (fortsetzung.Zustand < 0 || fortsetzung.Zustand > 4)
            std::abort();
    }

    QDir().mkpath(dir.filePath(QStringLiteral("06")));
    const QString quelle = dir.filePath(QStringLiteral("06/V07950"));
    if (!schreibe(dir.filePath(QStringLiteral("olbtab.bin")), in.mid(1, tabelle))
        || !schreibe(quelle, text))
        return 0;
    LoescheFehler();
    TEvtDatei evt;
    evt.Create(dir.filePath(QStringLiteral("tsk.evt")), true);
    TskLesen(dir.path(), quelle, evt);
    evt.Close();
    LoescheFehler();
    return 0;
}
