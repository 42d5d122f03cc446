// The archive reader on an arbitrary file: one named member, to memory and
// to the private folder.
#include "core/vocabulary/engine_hooks.h"
#include "textengine/format/module_archive.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir; // removed again when the run ends
    static const QString name = dir.path() + QStringLiteral("/fuzz.zip");
    {
        QFile f(name);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    TTavroUnzipper z;
    z.SetFilename(name);
    z.SetPassword(QString::fromLatin1(kModulArchivPasswort));
    QByteArray out;
    z.ExtractToStream(QStringLiteral("a.txt"), out);
    if (z.Open())
        z.ExtractToFile(QStringLiteral("a.txt"));
    return 0;
}
