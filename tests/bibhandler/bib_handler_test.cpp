// The Bible handler over a small installation made by the fixture builder:
// loading into slots, navigation through the handler, translation orders,
// passage-list operations and calls from two threads.

#include "bibhandler/handler/bib_handler.h"
#include "bibhandler/handler/bible_number_list.h"

#include "core/ini_engine.h"
#include "tests/support/fixture_work.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "core/vocabulary/work_catalogue.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

namespace {

// The result has 91 verses: 40 in book 50, 2 each in books 51 and 52, and 47 in book 53 (3 + 3 +
// 36 + 5). Tests rely on this layout: book 50 comes first, chapter 53,3 ends at verse 36, and
// 53,4,5 is the last verse, which makes 90 steps from the first verse to the last. Adding or
// dropping a verse here shifts those expectations.
std::vector<FixtureVerse> fixtureVerse()
{
    std::vector<FixtureVerse> v;
    for (int k = 1; k <= 2; ++k)
        for (int vers = 1; vers <= 20; ++vers)
            v.push_back(
                {50, uint8_t(k), uint8_t(vers), QStringLiteral("Matthäus %1,%2").arg(k).arg(vers)});
    for (int b = 51; b <= 52; ++b)
        for (int vers = 1; vers <= 2; ++vers)
            v.push_back(
                {uint8_t(b), 1, uint8_t(vers), QStringLiteral("Buch %1,%2").arg(b).arg(vers)});
    for (int k = 1; k <= 2; ++k)
        for (int vers = 1; vers <= 3; ++vers)
            v.push_back(
                {53, uint8_t(k), uint8_t(vers), QStringLiteral("Johannes %1,%2").arg(k).arg(vers)});
    for (int vers = 1; vers <= 36; ++vers)
        v.push_back({53, 3, uint8_t(vers), QStringLiteral("Johannes 3,%1").arg(vers)});
    for (int vers = 1; vers <= 5; ++vers)
        v.push_back({53, 4, uint8_t(vers), QStringLiteral("Johannes 4,%1").arg(vers)});
    return v;
}

// A void function of its own because ASSERT_TRUE returns from the function it stands in and so
// cannot be used in a constructor. When building fails, the failure is recorded with the builder's
// message, but the constructor of Installation that called this carries on with the next work.
void baue(const QString &ordner, const QString &kompname)
{
    QDir().mkpath(ordner);
    FixtureWork w;
    QString fehler;
    ASSERT_TRUE(buildFixtureWork(ordner, kompname, QStringLiteral("Testausgabe"), fixtureVerse(), w,
                                 &fehler))
        << fehler.toStdString();
}

// Owns the temporary folder, the path table and the translation orders of one test. The loading
// functions get a pointer to orders, so an Installation has to outlive the handler made from it;
// the tests call DoneBibHandler before it goes out of scope.
struct Installation {
    QTemporaryDir dir;
    TBibPfade pfade;
    TReihenfolgen orders;

    Installation()
    {
        const QString root = dir.path();
        // Folder names in mixed case: the handler lower-cases its candidates.
        pfade[size_t(exExe)] = root + "/Programm";
        pfade[size_t(exData)] = root + "/KompData";
        // Work Bibel2 has its files directly in folder 5, while the works under exData each have a
        // subfolder named after the component.
        pfade[size_t(5)] = root + "/Werk2";
        baue(pfade[size_t(exExe)], QStringLiteral("referenz"));
        baue(pfade[size_t(exData)] + "/Bibel57", QStringLiteral("Bibel57"));
        baue(pfade[size_t(exData)] + "/Einheit", QStringLiteral("Einheit"));
        baue(pfade[size_t(exData)] + "/Bibel116", QStringLiteral("Bibel116"));
        baue(pfade[size_t(5)], QStringLiteral("Bibel2"));
        // The array holds shared pointers, so each order needs an object of its own before a test
        // can call Add on it.
        for (auto &o : orders)
            o = std::make_shared<TReihenfolge>();
        RegistriereBibelKlassen();
        // Bibel116 is left out although its files were built above, and Bibel29 is registered
        // although no files exist for it. That gives the two ways a listed work can fail to load:
        // no class, or no files.
        for (const char *n : {"Bibel57", "Einheit", "Bibel2", "Bibel29"})
            RegistriereBibelKlasseFuer(QString::fromLatin1(n));
    }
};

// From these lines two works load: Bibel57 into slot 1 and Einheit into slot 2. Bibel2 is not
// listed and still arrives in slot 3. Changing the sequence of the lines changes the slot numbers
// that the tests below expect.
const QStringList kKomponenten = {
    QStringLiteral("; Kommentar"),  QStringLiteral("Bibel57=%"),
    QStringLiteral("Bibel116=%"),                                // no class registered
    QStringLiteral("Bibel29=%"),                                 // registered, files missing
    QStringLiteral("Einheit=%"),    QStringLiteral("Bibel57=x"), // twice: loaded once
    QStringLiteral("Bibel300=%,0"),                              // switched off
    QStringLiteral("../evil=%"),                                 // not a component name
};

// Each test gets a freshly built installation with works 57, 100 and 2 in slots 1, 2 and 3. The
// handler is a global object, so TearDown has to end it before the next test loads its own.
class BibHandler : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoescheFehler();
        inst = std::make_unique<Installation>();
        // Order 1 is filled before loading because WerkeLaden, called with true as its last
        // argument, puts the orders right against the loaded works. 999 stands for a number that
        // no loaded work has.
        inst->orders[1]->Add(57);
        inst->orders[1]->Add(999);
        inst->orders[1]->Add(2);
        h = WerkeLaden(kKomponenten, inst->pfade, &inst->orders, true);
    }
    void TearDown() override
    {
        // Runs while inst still exists, since the handler was given a pointer to its orders and
        // works with files in its folder.
        DoneBibHandler();
        LoescheFehler();
    }
    std::unique_ptr<Installation> inst;
    TBibHandler *h = nullptr;
};

