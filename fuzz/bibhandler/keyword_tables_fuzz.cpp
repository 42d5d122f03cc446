// The thematic keyword tables (from a module's archive) and the name list on
// arbitrary bytes: the text before the first 0 byte is "ThSw_NrWort.txt", the
// rest "ThSw_Gruppen.txt"; every keyword's word fields are taken.
#include "bibhandler/handler/name_lists.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    const QByteArray alles(reinterpret_cast<const char *>(Data), qsizetype(Size));
    const qsizetype null = alles.indexOf('\0');
    const QByteArray nrWort = null < 0 ? alles : alles.left(null);
    const QByteArray gruppen = null < 0 ? QByteArray() : alles.mid(null + 1);
    TThemStichwSuche s;
    s.LoadStream(nrWort, gruppen);
    QStringList feld;
    for (int i = 0; i < s.NrWortTabelle.Count() && i < 64; ++i) {
        QString nr, begriff;
        s.NrWortTabelle.HoleItem(i, nr, begriff);
        s.NrWortTabelle.GetBegriff(nr);
        s.HoleWortfeld(begriff, feld, tssEng);
        s.HoleWortfeld(begriff, feld, tssWeit);
    }
    QStringList namen = ansiZeilen(alles);
    namenlisteSortieren(namen);
    for (const QString &z : namen.mid(0, 32))
        namenlisteSuchen(namen, namenlisteName(z));
    return 0;
}
