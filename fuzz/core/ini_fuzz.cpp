#include "core/ini_engine.h"

#include <cstdlib>

// Any bytes must parse without harm, and the written form must read back to
// itself: a second parse of the text form gives the same text form.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    TStringIni ini(decodeText(bytes, TextEncoding::Ansi));
    QStringList first;
    ini.ReadAll(first);

    QStringList names;
    ini.ReadSections(names);
    for (const QString &name : names) {
        ini.SetCurSubKey(name);
        QStringList keys;
        ini.ReadSection(name, keys);
        for (const QString &key : keys)
            (void)ini.ReadInteger(key, 0);
    }

    TStringIni again(joinLines(first));
    QStringList second;
    again.ReadAll(second);
    if (first != second)
        std::abort();
    return 0;
}
