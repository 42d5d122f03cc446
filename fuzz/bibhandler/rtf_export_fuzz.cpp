/*
 * Makes display text from the input bytes and exports it as RTF before and after right-to-left
 * wrapping, aborting when rtfGesund rejects either result. The plain-text export and the reversal
 * are only run, without a check of their results.
 */
#include "bibhandler/export/rtf_export.h"
#include "bibhandler/display/rtl_wrapping.h"
#include "core/font_registry.h"

#include <cstdlib>
#include <memory>

// Any display text (verse texts come from work files) converts to RTF that
// is 7-bit text with balanced groups, wrapped or not.
namespace {

bool rtfGesund(const QString &r)
{
    int tiefe = 0;
    for (qsizetype i = 0; i < r.size(); ++i) {
        const char16_t c = r[i].unicode();
        if (c > 127 || (c < 32 && c != u'\r' && c != u'\n'))
            return false;
        if (c == u'\\') {
            // Skips the escaped character, so "\{" does not change the depth.
            ++i;
        } else if (c == u'{') {
            ++tiefe;
        } else if (c == u'}') {
            // Fails at once, because "}{" would otherwise end at depth 0 and pass.
            if (--tiefe < 0)
                return false;
        }
    }
    return tiefe == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static TMyFonts fonts;
    static TDarstellung darstellung;
    QString text;
    for (size_t i = 0; i + 1 < size && text.size() < 4000; i += 2)
        text += QChar(char16_t(data[i] | data[i + 1] << 8));

    TRtfOptionen o;
    o.Darstellung = &darstellung;
    // The parity of the size selects the mode: 4 and 5 bytes both give two characters, but only 5
    // turns Unicode on.
    o.Unicode = size % 2 != 0;
    if (!rtfGesund(TextNachRtf(text, o)))
        std::abort();

    auto puffer = std::make_unique<TTextUni>();
    puffer->SetzeString(text);
    RechtsLinksUmbrechen(*puffer, size > 0 ? data[0] % 8 : 2, &fonts);
    if (!rtfGesund(TextNachRtf(puffer->Text(), o)))
        std::abort();
    (void)TextNachText(puffer->Text(), 0xFFFFFFFFu);
    TextUmkehrenOhneSteuerzeichen(*puffer);
    return 0;
}
