// Construction of works through their adapter classes by the Bible handler:
// the class found by "T" + component name in any case, an unknown name, a
// construction that leaves an error, and the sample component loaded with
// the other works.

#include "textmodules/adapter_registry.h"
#include "textmodules/navigation_symbols.h"
#include "tests/textmodules/adapter_fixture.h"

#include "bibhandler/handler/bib_handler.h"
#include "bibhandler/handler/bible_number_list.h"
#include "core/vocabulary/engine_hooks.h"
#include "textengine/lists/verse_list.h"
#include "textengine/works/verse_text_services.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The handler with its construction step within reach.
class PruefHandler : public TBibHandler {
public:
    using TVorBibHandler::ErzeugeWerk;
};

// Counts destroyed TFehlerAdapter objects. It is a global because the object is already gone when
// the test looks, and the test sets it to 0 before it starts.
int gFehlerWerkeFrei = 0;

// Construction ends with an error: the handler must free it.
class TFehlerAdapter : public TEvtBibel {
public:
    ~TFehlerAdapter() override { ++gFehlerWerkeFrei; }
    void NachBibelCreate() override
    {
        // The failure is only recorded in the error state and nothing is thrown, so the handler
        // can notice it only by looking at the error after construction.
        SetzeFehlerMitText(feDateiFehlt, QStringLiteral("probe.dat"));
    }
};

// Gives each test a fresh folder with the files of two works, a table of paths, filled order slots
// and the catalogue entry for KJV. The tests vary copies of that entry, so desc itself keeps its
// values.
class WorkConstruction : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        LoescheFehler();
        RegistriereTextmodule();
        // The factory is global and outlives a single test, so the failing class is registered
        // only if an earlier test has not done it. Its name is "T" followed by the component name
        // ProbeFehler.
        if (!GlobalWerkFabrik->GetClass(QStringLiteral("TProbeFehler")))
            GlobalWerkFabrik->RegisterAct(
                werkKlasse<TFehlerAdapter>(QStringLiteral("TProbeFehler")));
        daten = dir.path() + QStringLiteral("/KompData");
        QString fehler;
        ASSERT_TRUE(baueWerkDateien(daten + QStringLiteral("/KJV"), QStringLiteral("KJV"),
                                    standardVerse(), &fehler))
            << fehler.toStdString();
        ASSERT_TRUE(baueWerkDateien(daten + QStringLiteral("/ProbeFehler"),
                                    QStringLiteral("ProbeFehler"), standardVerse(), &fehler))
            << fehler.toStdString();
        // WerkeLaden gets only component names and this table, so the entry has to name the folder
        // above the single works.
        pfade[size_t(exData)] = daten;
        // Every slot gets an object of its own, so none of the pointers handed to the handler is
        // null.
        for (auto &o : orders)
            o = std::make_shared<TReihenfolge>();
        desc = katalogDesc(QStringLiteral("KJV"));
        // The tests use 400 as a literal, so a catalogue with another number stops here instead of
        // failing in each of them.
        ASSERT_EQ(desc.BibNr, 400);
    }
    void TearDown() override
    {
        // Runs while the temporary folder still exists, since dir is removed only with the fixture
        // object, after TearDown.
        DoneBibHandler();
        LoescheFehler();
    }

    QTemporaryDir dir;
    QString daten;
    TBibPfade pfade;
    TReihenfolgen orders;
    TBibDesc desc;
};

TEST_F(WorkConstruction, TheClassIsFoundWhateverTheCaseOfTheComponentName)
{
    PruefHandler h;
    h.AInit(false, false, &orders);
    for (const char *name : {"KJV", "kjv", "Kjv"}) {
        LoescheFehler();
        // The work keeps a pointer to this copy, as the FDesc check shows. Being declared before
        // w, the copy is destroyed after it.
        TBibDesc d = desc;
        d.Kompname = QString::fromLatin1(name);
        std::unique_ptr<TBibel> w = h.ErzeugeWerk(400, &d, daten + QStringLiteral("/KJV"));
        ASSERT_TRUE(w) << name << ": error " << HoleFehler() << " "
                       << GlobalFehlerText.get().toStdString();
        EXPECT_EQ(HoleFehler(), 0);
        EXPECT_NE(dynamic_cast<TEvtBibel *>(w.get()), nullptr);
        EXPECT_EQ(w->FDesc, &d);
    }
}

TEST_F(WorkConstruction, AnUnknownComponentNameLoadsNoWork)
{
    PruefHandler h;
    h.AInit(false, false, &orders);
    TBibDesc d = desc;
    d.BibNr = 401;
    d.Kompname = QStringLiteral("Unbekannt");
    // The folder holds complete work files, so only the name can make this fail. Error 15 carries
    // the text "GetClass" with the component name attached.
    std::unique_ptr<TBibel> w = h.ErzeugeWerk(401, &d, daten + QStringLiteral("/KJV"));
    EXPECT_FALSE(w);
    EXPECT_EQ(HoleFehler(), 15);
    EXPECT_EQ(GlobalFehlerText.get(), QStringLiteral("GetClassUnbekannt"));
}

