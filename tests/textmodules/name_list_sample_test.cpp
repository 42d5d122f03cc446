// The name list of the program data archive on the sample King James work:
// a name searched with "§" finds the verses of its other spellings too.

#include "textmodules/adapter_registry.h"

#include "bibhandler/handler/bib_handler.h"
#include "core/program_helpers.h"
#include "core/program_state.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "textengine/format/program_data_archive.h"
#include "textengine/lists/search_result.h"
#include "textengine/works/engine_services.h"
#include "tests/support/sample_work.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class SampleNameList : public ::testing::Test {
protected:
    // Unlike the table tests, this fixture sets up the program's global state. Init runs before
    // SetFolder, because the folder is set through a member of GlobalState.
    void SetUp() override
    {
        LoescheFehler();
        // The program's own loaders, the archive beside the built program.
        installTextEngineServices();
        GlobalLadeModulDateiInListe = LadeModulDateiInListe;
        GlobalState.Init();
        GlobalState.F->SetFolder(vt1Exe, QStringLiteral(VESK_BINARY_DIR "/apps/veskmain"));
    }
    void TearDown() override
    {
        // The handler, the archive data and the global state are released while the engine hooks
        // are still in place; the hooks are reset after that.
        DoneBibHandler();
        TvzDataFreigeben();
        GlobalState.Done();
        resetEngineHooks();
        LoescheFehler();
    }

    // Runs one search in slot u and returns the keys of the verses found. As a set it ignores
    // order and repeated hits, so results of different searches can be compared and merged. A
    // range counts with its first verse.
    std::set<uint32_t> verses(TBibHandler &h, uint8_t u, const QString &begriff)
    {
        std::shared_ptr<IErgebnis> erg = NeuesErgebnisStd();
        // Each search starts with a clean error state, so the check after it speaks for this
        // search alone.
        LoescheFehler();
        h.BegriffAngabe2ListeU(begriff, QString(), indexBit(1), 0, u, true, 0, *erg);
        EXPECT_EQ(HoleFehler(), 0) << begriff.toStdString();
        std::set<uint32_t> r;
        TOperatorenStellenListe *sl = erg->GetListe();
        for (int i = 0; i < sl->Count(); ++i)
            r.insert(sl->GetAlsBereich(i).Von.Schluessel());
        return r;
    }
};

TEST_F(SampleNameList, ANameFindsTheVersesOfItsOtherSpellings)
{
    const QString ordner = sampleWorkFolder();
    // Without the sample work the test fails instead of being skipped, and FAIL leaves the
    // function at once.
    if (ordner.isEmpty())
        FAIL() << kNoSampleWork;
    RegistriereTextmodule();
    SampleWork beispiel(ordner, true);
    // Slot 0 means that the work was not opened; the handler may be used only after this check.
    ASSERT_NE(beispiel.slot, 0) << GlobalFehlerText.get().toStdString();
    TBibHandler &h = *beispiel.handler;
    // With an empty name list "§" would have no other spellings to add, and the comparisons below
    // would fail for a less obvious reason.
    ASSERT_FALSE(h.Namenliste.isEmpty());

    struct Fall {
        const char *name;
        std::vector<const char *> schreibweisen;
    };
    for (const Fall &f : {Fall{"Elias", {"Elias", "Elijah"}}, Fall{"Isaiah", {"Isaiah", "Esaias"}},
                          Fall{"Noe", {"Noe", "Noah"}}}) {
        std::set<uint32_t> erwartet;
        for (const char *s : f.schreibweisen) {
            // Each spelling must have verses of its own. A spelling without hits would add nothing
            // to the union and would go untested.
            const std::set<uint32_t> einzeln = verses(h, beispiel.slot, QString::fromLatin1(s));
            EXPECT_FALSE(einzeln.empty()) << s;
            erwartet.insert(einzeln.begin(), einzeln.end());
        }
        const std::set<uint32_t> gefunden = verses(
            h, beispiel.slot, QStringLiteral("§") + QString::fromLatin1(f.name));
        EXPECT_EQ(gefunden, erwartet) << f.name;
        // Equality with the union is not enough: the marked search must also find more than the
        // plain name, which shows that "§" really adds verses.
        EXPECT_GT(gefunden.size(), verses(h, beispiel.slot, QString::fromLatin1(f.name)).size())
            << f.name;
    }
}

} // namespace
