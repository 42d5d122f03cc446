// The descriptor catalogue reader on arbitrary text, then the handler's
// lookups over what it read.

#include "core/vocabulary/work_catalogue.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QStringList probleme;
    TDescHandler h(LadeBibDescTabelle(bytes, &probleme));
    for (int i = 0; i <= h.DescAnzahl(); ++i) {
        const TBibDesc *d = h.HoleBibDesc(i);
        h.SucheDescNrAnhandBibNr(d->BibNr);
        h.SucheDescNrAnhandKompname(d->Kompname);
        h.SucheDescNrAnhandLangname(d->LName);
        h.BibDescInData(i);
    }
    return 0;
}
