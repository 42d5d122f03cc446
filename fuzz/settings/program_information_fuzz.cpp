// A component's ".inf" file on arbitrary bytes, read as the program
// information reads it: the tab caption, the overview text and the detail
// lines of its page.
#include "core/text_codec.h"
#include "settings/ui/program_information.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QStringList zeilen = splitLines(decodeText(bytes));
    const TInfSchluessel k = InfSchluesselLesen(zeilen);
    // The keys count with at most 255 characters.
    if (k.Register.size() > 255 || k.Uebersicht.size() > 255)
        std::abort();
    const QStringList details = InfDetailZeilen(zeilen);
    if (details.size() >= zeilen.size() && !zeilen.isEmpty())
        std::abort();
    for (const QString &d : details)
        if (d.isEmpty())
            std::abort();
    return 0;
}
