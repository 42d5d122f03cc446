// Occasion files of calendar works from arbitrary bytes: read as the
// calendar reads them and as the periodical revises them, then entered into
// the year tables of a few years. Every entry must name a line of the list
// and a day of its year.
#include "textmodules/church_calendar.h"
#include "textmodules/worship_periodical.h"

#include "core/vocabulary/engine_hooks.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    static TBibDesc desc = [] {
        TBibDesc d;
        d.Kompname = QStringLiteral("Periodikum");
        d.BibNr = 133;
        return d;
    }();
    GlobalLadeModulDateiInStream = [&bytes](const QString &, IWerk *, QByteArray &S) {
        S = bytes;
        return true;
    };
    for (int art = 0; art < 2; ++art) {
        std::unique_ptr<TTerminTxkp> w = art == 0 ? std::make_unique<TTerminTxkp>()
                                                  : std::make_unique<TWorshipPeriodical>();
        w->FDesc = &desc;
        w->TerminListeHolenUndUeberarbeiten();
        for (int jahr : {1600, 2011, 2012, 2024, 3999}) {
            const PFeiertageJahresFeld f = w->HoleFeiertagfeld(jahr);
            for (int t = 0; t < 366; ++t)
                for (TAnlassAmTag a : {TAnlassAmTag::erst, TAnlassAmTag::zweit}) {
                    const TAnlass &e = f->Liste[size_t(t)][a];
                    if (e.Art && (e.Index >= w->Terminliste.Count() || e.Tag != t + 1))
                        __builtin_trap();
                }
        }
        QStringList sortiert;
        w->Terminliste.HoleListeSortiertNachOrdnung(sortiert, 6);
    }
    GlobalLadeModulDateiInStream = nullptr;
    return 0;
}
