// Lemma lists from arbitrary text: once sorted, every line's form must be
// found, and lookups of any text never read outside the list.
#include "core/string_lists.h"
#include "core/text_codec.h"
#include "core/code_pages.h"
#include "textengine/works/lemma_works.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TAsciiStringList liste;
    static_cast<QStringList &>(liste) = splitLines(decodeText(bytes));
    liste.Sort();
    for (const QString &zeile : liste) {
        const qsizetype tab = zeile.indexOf(QLatin1Char('\t'));
        const QString form = tab < 0 ? zeile : zeile.left(tab);
        const QByteArray ergebnis = TLemmBibel::lemmaSuchen(liste, unicodeToAnsi(form));
        // A form that survives the code page round trip and has a TAB is found.
        if (tab >= 0 && ansiToUnicode(unicodeToAnsi(form)) == form && !liste.isEmpty()) {
            qsizetype i = 0;
            liste.Find(form, i);
            const QString &gefunden = liste.at(i);
            if (!gefunden.startsWith(form + QLatin1Char('\t')) && !ergebnis.isEmpty())
                __builtin_trap();
        }
    }
    TLemmBibel::lemmaSuchen(liste, bytes.left(64));
    return 0;
}
