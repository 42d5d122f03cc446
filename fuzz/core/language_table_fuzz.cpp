// Language table bytes as the program reads them from its data archive.
#include "core/code_pages.h"
#include "core/language.h"
#include "core/message_dialogs.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static TLang lang;
    GlobalLangStrings->SetText(
        ansiToUnicode(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size))));
    for (int32_t nr : {0, 1, 7, 18, 2000018, 12000232, 70000, 70003, 71566, 90201, 999999999}) {
        const QString t = TLang::HoleStringW(nr);
        (void)SprachtextFormat(t, QStringLiteral("%s%"));
    }
    return 0;
}
