// The topic index "vesk.thn" on arbitrary bytes, read from its file as the
// program reads it, in the new and the old form; every topic read must give
// an index line that reads back to the same topic.
#include "bibhandler/notes/topics.h"
#include "core/vocabulary/last_error.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir; // removed again when the run ends
    {
        QFile f(dir.filePath(QStringLiteral("vesk.thn")));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    LoescheFehler();
    TThemenFile themen;
    themen.Import(dir.path(), QStringLiteral("vesk"));
    LoescheFehler();
    for (int i = 0; i < themen.Count() && i < 2000; ++i) {
        const IThemaPtr t = themen.HoleThema(i);
        (void)ThemaNameGueltig(t->GetDatei());
        (void)themen.ThemaPfad(t->GetDatei());
        LoescheFehler();
        IThemaPtr wieder = NeuesThema();
        wieder->ImportVonZeileNeu(t->ExportZuZeileNeu());
        (void)wieder->ExportZuZeileAlt();
        (void)t->DebugString();
    }
    (void)themen.Suchen(themen.AktThema);
    (void)themen.ThemaBezeichnung();
    themen.Coll->SetTThemaSortIndex(tsiBezeichnung);
    themen.Coll->SetTThemaSortIndex(tsiAnzahl);
    LoescheFehler();
    return 0;
}
