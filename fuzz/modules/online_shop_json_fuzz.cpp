#include "modules/online_shop_data.h"

#include <cstdlib>

// Any answer of the shop must read without harm: a login answer always
// gives a result, and the component names of an article list are never
// empty and carry no blanks at their ends.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data),
                                           static_cast<qsizetype>(size));
    if (!KpvResultAusJson(text))
        std::abort();
    if (const IKpvArticles a = KpvArticlesAusJson(text))
        for (const auto &art : *a)
            (void)art->Name();
    const IKpvComponents namen = KpvKomponenten(text);
    for (const QString &k : *namen)
        if (k.isEmpty() || k.startsWith(u' ') || k.endsWith(u' '))
            std::abort();
    return 0;
}
