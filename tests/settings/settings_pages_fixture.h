#pragma once
// The general, display and export settings pages tested one by one: a
// configuration read from an empty settings file in a temporary folder, the
// availability table, a window communication that records what the pages
// ask of the main window, and a colour dialog answered by the test.

#include "bibhandler/handler/bible_number_list.h"
#include "core/configuration_io.h"
#include "core/di_container.h"
#include "core/program_state.h"
#include "core/vocabulary/last_error.h"
#include "settings/ui/settings_page_base.h"
#include "shell/availability.h"
#include "shell/ui/main_form_dialogs.h"
#include "shell/ui/window_communication.h"
#include "tests/settings/settings_test_world.h"
#include "tests/support/silent_window_communication.h"
#include "tests/support/test_application.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <memory>

namespace kfg_seiten_test {

// Counts the refresh requests; everything else does nothing.
class TAufzeichnendeFensterKomm : public TStilleFensterKomm {
public:
    int AnzeigeFonts = 0;
    int Diagramm = 0;

    void FkGeaendertAnzeigeFonts() override { ++AnzeigeFonts; }
    void FkGeaendertDiagramm() override { ++Diagramm; }
};

class KfgSeitenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(settings_test::kfgWelt(dir, kfg));
        komm = std::make_shared<TAufzeichnendeFensterKomm>();
        GlobalFensterKomm = komm;
        GlobalDialogAusfuehren = [this](QDialog &d) {
            ++dialoge;
            auto *c = qobject_cast<QColorDialog *>(&d);
            if (!c || !farbAntwort)
                return int(QDialog::Rejected);
            startFarbe = c->currentColor();
            c->setCurrentColor(*farbAntwort);
            return int(QDialog::Accepted);
        };
        LoescheFehler();
    }
    void TearDown() override
    {
        seite.reset();
        GlobalDialogAusfuehren = [](QDialog &d) { return d.exec(); };
        GlobalFensterKomm.reset();
        settings_test::kfgWeltEnde(kfg);
        LoescheFehler();
    }

    // The page of that node type, loaded; every change it reports is counted.
    template<typename T>
    T *oeffnen(TNodeTyp Typ, int32_t FarbIndex = 0, int32_t ZusatzTextNr = 0,
               int32_t Reihenfolge = 0)
    {
        seite.reset(ErzeugeKfgSeite(Typ, nullptr));
        auto *s = dynamic_cast<T *>(seite.get());
        EXPECT_NE(s, nullptr);
        if (!s)
            return nullptr;
        daten.Kfg = kfg.get();
        daten.FarbIndex = FarbIndex;
        daten.ZusatzTextNr = ZusatzTextNr;
        daten.Reihenfolge = Reihenfolge;
        s->SetzeDaten(daten);
        s->EnabledUndVisible();
        s->OnKfgChanged = [this](TFrameKfgBasis *Sender) {
            ++geaendert;
            letzterSender = Sender;
        };
        return s;
    }
    // Apply as the dialog does it: the configuration, no font entry.
    void uebernehmen()
    {
        TKfgFrameData d;
        d.Kfg = kfg.get();
        seite->Uebernehmen(d);
    }

    QTemporaryDir dir;
    std::unique_ptr<TKnfData> kfg;
    std::shared_ptr<TAufzeichnendeFensterKomm> komm;
    std::unique_ptr<TFrameKfgBasis> seite;
    TKfgFrameData daten;
    int geaendert = 0;
    TFrameKfgBasis *letzterSender = nullptr;
    // The colour the next colour dialog chooses; none cancels it.
    std::optional<QColor> farbAntwort;
    QColor startFarbe;
    int dialoge = 0;
};

} // namespace kfg_seiten_test