// Works that cannot be loaded are passed over without leaving an error code: 116 and 29 have no
// slot, yet HoleFehler gives 0. A search that finds nothing returns slot 0, and the search by
// component name is case-sensitive, so "einheit" does not find "Einheit".
TEST_F(BibHandler, LoadsTheInstallationIntoSlots)
{
    ASSERT_EQ(GlobalBibHandler, h);
    EXPECT_EQ(HoleFehler(), 0) << GlobalFehlerText.get().toStdString();
    ASSERT_EQ(h->AnzBib(), 3);
    EXPECT_TRUE(h->ReferenzGeladen());
    EXPECT_EQ(h->BibNrAnhandUebers(1), 57);
    EXPECT_EQ(h->BibNrAnhandUebers(2), 100);
    EXPECT_EQ(h->BibNrAnhandUebers(3), 2); // from the fixed list, folder entry 5
    EXPECT_EQ(h->SucheUebersAnhandBibNr(116), 0);
    EXPECT_EQ(h->SucheUebersAnhandBibNr(29), 0);
    EXPECT_EQ(h->SucheUebersAnhandKompname(QStringLiteral("Einheit")), 2);
    EXPECT_EQ(h->SucheUebersAnhandKompname(QStringLiteral("einheit")), 0);
    EXPECT_TRUE(h->AnyBibel);
    EXPECT_EQ(h->AnzBibeln, 3);
    // Of the three works just the one in slot 2 has this flag. One is enough for IstTisAny to hold
    // and for the flag to be absent from NotAnyTis.
    EXPECT_TRUE(h->IstTisAny(tis2Apokryphen));
    EXPECT_FALSE(h->NotAnyTis.Enthaelt(tis2Apokryphen));
}

// A missing class is reported through the error text alone; the error code stays 0, so a caller
// that checks just the code does not notice it. The failed call takes up no slot, and the next
// CreateOne works as usual.
TEST(BibHandlerLoading, MissingClassSetsGetClassAndLoadingGoesOn)
{
    Installation inst;
    LoescheFehler();
    TBibHandler *h = InitBibHandler(false, false, &inst.orders);
    h->CreateOne(116, exData, inst.pfade);
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(GlobalFehlerText.get(), QStringLiteral("GetClassBibel116"));
    EXPECT_EQ(h->AnzBib(), 0);
    h->CreateOne(57, exData, inst.pfade);
    EXPECT_EQ(h->AnzBib(), 1);
    DoneBibHandler();
    EXPECT_EQ(GlobalBibHandler, nullptr);
}

