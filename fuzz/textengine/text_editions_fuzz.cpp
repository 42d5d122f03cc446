// The [Textausgaben] section of the settings file on arbitrary bytes, read
// from its file as at start-up into the work descriptors.
#include "core/vocabulary/last_error.h"
#include "textengine/works/text_editions.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir; // removed again when the run ends
    static const QString datei = dir.filePath(QStringLiteral("vesk.ini"));
    {
        QFile f(datei);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    LoescheFehler();
    ReadTextausgaben(datei);
    LoescheFehler();
    return 0;
}
