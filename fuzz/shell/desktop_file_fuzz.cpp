// A desktop file ("*.f01") on arbitrary bytes, restored by the main window
// as the desktop commands do: the header, the window count, the template
// and the window records of text displays and pictures.
#include "core/font_registry.h"
#include "core/language.h"
#include "core/message_dialogs.h"
#include "core/program_state.h"
#include "core/vocabulary/last_error.h"
#include "shell/availability.h"
#include "shell/ui/data_module.h"
#include "shell/ui/main_form_logic.h"
#include "shell/ui/main_window.h"
#include "shell/ui/program_start.h"
#include "shell/ui/widget_framework.h"
#include "tests/support/test_application.h"

#include <QFile>
#include <QMdiArea>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

struct Window {
    QTemporaryDir dir; // the settings and personal folder; removed when the run ends
    std::unique_ptr<TLang> lang;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TVollMainForm> form;
    std::shared_ptr<TTskDlgAufzeichnung> dialoge;
    Window()
    {
        testApplication("fuzz");
        GlobalState.F = std::make_unique<TFolderStorage>();
        GlobalState.F->SetFolder(vt2Ini, dir.path());
        GlobalState.F->SetFolder(vt5Personal, dir.path());
        GlobalState.F->SetFolder(vt2Temp, dir.path());
        lang = std::make_unique<TLang>();
        if (!GlobalFonts)
            GlobalFonts = std::make_unique<TMyFonts>();
        // Messages are recorded: a modal box would stop the run.
        dialoge = RegistriereAufzeichnendeTaskDialoge();
        RegistriereShellWidgets();
        dm = std::make_unique<TDM>();
        form = std::make_unique<TVollMainForm>(dm.get());
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Window *w = new Window; // lives to the end of the run, like the program's window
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
