#pragma once
// The real main window for the shell's fuzz targets: settings, personal and
// temporary folder in a folder of its own, the language table and the font
// registry, messages recorded instead of shown, the shell's widget classes.
#include "core/font_registry.h"
#include "core/language.h"
#include "core/message_dialogs.h"
#include "core/program_state.h"
#include "shell/ui/data_module.h"
#include "shell/ui/main_form_logic.h"
#include "shell/ui/main_window.h"
#include "shell/ui/program_start.h"
#include "shell/ui/widget_framework.h"
#include "tests/support/test_application.h"

#include <QTemporaryDir>

#include <memory>

struct FuzzMainWindow {
    QTemporaryDir dir; // removed again when the run ends
    std::unique_ptr<TLang> lang;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TVollMainForm> form;
    std::shared_ptr<TTskDlgAufzeichnung> dialoge;
    FuzzMainWindow()
    {
        testApplication("fuzz");
        GlobalState.F = std::make_unique<TFolderStorage>();
        for (TVerzeichnistyp t : {vt2Ini, vt5Personal, vt2Temp})
            GlobalState.F->SetFolder(t, dir.path());
        lang = std::make_unique<TLang>();
        if (!GlobalFonts)
            GlobalFonts = std::make_unique<TMyFonts>();
        // A modal box would stop the run.
        dialoge = RegistriereAufzeichnendeTaskDialoge();
        RegistriereShellWidgets();
        dm = std::make_unique<TDM>();
        form = std::make_unique<TVollMainForm>(dm.get());
    }
};