TEST(BibHandlerLoading, NoReferenceIndexIsError18AndWorksStillLoad)
{
    Installation inst;
    // Removes the folder with the reference index after the installation was built, so the
    // component folders under exData and folder 5 remain intact and all three works can still
    // load.
    QDir(inst.pfade[size_t(exExe)]).removeRecursively();
    TBibHandler *h = WerkeLaden(kKomponenten, inst.pfade, &inst.orders, false);
    EXPECT_EQ(HoleFehler(), feDateiFehlt);
    EXPECT_EQ(GlobalFehlerText.get(), QStringLiteral("referenz.bax"));
    EXPECT_FALSE(h->ReferenzGeladen());
    EXPECT_EQ(h->AnzBib(), 3);
    // Clears the error left by the missing index, so that the feKeinWerk checked below can come
    // from nothing but GetBibel.
    LoescheFehler();
    // Slot 0 is empty: accessors hand out the empty work, never nothing.
    ASSERT_NE(h->GetBibel(200), nullptr);
    EXPECT_EQ(HoleFehler(), feKeinWerk);
    LoescheFehler();
    EXPECT_NE(h->Get_Werk(0), nullptr);
    DoneBibHandler();
}

// Of the four component lines two count: a leading semicolon comments a line out and ",0" switches
// it off, while "%" alone and "%,1" both leave it on. Einheit therefore gets no slot, and the
// search for number 100 gives 0.
TEST(BibHandlerLoading, ComponentListFromTheSettingsFile)
{
    Installation inst;
    const QString ini = inst.dir.path() + "/vesk.ini";
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Pfade]\r\nDataVerz=x\r\n[Komponenten32]\r\nBibel57=%\r\n;Einheit=%\r\nEinheit=%,"
            "0\r\nBibel2=%,1\r\n");
    // Closing writes the buffered text to disk; without it the settings reader could see an empty
    // or partial file.
    f.close();
    auto datei = CreateFileIni(ini);
    const QStringList zeilen = KomponentenzeilenAusIni(*datei);
    auto liste = BibelnAusKomponentenliste(zeilen);
    ASSERT_EQ(liste->Count(), 2);
    EXPECT_EQ(liste->Item(0).BibNr, 57);
    EXPECT_EQ(liste->Item(1).BibNr, 2);
    // A work from the settings file is looked for under exData, whereas the fixture keeps the
    // files of Bibel2 in folder 5. Two works load all the same.
    EXPECT_EQ(liste->Item(1).PfadIndex, exData);
    // Loading without translation orders is allowed, hence the null pointer.
    TBibHandler *h = WerkeLaden(zeilen, inst.pfade, nullptr, true);
    EXPECT_EQ(h->AnzBib(), 2);
    EXPECT_EQ(h->SucheUebersAnhandBibNr(100), 0);
    DoneBibHandler();
    LoescheFehler();
}

// WerkPfadeErmitteln returns false when the path entry is empty or begins with "*", and otherwise
// fills text with one or more folders separated by semicolons. A folder that does not exist is
// given in lower case, an existing one in its real spelling.
TEST(BibHandlerLoading, CandidateFolders)
{
    Installation inst;
    TBibHandler *h = InitBibHandler(false, false, nullptr);
    TBibPfade p;
    p[size_t(exData)] = QStringLiteral("/nirgends/Daten");
    const TBibDesc *d = GlobalDescHandler->HoleBibDescAnhandBibNr(57);
    QString text;
    ASSERT_TRUE(h->WerkPfadeErmitteln(exData, d, p, text));
    EXPECT_EQ(text, QStringLiteral("/nirgends/daten/bibel57"));
    p[size_t(5)] = QStringLiteral("*/aus");
    EXPECT_FALSE(h->WerkPfadeErmitteln(TBibPfadeIndex(5), d, p, text));
    p[size_t(5)].clear();
    EXPECT_FALSE(h->WerkPfadeErmitteln(TBibPfadeIndex(5), d, p, text));
    // Existing folders are found whatever their case.
    ASSERT_TRUE(h->WerkPfadeErmitteln(exData, d, inst.pfade, text));
    EXPECT_EQ(text, inst.pfade[size_t(exData)] + "/Bibel57");
    DoneBibHandler();
    // While indexes are being built the first work gets only its own folder.
    h = InitBibHandler(true, false, nullptr);
    p[size_t(5)] = QStringLiteral("/nirgends/Werk5");
    p[size_t(exAlt1)] = QStringLiteral("/nirgends/Alt");
    ASSERT_TRUE(h->WerkPfadeErmitteln(TBibPfadeIndex(5), d, p, text));
    EXPECT_EQ(text, QStringLiteral("/nirgends/werk5"));
    DoneBibHandler();
    h = InitBibHandler(false, false, nullptr);
    // Same table as in the call before, but with the first argument of InitBibHandler false. The
    // work's own folder comes first, without a subfolder, followed by the component's subfolder
    // under exData and under exAlt1.
    ASSERT_TRUE(h->WerkPfadeErmitteln(TBibPfadeIndex(5), d, p, text));
    EXPECT_EQ(text,
              QStringLiteral("/nirgends/werk5;/nirgends/daten/bibel57;/nirgends/alt/bibel57"));
    DoneBibHandler();
}