TEST_F(WorkConstruction, AWorkWhoseConstructionLeavesAnErrorIsFreed)
{
    PruefHandler h;
    h.AInit(false, false, &orders);
    TBibDesc d = desc;
    d.BibNr = 402;
    d.Kompname = QStringLiteral("ProbeFehler");
    gFehlerWerkeFrei = 0;
    std::unique_ptr<TBibel> w = h.ErzeugeWerk(402, &d, daten + QStringLiteral("/ProbeFehler"));
    // No work may come back, the error set during construction must outlast the clean-up, and the
    // destructor must have run exactly once.
    EXPECT_FALSE(w);
    EXPECT_EQ(HoleFehler(), feDateiFehlt);
    EXPECT_EQ(gFehlerWerkeFrei, 1);
}

TEST_F(WorkConstruction, MissingFilesLeaveNoWork)
{
    PruefHandler h;
    h.AInit(false, false, &orders);
    std::unique_ptr<TBibel> w;
    try {
        // If this throws, the assignment does not take place and w stays null, so the check below
        // holds for both outcomes.
        w = h.ErzeugeWerk(400, &desc, dir.path() + QStringLiteral("/leer"));
    } catch (const std::exception &) {
        // The base chain reports a missing index by raising; either way no work.
    }
    EXPECT_FALSE(w);
    LoescheFehler();
}

TEST_F(WorkConstruction, TheWorkManagerCreatesAWorkByComponentName)
{
    TBibHandler *h = InitBibHandler(false, false, &orders);
    IWerk *w = h->CreateWerk(QStringLiteral("KJV"), daten + QStringLiteral("/KJV"), false);
    ASSERT_NE(w, nullptr) << HoleFehler();
    auto *b = dynamic_cast<TEvtBibel *>(w);
    EXPECT_NE(b, nullptr);
    // The raw pointer from CreateWerk is released by the test itself, cast to TBibel first.
    // Neither w nor b may be used after this.
    delete dynamic_cast<TBibel *>(w);
    EXPECT_EQ(h->CreateWerk(QStringLiteral("Unbekannt"), daten, false), nullptr);
    EXPECT_EQ(HoleFehler(), 15);
    EXPECT_EQ(GlobalFehlerText.get(), QStringLiteral("GetClassUnbekannt"));
}

TEST_F(WorkConstruction, TheLoadedSampleComponentReadsAndNavigatesThroughTheHandler)
{
    TBibHandler *h = WerkeLaden({QStringLiteral("KJV=%")}, pfade, &orders, true);
    // The installation has no reference index; that error is reported last.
    EXPECT_EQ(HoleFehler(), feDateiFehlt);
    LoescheFehler();
    // The slot is looked up by work number, and 0 means that the work is not loaded. Later
    // passages carry this slot as their first component.
    const uint8_t u = h->SucheUebersAnhandBibNr(400);
    ASSERT_NE(u, 0) << GlobalFehlerText.get().toStdString();
    TBibel *w = h->GetBibel(u);
    ASSERT_NE(w, nullptr);
    EXPECT_NE(dynamic_cast<TEvtBibel *>(w), nullptr);
    EXPECT_EQ(w->BibNr, 400);

    auto t = std::make_unique<TTextAnsi>();
    w->HoleStelleInhaltEinzelA(*t, TStelle::Create(u, 53, 3, 16));
    // The phrase has only ASCII letters, so it can be searched for in the raw bytes of the text.
    EXPECT_TRUE(
        QByteArray(t->Text().data(), t->Text().size()).contains("Also hat Gott die Welt geliebt"));
    TStelle st = TStelle::Create(u, 53, 3, 16);
    h->NextVers(st);
    EXPECT_EQ(st, TStelle::Create(u, 53, 3, 17));

    EXPECT_EQ(h->Symbole(TStelle::Create(u, 53, 3, 16)), kSymbolsatzBibel);
    // Cleared so that the 15 expected below can come only from the call with the unused slot.
    LoescheFehler();
    // A slot beyond the loaded works: set 1 and error 15.
    EXPECT_EQ(h->Symbole(TStelle::Create(uint8_t(u + 5), 53, 3, 16)), kSymbolsatzBibel);
    EXPECT_EQ(HoleFehler(), 15);
    LoescheFehler();
}

TEST_F(WorkConstruction, LoadingGoesOnPastAFailingWork)
{
    std::vector<QString> log;
    GlobalLog = [&](const QString &s) { log.push_back(s); };
    // The work that fails is listed first, and the fixture has built no files for it. KJV can
    // therefore be found afterwards only if loading went on.
    TBibHandler *h = WerkeLaden({QStringLiteral("Bibel116=%"), QStringLiteral("KJV=%")}, pfade,
                                &orders, true);
    // The hook refers to the local log, so it has to be taken out before the test body ends and
    // TearDown closes the handler.
    resetEngineHooks();
    EXPECT_EQ(h->SucheUebersAnhandBibNr(116), 0);
    EXPECT_NE(h->SucheUebersAnhandBibNr(400), 0);
}

} // namespace
