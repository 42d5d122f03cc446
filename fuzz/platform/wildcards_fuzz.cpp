// Masks and command lines come from settings and data files.
#include "platform/paths.h"
#include "platform/process.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype bar = text.indexOf(u'|');
    const QString name = bar < 0 ? text : text.left(bar);
    const QString mask = bar < 0 ? QStringLiteral("*.*") : text.mid(bar + 1);
    const bool m = platform::matchesMask(name, mask);
    // A mask without wildcards matches only the same name, ignoring case.
    if (!mask.isEmpty() && !platform::hasWildcards(mask)) {
        bool same = name.size() == mask.size();
        for (qsizetype i = 0; same && i < name.size(); ++i)
            same = name[i].toCaseFolded() == mask[i].toCaseFolded();
        if (m != same)
            __builtin_trap();
    }
    if (!platform::matchesMask(name, QStringLiteral("*")))
        __builtin_trap();
    (void)platform::splitCommandLine(text);
    (void)platform::normalizeSeparators(text);
    return 0;
}