// What the accessors do with slots that hold no work: they return an empty or zero value and
// mostly set feKeinWerk. HoleTestamentBez and Get_Werk0 are the exceptions here and leave the code
// at 0. The error is cleared between the checks so that each code belongs to the call just before
// it.
TEST_F(BibHandler, SlotGuards)
{
    LoescheFehler();
    EXPECT_FALSE(h->IstTis(0, tis2Apokryphen));
    EXPECT_EQ(HoleFehler(), feKeinWerk);
    LoescheFehler();
    EXPECT_TRUE(h->HoleTextkuerzel(0).isEmpty());
    EXPECT_EQ(HoleFehler(), feKeinWerk);
    LoescheFehler();
    EXPECT_EQ(h->BuchnrStd(200, 1), 0);
    EXPECT_EQ(HoleFehler(), feKeinWerk);
    LoescheFehler();
    EXPECT_TRUE(h->HoleTestamentBez(99, tmtNT, true).isEmpty());
    EXPECT_EQ(HoleFehler(), 0);
    // The passages lie in different slots, 1 and 0. A distance of 0 is also what two equal
    // passages would give, so the error code is what marks the failure.
    EXPECT_EQ(h->VersAbstand(TStelle::Create(1, 53, 3, 16), TStelle::Create(0, 53, 3, 1)), 0);
    EXPECT_EQ(HoleFehler(), feKeinWerk);
    LoescheFehler();
    EXPECT_NE(h->Get_Werk0(200), nullptr);
    EXPECT_EQ(HoleFehler(), 0);
    IWerk *leer = h->Get_Werk(200);
    ASSERT_NE(leer, nullptr);
    EXPECT_EQ(HoleFehler(), feKeinWerk);
    TStelle st = TStelle::Create(200, 53, 3, 16);
    // The empty work must bear ordinary calls, because callers use the returned pointer without a
    // null check.
    leer->NextVers(st);
    EXPECT_TRUE(leer->HoleKompname().isEmpty());
    LoescheFehler();
    EXPECT_EQ(h->Get_Werk0(0), h->GetReferenz());
}

// The slot search accepts any number of a group and gives the slot of a loaded member: 135 is not
// loaded, but 57 from the same group is, in slot 1. SucheNeuesteAlternativeBibNr does not ask what
// is loaded; it returns 138 and 306, which have no slot here. An unknown number gives 0 in both.
TEST_F(BibHandler, AlternativeNumbers)
{
    EXPECT_EQ(h->SucheUebersAnhandBibNrMitAlternative(135), 1); // group 57 135 116 84
    EXPECT_EQ(h->SucheUebersAnhandBibNrMitAlternative(0), 0);
    EXPECT_EQ(h->SucheUebersAnhandBibNrMitAlternative(45), 0);
    EXPECT_EQ(h->SucheUebersAnhandBibNrMitAlternative(94), 3); // group ending in 2
    EXPECT_EQ(TVorBibHandler::SucheNeuesteAlternativeBibNr(116), 57);
    EXPECT_EQ(TVorBibHandler::SucheNeuesteAlternativeBibNr(58), 138);
    EXPECT_EQ(TVorBibHandler::SucheNeuesteAlternativeBibNr(247), 306);
    EXPECT_EQ(TVorBibHandler::SucheNeuesteAlternativeBibNr(9999), 0);
}

TEST_F(BibHandler, ReferencesAreParsedInTheFirstLoadedWorkOfTheSteps)
{
    // Slots: 1 work 57, 2 work 100, 3 work 2; works 29 and 302 are not loaded.
    struct Fall {
        const char *name;
        int32_t bibNr;
        std::vector<int> flags;
        uint8_t slot;
    };
    // Each row follows the fallbacks until a loaded work is met. With flag 10 and number 57, work
    // 302 is missing, so the own number gives slot 1. If tis2StelleNDef is added, the own number
    // is passed over, 29 is missing too, and work 2 in slot 3 is taken.
    const Fall faelle[] = {
        {"flag 9: work 100", 57, {9}, 2},
        {"flag 10 without work 302: the own number", 57, {10}, 1},
        {"flags 9 and 10: work 100 first", 57, {9, 10}, 2},
        {"flag 10, no own number: work 2 for want of 29", 57, {10, tis2StelleNDef}, 3},
        {"own number not loaded: work 2", 999, {}, 3},
        {"own number", 2, {}, 3},
    };
    for (const Fall &f : faelle) {
        // A new description for each row, so that flags set for one case do not carry over to the
        // next.
        TBibDesc d;
        d.BibNr = f.bibNr;
        for (int flag : f.flags)
            d.Ist.Einschliessen(flag);
        EXPECT_EQ(h->SucheUebersFuerBibelstellensuche(&d, 255), f.slot) << f.name;
    }
}

