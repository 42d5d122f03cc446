#include "bibhandler/notes/notes_store.h"
#include "tests/bibhandler/notes_fake_work_manager.h"

#include <cstdlib>

// Any bytes must read without harm. A file that reads without error must be
// written as a file that reads back to the same store: writing it again
// gives the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FehlerZuruecksetzen();
    TNotizTestWerkMgr mgr;
    TNotizen store(&mgr);
    store.ImportBytes(
        QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)),
        QStringLiteral("vesk.anm"));
    if (store.Ungueltig) {
        FehlerZuruecksetzen();
        return 0;
    }
    TNotiz n;
    for (int i = 0; i < store.Count(); ++i) {
        const TStelle st = TNotizenBasis4::SchluesselStelle(store.NotizenDaten.NbAtAsPChar(i));
        (void)store.NzHoleString(n, st);
        (void)store.NzHoleHervor(n, st);
        n.HervorBereinigen();
    }
    FehlerZuruecksetzen();
    const QByteArray first = store.ExportBytes();
    if (HoleFehler() != 0) {
        FehlerZuruecksetzen();
        return 0;
    }
    TNotizen again(&mgr);
    again.ImportBytes(first, QStringLiteral("vesk.anm"));
    if (again.Ungueltig || again.Count() != store.Count() || again.ExportBytes() != first)
        std::abort();
    FehlerZuruecksetzen();
    return 0;
}
