#pragma once
// What the tests of the settings pages share: the program state the pages
// run in, and the check of a page factory's answers.

#include "bibhandler/handler/bible_number_list.h"
#include "core/configuration_io.h"
#include "core/di_container.h"
#include "core/program_state.h"
#include "settings/ui/settings_page_base.h"
#include "shell/availability.h"
#include "tests/support/test_application.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace settings_test {

// The test application, the Bible number list, a fresh program state and
// availability table, and in use the configuration read from the settings
// file in Ordner (none there: an empty one).
inline void kfgWelt(const QTemporaryDir &Ordner, std::unique_ptr<TKnfData> &Kfg)
{
    testApplication();
    ASSERT_TRUE(Ordner.isValid());
    RegisterBibNrListe(GlobalDiContainer);
    GlobalState.Init();
    VerfuegbarZuruecksetzen();
    Kfg = std::make_unique<TKnfData>(Ordner.path());
    GlobalState.SetKfg(Kfg.get());
    ASSERT_TRUE(Kfg->ReadFromIni(*Kfg->KfgIni(), Kfg->IniFilename()));
}

// The counterpart of kfgWelt: no configuration in use any more, and the
// availability table and program state as before.
inline void kfgWeltEnde(std::unique_ptr<TKnfData> &Kfg)
{
    GlobalState.SetKfg(nullptr);
    Kfg.reset();
    VerfuegbarZuruecksetzen();
    GlobalState.Done();
}

// Whether a page the factory made is of type T.
template<class T> bool ist(TFrameKfgBasis *Seite) { return dynamic_cast<T *>(Seite) != nullptr; }

} // namespace settings_test