TEST_F(BibHandler, JohannesReachedInEveryWork)
{
    // Slots of loaded works count from 1 up to and including AnzBib; slot 0 belongs to the
    // reference.
    for (uint8_t u = 1; u <= h->AnzBib(); ++u) {
        SCOPED_TRACE(int(u));
        LoescheFehler();
        QString s = QStringLiteral("Joh 3,16");
        // The default passage lies in book 50, so book 53 in the result can come only from reading
        // "Joh" and not from the default.
        TStelle def = TStelle::Create(u, 50, 1, 1);
        TOperatorenStellenListe sl;
        h->StellenAngabe2ListeU(s, def, sl, 0);
        ASSERT_EQ(HoleFehler(), 0) << GlobalFehlerText.get().toStdString();
        ASSERT_EQ(sl.Count(), 1);
        EXPECT_EQ(sl.GetAlsBereich(0).Von, TStelle::Create(u, 53, 3, 16));
    }
}

// The calls change st in place and build on each other: 3,36 goes to 4,1 and back, then to verse
// 1, verse 36, chapter 2, book 50, book 53 and finally 50,1,1. Inserting or removing a call
// changes the starting point of those after it.
TEST_F(BibHandler, NavigationByVerseChapterAndBook)
{
    for (uint8_t u = 1; u <= h->AnzBib(); ++u) {
        SCOPED_TRACE(int(u));
        LoescheFehler();
        TStelle st = TStelle::Create(u, 53, 3, 36);
        h->NextVers(st);
        EXPECT_EQ(st, TStelle::Create(u, 53, 4, 1));
        h->PrevVers(st);
        EXPECT_EQ(st, TStelle::Create(u, 53, 3, 36));
        h->FirstVers(st);
        EXPECT_EQ(st.V, 1);
        h->LastVers(st);
        EXPECT_EQ(st.V, 36);
        h->PrevKapitel(st);
        EXPECT_EQ(st.B, 53);
        EXPECT_EQ(st.K, 2);
        h->FirstBuch(st);
        EXPECT_EQ(st.B, 50);
        h->LastBuch(st);
        EXPECT_EQ(st.B, 53);
        h->FirstStelle(st);
        EXPECT_EQ(st, TStelle::Create(u, 50, 1, 1));
        EXPECT_EQ(HoleFehler(), 0);
        // The distance is the first passage minus the second: 18 - 16 = 2.
        EXPECT_EQ(h->VersAbstand(TStelle::Create(u, 53, 3, 18), TStelle::Create(u, 53, 3, 16)), 2);
    }
    // Slot 77 holds no work. The passage has to come back unchanged, so a loop that steps until it
    // reaches a target must also watch the error code.
    TStelle bad = TStelle::Create(77, 53, 3, 16);
    h->NextVers(bad);
    EXPECT_EQ(bad, TStelle::Create(77, 53, 3, 16));
    EXPECT_EQ(HoleFehler(), feKeinWerk);
}

