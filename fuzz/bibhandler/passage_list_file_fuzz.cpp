// The passage-list reader on arbitrary bytes, with one work loaded so that
// work lines, hexadecimal lines and references all take their paths.
#include "bibhandler/handler/bib_handler.h"
#include "bibhandler/handler/passage_list_files.h"
#include "core/code_pages.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "textengine/lists/search_result.h"

#include "fuzz/bibhandler/fuzz_work.h"

#include <QFile>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    TBibHandler *h = fuzzHandler();
    if (!h)
        return 0;
    const QString name = fuzzOrdner() + QStringLiteral("/eingabe.sl");
    {
        QFile f(name);
        if (!f.open(QIODevice::WriteOnly))
            return 0;
        f.write(reinterpret_cast<const char *>(Data), qsizetype(Size));
    }
    LoescheFehler();
    std::shared_ptr<IErgebnis> erg = NeuesErgebnisStd();
    h->StellenlisteLaden(*erg, name, 0);
    LoescheFehler();
    // What was read can be written again.
    h->StellenlisteSpeichern(*erg, fuzzOrdner() + QStringLiteral("/ausgabe.sl"));
    LoescheFehler();
    uint8_t von[3], bis[3];
    bool bereich = false;
    StellenlisteHexZeile(QByteArray(reinterpret_cast<const char *>(Data), qsizetype(Size)), von,
                         bis, bereich);
    return 0;
}
