// The three import converters and the scrambler on arbitrary text.
#include "core/code_pages.h"
#include "textengine/format/text_import.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray in(reinterpret_cast<const char *>(data), qsizetype(size));
    const QByteArray esc = konvertiereEscapeText(in);
    const QByteArray tab = konvertiereTabellenText(in);
    if (!esc.endsWith(QByteArray("\0\x1a", 2)) || !tab.endsWith(QByteArray("\0\x1a", 2)))
        std::abort();
    const QByteArray uni = konvertiereUnicodeText(ansiToUnicode(in));
    if (!uni.startsWith("\xff\xfe"))
        std::abort();
    // The scrambled text keeps its length; 8-bit text after the end mark stays.
    const QByteArray coded = verwuerfeln(tab, false);
    if (coded.size() != tab.size())
        std::abort();
    (void)verwuerfeln(uni, true);
    (void)verwuerfeln(in, false);
    return 0;
}
