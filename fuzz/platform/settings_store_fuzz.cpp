// The settings store reads its file with whatever another process or a
// damaged disk left there.
#include "platform/settings_store.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir folder;
    if (!folder.isValid())
        return 0;
    const QString path = folder.path() + "/registry.json";
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    platform::SettingsStore store(path);
    const QString key = QStringLiteral("Software/Korvane/Tavro");
    (void)store.keyExists(key);
    (void)store.readString(key, QStringLiteral("Name"));
    (void)store.readInt(key, QStringLiteral("Zahl"));
    for (const QString &sub : store.subKeys(QString()))
        (void)store.valueNames(sub);
    if (size % 8 == 0) {
        // A change on top of what was read: the file must stay readable.
        store.writeInt(key, QStringLiteral("Zahl"), int64_t(size));
        if (store.readInt(key, QStringLiteral("Zahl"), -1) != int64_t(size))
            __builtin_trap();
        QFile::remove(path + QStringLiteral(".bad"));
    }
    return 0;
}
