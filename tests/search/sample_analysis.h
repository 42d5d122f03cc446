#pragma once
// The sample King James work loaded for the text-analysis tests; a test that
// needs it fails when VESK_SAMPLE_DIR names no built sample.

#include "bibhandler/handler/bib_handler.h"
#include "core/vocabulary/last_error.h"
#include "tests/support/fixture_works.h"
#include "tests/support/sample_work.h"

#include <memory>

struct SampleAnalysis {
    SampleAnalysis()
    {
        ordner = sampleWorkFolder(QStringLiteral("KJV.baw"));
        if (ordner.isEmpty())
            return;
        LoescheFehler();
        RegistriereBibelKlassen();
        registriereFixtureBibel(QStringLiteral("KJV"));
        work = std::make_unique<SampleWork>(ordner, true);
        u = work->slot;
        LoescheFehler();
    }
    bool ok() const { return u != 0; }
    TStelle stelle(uint8_t B, uint8_t K, uint8_t V) const { return TStelle::Create(u, B, K, V); }

    QString ordner;
    std::unique_ptr<SampleWork> work;
    uint8_t u = 0;
};
