#pragma once
// The sample King James work (bash tools/make-sample.sh <build> <dir>) for the
// tests that need a whole Bible; VESK_SAMPLE_DIR names its folder, and tests
// skip when it is not set.

#include "bibhandler/handler/bib_handler.h"
#include "core/vocabulary/translation_order.h"

#include <QString>

#include <cstdint>

// Why a test skips when sampleWorkFolder() is empty.
inline constexpr const char *kNoSampleWork =
    "VESK_SAMPLE_DIR does not name a built sample (bash tools/make-sample.sh <build> <dir>)";

// The folder VESK_SAMPLE_DIR names when it holds the file `probe`, else empty.
QString sampleWorkFolder(const QString &probe = QStringLiteral("KJV.inh"));

// The sample (work number 400) created from the further edition folder in the
// global handler, after the work classes were registered. slot is 0 when it
// did not open. The handler keeps a pointer to the orders, so the object stays
// in place; it frees the handler when it goes.
class SampleWork {
public:
    // finishLoading ends the loading as a start of the program does.
    explicit SampleWork(const QString &folder, bool finishLoading = false);
    ~SampleWork();
    SampleWork(const SampleWork &) = delete;
    SampleWork &operator=(const SampleWork &) = delete;

    TBibHandler *handler = nullptr;
    uint8_t slot = 0;

private:
    TReihenfolgen orders;
};
