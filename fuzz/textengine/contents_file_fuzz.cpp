// Contents lines from arbitrary text: the indent rule, the bracket rule and
// the relative numbers on every line.
#include "core/code_pages.h"
#include "core/text_codec.h"
#include "textengine/references/label_rules.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QStringList zeilen = splitLines(decodeText(bytes));
    const QStringList vorher = zeilen;
    inhEinrueckungenNormieren(zeilen);
    int vorige = 0;
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        const int j = inhEinrueckung(zeilen.at(i));
        if (j > vorige + 1 || !vorher.at(i).endsWith(zeilen.at(i)))
            __builtin_trap();
        vorige = j;
        KlammernEntfernen(zeilen.at(i));
        int32_t n = int32_t(i);
        RelativWert(zeilen.at(i), n);
    }
    return 0;
}
