// The desktop record of a word-processor window on arbitrary bytes, restored
// as the desktop commands restore it: placement, text format, read-only flag,
// display template and the document's name, which is then opened.
#include "core/vocabulary/last_error.h"
#include "fuzz/shell/fuzz_main_window.h"
#include "textengine/format/bib_stream.h"
#include "wordproc/ui/word_processor_widget.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static FuzzMainWindow *w = [] {
        RegistriereTextverarbeitungWidget();
        return new FuzzMainWindow; // lives to the end of the run
    }();
    // A stream header of this program, then the record.
    QByteArray daten;
    {
        QBuffer puffer(&daten);
        puffer.open(QIODevice::WriteOnly);
        TBibStream kopf(&puffer, nullptr, TReadWriteDirection::rwdWrite);
    }
    daten.append(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer puffer(&daten);
    puffer.open(QIODevice::ReadOnly);
    try {
        TBibStream s(&puffer, nullptr, TReadWriteDirection::rwdRead);
        w->form->MdiCreateMitLoad(wtTextver, s);
    } catch (const std::exception &) {
        // A record that ends early is refused as the desktop loader does.
    }
    w->form->MdiChildsFree();
    w->dialoge->Aufrufe.clear();
    LoescheFehler();
    return 0;
}
