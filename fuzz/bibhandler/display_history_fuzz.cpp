// Feeds arbitrary bytes to the text display's stored state with its history,
// then walks the history entries read.

#include "bibhandler/ui/display_history.h"
#include "textengine/format/bib_stream.h"
#include "core/vocabulary/last_error.h"
#include "textengine/works/work_repository.h"
#include "tests/support/test_application.h"

#include <QApplication>
#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Comes first because the text display built below is a widget and needs the application
    // object.
    testApplication("fuzz");
    QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QBuffer dev(&bytes);
    dev.open(QIODevice::ReadOnly);
    auto repo = NeuesWerkRepository();
    repo->Add(0, 0);
    repo->Add(57, 1);
    LoescheFehler();
    TTextAnzeige a(nullptr);
    {
        // The block ends the stream before the history is walked, so ZVHolen works on what Load
        // kept.
        TBibStream s(&dev, repo, rwdRead);
        a.Load(s);
    }
    // A failed load does not end the run; its error is dropped and the entries that did arrive are
    // still walked.
    LoescheFehler();
    const int n = int(a.ZurueckVor.ZVSpeicher.size());
    // At most entries 0 to 7 are fetched, which bounds the time for a long history.
    for (int i = 0; i < n && i < 8; ++i)
        a.ZVHolen(i);
    a.ZVZurueck();
    a.ZVVor();
    LoescheFehler();
    return 0;
}
