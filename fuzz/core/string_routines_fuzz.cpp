#include "core/code_pages.h"
#include "core/int_str.h"
#include "core/parameter_tokenizer.h"
#include "core/string_routines.h"

#include <cstdlib>

// Escaping must round-trip, unescaping either fails cleanly or gives text
// that escapes back to an equivalent form, the tokenizer must move forward
// on every read, and the numbered text table must take any text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    if (UnescapeStrA(EscapeStrA(bytes)) != bytes)
        std::abort();
    try {
        const QByteArray plain = UnescapeStrA(bytes);
        if (UnescapeStrA(EscapeStrA(plain)) != plain)
            std::abort();
    } catch (const EConvertError &) {
    }

    const QString text = ansiToUnicode(bytes);
    for (QChar delimiter : {QChar(u','), QChar(u'\t')}) {
        TExtractParameter p(text);
        qsizetype reads = 0;
        while (!p.Ende()) {
            (void)p.ExtractNextParameterString(delimiter, u'"');
            if (++reads > text.size())
                std::abort();
        }
    }

    TIntStr table;
    table.SetText(text);
    for (int n : {0, 1, 7, 999999999})
        (void)table.Strings(n);
    return 0;
}