TEST_F(BibHandler, TranslationOrders)
{
    // (57, 999, 2) with 57, 100 and 2 loaded: the missing number goes, the
    // others follow in slot order.
    ASSERT_EQ(inst->orders[1]->Count(), 3);
    EXPECT_EQ(inst->orders[1]->GetItems(0), 57);
    EXPECT_EQ(inst->orders[1]->GetItems(1), 2);
    EXPECT_EQ(inst->orders[1]->GetItems(2), 100);
    EXPECT_EQ(inst->orders[0]->Count(), 0); // order 0 is never checked
    // Order 3 was empty before loading and now holds the three loaded works.
    EXPECT_EQ(inst->orders[3]->Count(), 3);
    EXPECT_EQ(h->NrInReihenfolgeAnhandUebers(1, 3), 1);
    EXPECT_EQ(h->NrInReihenfolgeAnhandUebers(1, 2), 2);
    // 77 is no loaded slot, yet the answer is 1, the same as for slot 3. The result alone does not
    // show that a slot is absent from the order.
    EXPECT_EQ(h->NrInReihenfolgeAnhandUebers(1, 77), 1);
    EXPECT_EQ(h->ErsteUebersIstTis(1, tis2Apokryphen, true), 2);
    EXPECT_EQ(h->ErsteUebersIstTis(1, tis2Apokryphen, false), 1);
    // Counting starts at 0. The works without the flag are those in slots 1 and 3, in the sequence
    // of the order, so number 1 is slot 3.
    EXPECT_EQ(h->NummerUebersIstTis(1, 1, tis2Apokryphen, false), 3);
    int auswahl = 0;
    h->SetzeAuswahlAufAusgabeIst(auswahl, 1, tis2Apokryphen, true);
    EXPECT_EQ(auswahl, 2);
    EXPECT_EQ(h->HoleReihenfolgeBibeln(1), (std::vector<int32_t>{57, 2, 100}));
    QStringList namen;
    h->HoleNtBibelbezeichnungen(1, namen);
    EXPECT_EQ(namen.size(), 3);
    EXPECT_TRUE(namen.value(0).startsWith(QStringLiteral("Bibel57: ")));
    EXPECT_EQ(h->HoleBibelIndex(1, 2), 2);
    EXPECT_EQ(h->ErsteUebersIstLxx(1), 0);
    EXPECT_EQ(HoleFehler(), 0);
}

TEST_F(BibHandler, OrderWalksByPosition)
{
    // Order 1 is (57, 2, 100) in slots 1, 3 and 2; order 0 is empty and
    // order 9 does not exist.
    struct Row {
        uint8_t order;
        int nr;
        uint8_t slot;
    };
    const Row rows[] = {
        {1, 0, 1}, {1, 1, 3}, {1, 2, 2}, {1, 3, 0}, {1, -1, 0}, {0, 0, 0}, {9, 0, 0},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << "order " << int(r.order) << " nr " << r.nr);
        // An error is set on purpose before each call: the 0 expected afterwards shows that the
        // call itself resets the code, even when it finds no work and returns slot 0.
        SetzeFehler(feKeinWerk);
        EXPECT_EQ(h->HoleNtBibelIndex(r.order, r.nr), r.slot);
        EXPECT_EQ(HoleFehler(), 0);
        SetzeFehler(feKeinWerk);
        EXPECT_EQ(h->HoleBibelIndex(r.order, r.nr), r.slot);
        EXPECT_EQ(HoleFehler(), 0);
    }
    // The old entries show that the lists are replaced, not appended to. An order that does not
    // exist also empties the list.
    QStringList alle{QStringLiteral("stale")}, nt{QStringLiteral("stale")};
    h->HoleBibelbezeichnungen(1, alle);
    h->HoleNtBibelbezeichnungen(1, nt);
    EXPECT_EQ(alle.size(), 3);
    EXPECT_EQ(nt, alle);
    h->HoleBibelbezeichnungen(9, alle);
    EXPECT_TRUE(alle.isEmpty());
    EXPECT_EQ(HoleFehler(), 0);
}

// Loading with false as the last argument leaves the orders as they are, so the walks meet numbers
// without a slot and must step over them without setting an error.
TEST(BibHandlerOrders, UnloadedEntriesAreSkipped)
{
    Installation inst;
    inst.orders[2]->Add(999);
    inst.orders[2]->Add(57);
    inst.orders[2]->Add(998);
    TBibHandler *h = WerkeLaden(kKomponenten, inst.pfade, &inst.orders, false);
    ASSERT_NE(h, nullptr);
    const uint8_t u57 = h->SucheUebersAnhandBibNrMitAlternative(57);
    ASSERT_NE(u57, 0);
    LoescheFehler();
    // The loaded work behind the missing one is found, in either state.
    EXPECT_EQ(h->ErsteUebersIstTis(2, tis2Apokryphen, false), u57);
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(h->NummerUebersIstTis(1, 2, tis2Apokryphen, false), 0);
    // The one loaded work in this order, 57, lacks the flag. Had loading put the order right, work
    // 100 would be in it and slot 2 would be found.
    EXPECT_EQ(h->ErsteUebersIstTis(2, tis2Apokryphen, true), 0);
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(inst.orders[2]->Count(), 3);
    DoneBibHandler();
    LoescheFehler();
}

