// The docking layout "DockingManager.ini" on arbitrary bytes, read by the
// main window's layout loading as at start-up, into the real main window.
#include "fuzz/shell/fuzz_main_window.h"

#include <QFile>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static FuzzMainWindow *w =
        new FuzzMainWindow; // lives to the end of the run, like the program's window
    {
        QFile f(TVollMainForm::DockingLayoutDatei());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    w->form->MF->LayoutLaden();
    return 0;
}
