// The passage file of the "/kd:" switch: any bytes give a list of lines.
#include "core/command_line.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray b(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList l = KdTextStellen(b);
    for (const QString &s : l)
        if (s.size() > 255)
            __builtin_trap();
    return 0;
}
