// Feeds arbitrary bytes to the display model's stored-state reader.

#include "bibhandler/display/display_model.h"
#include "textengine/format/bib_stream.h"
#include "core/vocabulary/last_error.h"
#include "textengine/works/work_repository.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QBuffer dev(&bytes);
    dev.open(QIODevice::ReadOnly);
    auto repo = NeuesWerkRepository();
    repo->Add(0, 0);
    repo->Add(57, 1);
    LoescheFehler();
    static auto a = std::make_unique<TAnzObj>();
    TBibStream s(&dev, repo, rwdRead);
    a->Load(s);
    LoescheFehler();
    // What was read must be usable: the cursor and the line table.
    a->SetC(a->Curs[ctMarke].X, a->Curs[ctMarke].Y);
    a->CEnde();
    LoescheFehler();
    return 0;
}