TOperatorenStellenListe bereiche(std::initializer_list<TStellenBereich> b)
{
    TOperatorenStellenListe l;
    // Range mode is set before the first entry goes in, so that each one is stored with both its
    // ends.
    l.SetModeBereich(true);
    for (const auto &x : b)
        l.PutLastBereich(x);
    return l;
}

std::vector<TStellenBereich> inhalt(TOperatorenStellenListe &l)
{
    std::vector<TStellenBereich> v;
    for (int i = 0; i < l.Count(); ++i)
        v.push_back(l.GetAlsBereich(i));
    return v;
}

// The list passed first is changed in place. A cut in the middle splits a range in two, a cut at
// an edge shortens it, and a cut covering the whole range leaves an empty list. The subtracted
// range may run past the end: taking 1,18 to 53,3,1 from 1,1 to 1,20 leaves 1,1 to 1,17.
TEST_F(BibHandler, SubtractingPassages)
{
    auto S = [](int b, int k, int v) {
        return TStelle::Create(1, uint8_t(b), uint8_t(k), uint8_t(v));
    };
    struct Fall {
        TStellenBereich l2;
        std::vector<TStellenBereich> erwartet;
    };
    const TStellenBereich l1{S(50, 1, 1), S(50, 1, 20)};
    const std::vector<Fall> faelle = {
        {{S(50, 1, 10), S(50, 1, 10)}, {{S(50, 1, 1), S(50, 1, 9)}, {S(50, 1, 11), S(50, 1, 20)}}},
        {{S(50, 1, 1), S(50, 1, 5)}, {{S(50, 1, 6), S(50, 1, 20)}}},
        {{S(50, 1, 1), S(50, 1, 20)}, {}},
        {{S(50, 1, 18), S(53, 3, 1)}, {{S(50, 1, 1), S(50, 1, 17)}}},
    };
    for (const auto &f : faelle) {
        // Built anew for each case because the subtraction alters it.
        auto e = bereiche({l1});
        auto l2 = bereiche({f.l2});
        h->StellenlisteUndNicht(e, l2);
        EXPECT_EQ(inhalt(e), f.erwartet);
    }
    TOperatorenStellenListe einzeln(S(53, 3, 16));
    TOperatorenStellenListe leer;
    // Subtracting an empty list must leave the entry standing.
    h->StellenlisteUndNicht(einzeln, leer);
    EXPECT_EQ(einzeln.Count(), 1);
    // Range subtraction across a chapter end steps in the work.
    auto e = bereiche({{S(53, 3, 30), S(53, 4, 3)}});
    // The verse after 3,36 is 4,1 and not 3,37. Finding that needs the chapter lengths of the work
    // in the passage's slot, so plain counting on the verse number would give a wrong start for
    // the second range.
    h->StellenlisteStelleWeg(e, S(53, 3, 36));
    EXPECT_EQ(inhalt(e), (std::vector<TStellenBereich>{{S(53, 3, 30), S(53, 3, 35)},
                                                       {S(53, 4, 1), S(53, 4, 3)}}));
}

TEST_F(BibHandler, ExpandingPassages)
{
    auto S = [](int b, int k, int v) {
        return TStelle::Create(2, uint8_t(b), uint8_t(k), uint8_t(v));
    };
    // The first range has 3 verses and the second 4, since it runs 3,35, 3,36, 4,1, 4,2. That
    // makes 7 entries, with 3,35 at index 3 and 4,1 at index 5.
    auto src = bereiche({{S(53, 3, 16), S(53, 3, 18)}, {S(53, 3, 35), S(53, 4, 2)}});
    TOperatorenStellenListe e;
    h->StellenlisteBereicheWeg(e, src);
    ASSERT_EQ(e.Count(), 7);
    EXPECT_EQ(e.GetAlsEinzel(3), S(53, 3, 35));
    EXPECT_EQ(e.GetAlsEinzel(5), S(53, 4, 1));
    auto einzeln = h->AlsEinzelListe(src);
    EXPECT_EQ(einzeln->Count(), 7);

    auto kap = bereiche(
        {{S(53, 3, 1), S(53, 4, 5)}, {S(50, 1, 1), S(50, 1, 3)}, {S(50, 1, 7), S(50, 1, 9)}});
    // Gives one entry per chapter touched, with 255 as its verse number. The two ranges in 50,1
    // yield a single entry, and the sequence follows the list, so book 53 stays before book 50.
    // The 7 entries already in e are replaced.
    h->StellenlisteBereicheWegKapitel(e, kap);
    std::vector<TStelle> kapitel;
    for (int i = 0; i < e.Count(); ++i)
        kapitel.push_back(e.GetAlsEinzel(i));
    EXPECT_EQ(kapitel, (std::vector<TStelle>{S(53, 3, 255), S(53, 4, 255), S(50, 1, 255)}));
    EXPECT_EQ(h->AnzStellenInListe(src), 7);
}

