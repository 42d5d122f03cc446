// The docking layout "DockingManager.ini" on arbitrary bytes, read by the
// main window's layout loading as at start-up, into the real main window.
#include "core/font_registry.h"
#include "core/language.h"
#include "core/program_state.h"
#include "shell/ui/data_module.h"
#include "shell/ui/main_form_logic.h"
#include "shell/ui/main_window.h"
#include "shell/ui/widget_framework.h"
#include "tests/support/test_application.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

struct Window {
    QTemporaryDir dir; // the settings folder; removed again when the run ends
    std::unique_ptr<TLang> lang;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TVollMainForm> form;
    Window()
    {
        testApplication("fuzz");
        GlobalState.F = std::make_unique<TFolderStorage>();
        GlobalState.F->SetFolder(vt2Ini, dir.path());
        lang = std::make_unique<TLang>();
        if (!GlobalFonts)
            GlobalFonts = std::make_unique<TMyFonts>();
        WidgetFactorySicherstellen();
        dm = std::make_unique<TDM>();
        form = std::make_unique<TVollMainForm>(dm.get());
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Window *w = new Window; // lives to the end of the run, like the program's window
    {
        QFile f(TVollMainForm::DockingLayoutDatei());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    w->form->MF->LayoutLaden();
    return 0;
}
