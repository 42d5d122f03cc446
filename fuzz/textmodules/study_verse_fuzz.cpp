// Verse text of the study editions and the foreign editions from arbitrary
// bytes: the widened spans of a 16-bit study verse keep its length and its
// characters, the Slovenian reference rebuilt around any position stays
// inside the verse, and the French and Gospels clean-ups never grow the text.
#include "textmodules/own_book_map_editions.h"
#include "textmodules/study_service_editions.h"

#include "core/code_pages.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QString vers;
    for (size_t i = 0; i + 1 < size; i += 2)
        vers.append(QChar(char16_t(data[i] | (data[i + 1] << 8))));
    QString breiter = vers;
    StudienSpannenErweitern(breiter);
    QString a = vers, b = breiter;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    if (a != b)
        __builtin_trap();

    const int r = size > 0 ? int(data[0]) * 4 : 0;
    if (SlowenischerVerweisText(bytes, r).size() > bytes.size())
        __builtin_trap();
    if (FranzoesischeAngabeSaeubern(bytes).size() > bytes.size())
        __builtin_trap();
    const QString text = ansiToUnicode(bytes);
    if (EvangelienPsalmenFilter(text).size() > text.size())
        __builtin_trap();
    if (VersHinweiseEntfernen(text).size() > text.size())
        __builtin_trap();
    return 0;
}
