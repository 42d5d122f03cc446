// A desktop file ("*.f01") on arbitrary bytes, restored by the main window
// as the desktop commands do: the header, the window count, the template
// and the window records of text displays and pictures.
#include "core/vocabulary/last_error.h"
#include "fuzz/shell/fuzz_main_window.h"
#include "shell/availability.h"

#include <QFile>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static FuzzMainWindow *w = new FuzzMainWindow; // lives to the end of the run
    {
        QFile f(w->dir.filePath(QStringLiteral("fuzz.f01")));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    GlobalVerfuegbar[vfgDskSaveL] = true;
    w->form->MF->ArbeitsflaecheLaden(QStringLiteral("fuzz.f01"));
    // The windows restored go again before the next input.
    w->form->MdiChildsFree();
    w->dialoge->Aufrufe.clear();
    LoescheFehler();
    return 0;
}