TEST_F(BibHandler, TwoThreadsCallThroughTheLock)
{
    // Walks from the first verse to the last 50 times in one slot. The passage is local and each
    // thread has its own counter, so the handler is what the two share. The loop also ends on an
    // error; otherwise a failed NextVers, which leaves the passage where it is, would keep it
    // running forever.
    auto lauf = [this](uint8_t u, int *schritte) {
        LoescheFehler();
        for (int n = 0; n < 50; ++n) {
            TStelle st = TStelle::Create(u, 50, 1, 1);
            h->FirstStelle(st);
            while (HoleFehler() == 0 && !(st == TStelle::Create(u, 53, 4, 5))) {
                h->NextVers(st);
                ++*schritte;
            }
        }
    };
    int a = 0;
    int b = 0;
    std::thread t([&] { lauf(1, &a); });
    lauf(2, &b);
    // Counter a is written by the other thread and may be read only after the join.
    t.join();
    EXPECT_EQ(a, 50 * 90);
    EXPECT_EQ(b, 50 * 90);
}

// The sample King James text, taken from the installed text module through
// diatheke, loads as component "KJV" and is reached like the fixtures.
TEST(BibHandlerSample, KingJamesJohn3)
{
    const QString diatheke = QStandardPaths::findExecutable(QStringLiteral("diatheke"));
    if (diatheke.isEmpty())
        FAIL() << "diatheke is not installed";
    std::vector<FixtureVerse> verse;
    const QRegularExpression zeile(QStringLiteral("^John (\\d+):(\\d+): (.*)$"));
    for (int k = 1; k <= 3; ++k) {
        QProcess p;
        p.start(diatheke,
                {QStringLiteral("-b"), QStringLiteral("engKJV2006eb"), QStringLiteral("-f"),
                 QStringLiteral("plain"), QStringLiteral("-k"), QStringLiteral("John %1").arg(k)});
        // Waits up to 20 seconds for the program to end; its output is read as a whole afterwards.
        ASSERT_TRUE(p.waitForFinished(20000));
        for (const QString &z :
             QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            const auto m = zeile.match(z.trimmed());
            if (m.hasMatch())
                verse.push_back({53, uint8_t(m.captured(1).toInt()), uint8_t(m.captured(2).toInt()),
                                 m.captured(3).remove(QLatin1Char('|'))});
        }
    }
    // With the module absent no output line matches and the list stays empty. The first three
    // chapters of John have 51 + 25 + 36 = 112 verses, so an installed module lies far above this
    // limit.
    if (verse.size() < 20)
        FAIL() << "the King James module is not installed";
    Installation inst;
    FixtureWork kjv;
    QDir().mkpath(inst.pfade[size_t(exData)] + "/KJV");
    ASSERT_TRUE(buildFixtureWork(inst.pfade[size_t(exData)] + "/KJV", QStringLiteral("KJV"),
                                 QString(), verse, kjv));
    // Has to come before WerkeLaden: without a registered class the component would be passed
    // over, as Bibel116 is in the other tests.
    RegistriereBibelKlasseFuer(QStringLiteral("KJV"));
    TBibHandler *h = WerkeLaden({QStringLiteral("KJV=%"), QStringLiteral("Bibel57=%")}, inst.pfade,
                                &inst.orders, true);
    EXPECT_EQ(HoleFehler(), 0);
    // Component KJV is found under the number 400. The slot is looked up, not assumed, and 0 would
    // mean that the work was not loaded.
    const uint8_t u = h->SucheUebersAnhandBibNr(400);
    ASSERT_NE(u, 0);
    QString s = QStringLiteral("Joh 3,16");
    TStelle def = TStelle::Create(u, 53, 1, 1);
    TOperatorenStellenListe sl;
    h->StellenAngabe2ListeU(s, def, sl, 0);
    ASSERT_EQ(sl.Count(), 1);
    EXPECT_EQ(sl.GetAlsBereich(0).Von, TStelle::Create(u, 53, 3, 16));
    TStelle st = TStelle::Create(u, 53, 3, 16);
    h->NextVers(st);
    EXPECT_EQ(st, TStelle::Create(u, 53, 3, 17));
    DoneBibHandler();
    LoescheFehler();
}

} // namespace
