#include "core/ini_engine.h"
#include "core/text_codec.h"
#include "search/category_file.h"

#include <cstdlib>

// Any categories file must read without harm: the field definitions stay in
// their ranges and every list section reads as lines.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString text = decodeText(bytes, TextEncoding::Utf8);
    TStringIni ini(text);
    const std::vector<TKategorieDef> defs = KategorienAusIni(ini);
    if (defs.size() > size_t(kKategorienMax))
        std::abort();
    for (const TKategorieDef &d : defs) {
        if (d.Art < 1 || d.Art > 4 || d.KonNr > 20 || d.Listenhoehe == 0)
            std::abort();
        const QStringList l = KategorieListeLesen(text,
                                                  QStringLiteral("KategorieListe%1").arg(d.Nr));
        if (!l.isEmpty() && !l.first().isEmpty())
            std::abort();
        (void)KategorieVerweisZiel(l.value(1));
    }
    std::vector<std::pair<QString, QString>> teile;
    KategorieVorgabeZerlegen(text.left(200), teile);
    return 0;
}
