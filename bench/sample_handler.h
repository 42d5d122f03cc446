#pragma once
// The Bible handler of a benchmark: the sample King James work when
// VESK_SAMPLE_DIR names a built one, else a synthetic Bible of `verses`
// verses made by the fixture builder in `dir` (slot 1 either way).

#include "bibhandler/handler/bib_handler.h"
#include "bibhandler/handler/bible_number_list.h"
#include "core/vocabulary/work_catalogue.h"
#include "tests/support/fixture_works.h"

#include <QFileInfo>
#include <QString>

// Null when the synthetic work could not be built (its error in `fehler`).
inline TBibHandler *benchHandlerLaden(const QString &dir, int verses, bool &sample,
                                      QString *fehler = nullptr)
{
    const QString ordner = qEnvironmentVariable("VESK_SAMPLE_DIR");
    TBibPfade pfade;
    sample = !ordner.isEmpty() && QFileInfo::exists(ordner + QStringLiteral("/KJV.baw"));
    int32_t bibNr = 400;
    if (sample) {
        registriereFixtureBibel(QStringLiteral("KJV"));
        pfade[size_t(5)] = ordner;
    } else {
        bibNr = 57;
        const int nr = GlobalDescHandler->SucheDescNrAnhandBibNr(bibNr);
        GlobalDescHandler->BibDescInData(nr);
        TBibDesc *d = GlobalDescHandler->HoleBibDesc(nr);
        d->BawAnz = 1;
        d->KonDesc[0] = fixtureKonDesc(0x0103);
        d->KonDesc[0].ATyp = 1;
        registriereFixtureBibel(d->Kompname);
        pfade[size_t(5)] = dir;
        if (!buildFixtureWorks(dir, QStringLiteral("Synth"), syntheticBible(verses), *d, fehler))
            return nullptr;
    }
    TBibHandler *h = InitBibHandler(false, false, nullptr);
    h->CreateOne(bibNr, TBibPfadeIndex(5), pfade);
    h->CreateAbschluss(false);
    return h;
}
