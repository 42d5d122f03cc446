// Search expressions on arbitrary text against a small work with a word
// index: every operator level, phrase and operand, bounded in length and
// depth.
#include "bibhandler/handler/bib_handler.h"
#include "bibhandler/handler/query_expressions.h"
#include "core/code_pages.h"
#include "core/vocabulary/last_error.h"
#include "textengine/lists/search_result.h"

#include "fuzz/bibhandler/fuzz_work.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    TBibHandler *h = fuzzHandler();
    if (!h || Size > 2048)
        return 0;
    const QString term = ansiToUnicode(
        QByteArrayView(reinterpret_cast<const char *>(Data), qsizetype(Size)));
    TDateiOperandFreigabe frei(TDateiOperand::NurOrdner);
    std::shared_ptr<IErgebnis> erg = NeuesErgebnisStd();
    LoescheFehler();
    h->BegriffAngabe2ListeU(term, QString(), indexBit(1), 0, 1, true, 0, *erg);
    LoescheFehler();
    h->BegriffAngabe2ListeU(term, QString(), indexBit(1), 0, 1, true, 1, *erg);
    LoescheFehler();
    TStellenBereich def{TStelle::Create(1, 255, 255, 255), TStelle::Create(1, 255, 255, 255)};
    h->StelleOderStichwort(term, def, 0, *erg);
    LoescheFehler();
    return 0;
}
