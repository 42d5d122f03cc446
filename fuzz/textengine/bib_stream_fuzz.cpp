// Feeds arbitrary bytes to the stream readers: a search result (source, word
// list, verse list), then a verse list, addresses and strings, and runs the
// set operations over what was read.

#include "textengine/format/bib_stream.h"
#include "core/vocabulary/last_error.h"
#include "textengine/lists/search_result.h"
#include "textengine/lists/verse_list.h"
#include "textengine/works/work_repository.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QBuffer dev(&bytes);
    dev.open(QIODevice::ReadOnly);
    auto repo = NeuesWerkRepository();
    repo->Add(0, 0);
    repo->Add(57, 1);
    repo->Add(400, 2);

    LoescheFehler();
    TBibStream s(&dev, repo, rwdRead);
    auto e = NeuesErgebnisStd();
    e->Load(s);
    LoescheFehler();

    TOperatorenStellenListe a;
    a.Load(s);
    LoescheFehler();
    try {
        s.ReadStelle();
        s.ReadStellenBereich();
        s.ReadStringM();
    } catch (const EReadError &) {
    }
    LoescheFehler();

    TOperatorenStellenListe b;
    b.Copy(*e->GetListe());
    TOperatorenStellenListe c;
    c.Copy(a);
    c.Oder(b);
    c.Und(a);
    c.UndUebergreifend(3, b);
    c.UndNicht(b);
    c.Bereinigen();
    LoescheFehler();
    return 0;
}
