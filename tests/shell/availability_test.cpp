// The availability table: its fixed layout, the computation from language,
// settings and loaded works (as a table of cases and over fixture works),
// the publisher entries, and the command refresh as the active container
// changes.

#include "shell/availability.h"
#include "shell/startup.h"
#include "shell/ui/data_module.h"
#include "shell/ui/symbol_refresh.h"

#include "bibhandler/handler/bib_handler.h"
#include "bibhandler/handler/bible_number_list.h"
#include "core/language.h"
#include "core/program_report.h"
#include "core/code_pages.h"
#include "core/configuration_io.h"
#include "platform/ui/ribbon.h"
#include "tests/support/fixture_work.h"
#include "textengine/works/bible_work.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "core/vocabulary/work_catalogue.h"
#include "tests/support/test_application.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// --- Layout and names --------------------------------------------------------------

TEST(AvailabilityTable, FixedPositionsAndNames)
{
    // The table has 207 entries at positions 0 to 206. Their numbers are pinned here, so inserting
    // or moving an entry in the enumeration fails this test.
    EXPECT_EQ(int(vfgImmer), 0);
    EXPECT_EQ(int(vfgLast), 206);
    EXPECT_EQ(int(vfgTxCD), 151);
    EXPECT_EQ(int(vfgTxLiturg), 152);
    // The named edition entries sit among 132..152.
    for (TVerfuegbar v : {vfgAusgabe132, vfgTxTSK, vfgTxAgende, vfgTxEkkwB, vfgTxEg, vfgTxZIv,
                          vfgTxRuR, vfgAusgabe148, vfgAusgabe150})
        EXPECT_TRUE(v >= 132 && v <= 152) << VerfuegbarName(v).toStdString();
    EXPECT_EQ(VerfuegbarName(vfgTypNeben), QStringLiteral("vfgTypNeben"));
    EXPECT_EQ(VerfuegbarName(VfgListFeld), QStringLiteral("VfgListFeld"));
    // 207 is the first number past the table and -1 the one before it. Both give an empty name
    // instead of reading outside the list.
    EXPECT_EQ(VerfuegbarName(207), QString());
    EXPECT_EQ(VerfuegbarName(-1), QString());
    std::set<QString> namen;
    for (int i = 0; i < kVerfuegbarAnzahl; ++i) {
        TVerfuegbar v;
        // Number to name and back must give the same number. The lookup is asserted, because v has
        // no value of its own to compare when the name is not found.
        ASSERT_TRUE(VerfuegbarAnhandName(VerfuegbarName(i), v));
        EXPECT_EQ(int(v), i);
        namen.insert(VerfuegbarName(i));
    }
    // A set drops duplicates, so a size equal to the number of entries means that no two entries
    // share a name.
    EXPECT_EQ(int(namen.size()), kVerfuegbarAnzahl);
    TVerfuegbar v;
    // The lookup is case-sensitive: vfgTxCD exists, but its lower-case spelling is not found.
    EXPECT_FALSE(VerfuegbarAnhandName(QStringLiteral("vfgtxcd"), v));
    EXPECT_TRUE(vfgHilfeAnfang < vfgHilfeEnde);
}

TEST(AvailabilityTable, ServiceOfTheCoreServicesByName)
{
    // The service writes into the global table, so the test keeps a copy and puts it back at the
    // end, after emptying the service.
    const TVerfuegbarTabelle vorher = GlobalVerfuegbar;
    VerfuegbarkeitsDienstInstallieren();
    const auto &d = GlobalVerfuegbarkeitsDienst;
    EXPECT_EQ(d.Anzahl(), 207);
    EXPECT_EQ(d.Name(int(vfgVorfuehr)), QStringLiteral("vfgVorfuehr"));
    d.SetzeNachName(QStringLiteral("vfgVorfuehr"), true);
    EXPECT_TRUE(d.Ist(int(vfgVorfuehr)));
    d.SetzeNachName(QStringLiteral("vfgImmer"), false); // the fixed two stay
    EXPECT_TRUE(GlobalVerfuegbar[vfgImmer]);
    // An unknown name must pass without effect or crash. The out-of-range number in the next check
    // reads as false in the same way.
    d.SetzeNachName(QStringLiteral("vfgUnbekannt"), true);
    EXPECT_FALSE(d.Ist(500));
    GlobalVerfuegbarkeitsDienst = {};
    GlobalVerfuegbar = vorher;
}

// --- The computation as a table ------------------------------------------------------

struct Werke {
    // The numbers in mitAlternative answer the tolerant question Werk but not WerkExakt, while
    // those in exakt answer both. A work listed in exakt therefore need not be repeated in the
    // other set.
    std::set<int32_t> mitAlternative, exakt;
    std::set<int> flags;
};

// Default inputs for the computation: a handler, two Bibles, and works read from w. The functions
// hold the shared pointer and not a copy of the sets, so works that a case adds after this call
// are still seen.
TVerfuegbarEingaben eingaben(const std::shared_ptr<Werke> &w, bool erweitert = true)
{
    TVerfuegbarEingaben e;
    e.HandlerDa = true;
    e.Werk = [w](int32_t n) { return w->mitAlternative.count(n) || w->exakt.count(n); };
    e.WerkExakt = [w](int32_t n) { return w->exakt.count(n) > 0; };
    e.AnyTis = [w](int f) { return w->flags.count(f) > 0; };
    e.AnzBibeln = 2;
    e.AnyBibel = true;
    e.Erweitert = erweitert;
    return e;
}

TVerfuegbarTabelle startTabelle()
{
    // The braces set every entry to false, and then three are switched on. vfgIniWrite matters
    // most, because the function tier is read from it before the computation writes its new value.
    TVerfuegbarTabelle t{};
    t[vfgImmer] = true;
    t[vfgIniWrite] = true; // as the main window's creation leaves it
    t[vfgWindowsNT] = true;
    return t;
}

struct Fall {
    // One case: aufbau changes the default inputs, works or starting table, then the computation
    // runs laeufe times on the same table. Only the entries in erwartet are compared. More than
    // one run is needed where an entry is computed from another that is written later.
    const char *name;
    std::function<void(TVerfuegbarEingaben &, Werke &, TVerfuegbarTabelle &)> aufbau;
    std::vector<std::pair<TVerfuegbar, bool>> erwartet;
    int laeufe = 1;
};

TEST(AvailabilityComputation, Cases)
{
    const std::vector<Fall> faelle = {
        {"basic: extended functions off",
         [](TVerfuegbarEingaben &e, Werke &, TVerfuegbarTabelle &) { e.Erweitert = false; },
         {{vfgStListe, false},
          {vfgHervor, false},
          {vfgZiel, false},
          {vfgDskSaveL, false},
          {vfgThemen, false},
          {vfgNotizen, false},
          {vfgBigHelp, false},
          {vfgKompakt, false},
          {vfgSync, false},
          {vfgGrund, true},
          {vfgInhalt, true},
          {vfgEingabeZ, true},
          {vfgEwStell2, true},
          {vfgAnyBib, true},
          {vfgMausHand, true}}},
        {"restricted: interface not German",
         [](TVerfuegbarEingaben &e, Werke &w, TVerfuegbarTabelle &) {
             // Songs and printable graphics are flagged and twelve Bibles are loaded, so the
             // missing song functions come from the language and not from missing works.
             e.Deutsch = false;
             w.flags = {tisHatLieder, tisGrafikDrucken};
             e.AnzBibeln = 12;
         },
         {{vfgDeutsch, false},
          {vfgZiel, false},
          {vfgLied, false},
          {vfgRhnfolge, false},
          {vfgKfgLay, false},
          {vfgKfgVerz, false},
          {vfgEwStelle, false},
          {vfgKompakt, true},
          {vfgBigHelp, true},
          {vfgKopieFen, false},
          {vfgSync, true},
          {vfgAnsicht, true}}},
        {"full with the works of the edition entries",
         [](TVerfuegbarEingaben &e, Werke &w, TVerfuegbarTabelle &) {
             // 346 gives the map, 348 and 349 together give vfgGrWList, and 136 gives vfgTxZIv.
             // 310 is left out, which keeps vfgTxRuR false.
             w.mitAlternative = {346, 348, 349, 82, 93, 136, 73, 13};
             // These two go into the exact set. A later case lists 322 with the alternatives
             // instead, and there vfgAusgabe139, vfgAusgabe146 and vfgAusgabe149 stay false.
             w.exakt = {322, 251};
             e.uTSK = true;
             e.IstAusgabeEgDa = true;
         },
         {{vfgKarte, true},
          {vfgGrWList, true},
          {vfgAusgabe132, true},
          {vfgTxAgende, true},
          {vfgTxEkkwB, false},
          {vfgTxZIv, true},
          {vfgTxRuR, false},
          {vfgAusgabe140, true},
          {vfgAusgabe139, true},
          {vfgAusgabe141, true},
          {vfgAusgabe146, true},
          {vfgAusgabe147, false},
          {vfgAusgabe149, true},
          {vfgTxLiturg, true},
          {vfgTxEg, true},
          {vfgTxCD, true},
          {vfgTxTSK, true},
          {vfgNamensli, true},
          {vfgThemStw, false},
          {vfgNextBib, true},
          {vfgKopieFen, true},
          {vfgZiel, true},
          // vfgKarte is written after vfgMnDatei reads it: the first run still has the old value
          {vfgMnDatei, false}}},
        {"the map opens the file menu from the second computation on",
         [](TVerfuegbarEingaben &, Werke &w, TVerfuegbarTabelle &) { w.mitAlternative = {346}; },
         {{vfgKarte, true}, {vfgMnDatei, true}, {vfgDSave, true}},
         2},
        {"one word list of the two is not enough; the map needs full functions",
         [](TVerfuegbarEingaben &e, Werke &w, TVerfuegbarTabelle &) {
             // Two reasons in one case: vfgGrWList fails because 348 is there without 349, and
             // vfgKarte fails although 346 is there, because a language other than German lowers
             // the tier to restricted.
             w.mitAlternative = {348, 346};
             e.Deutsch = false;
         },
         {{vfgGrWList, false}, {vfgKarte, false}}},
        {"only the exact number counts where it says so",
         [](TVerfuegbarEingaben &, Werke &w, TVerfuegbarTabelle &) {
             // Werk answers true for these numbers and WerkExakt false, so an entry that asked the
             // wrong one of the two would come out true here.
             w.mitAlternative = {130, 77, 322};
         },
         {{vfgAusgabe139, false}, {vfgAusgabe146, false}, {vfgAusgabe149, false}}},
        {"no Bible handler: every work and flag test is false",
         [](TVerfuegbarEingaben &e, Werke &w, TVerfuegbarTabelle &) {
             // The works and the flag stay listed, so Werk(346) would still answer true if it were
             // asked. The expected false values show that HandlerDa is tested as well.
             w.mitAlternative = {346, 348, 349};
             w.flags = {tisHatGrafik};
             e.HandlerDa = false;
             // With a handler this same value makes vfgNotizDa false, as a later case shows.
             // Without one the entry comes out true, so the absence of notes counts only while a
             // handler is there.
             e.NotizenOderThemenDa = false;
         },
         {{vfgKarte, false},
          {vfgGrWList, false},
          {vfgGrafik, false},
          {vfgAnyBib, false},
          {vfgNextBib, false},
          {vfgSync, false},
          {vfgNotizDa, true},
          {vfgStListe, true}}},
        {"read-only settings file: the same computation still uses the old vfgIniWrite",
         [](TVerfuegbarEingaben &e, Werke &, TVerfuegbarTabelle &) { e.IniWriteDisabled = true; },
         {{vfgIniWrite, false},
          {vfgKfg, false},
          {vfgKfgSave, false},
          {vfgKfgSymL, false},
          {vfgKfgVerz, true},
          {vfgNfText, true},
          {vfgStListe, true}}},
        {"read-only settings file, second computation: at most restricted",
         [](TVerfuegbarEingaben &e, Werke &, TVerfuegbarTabelle &) { e.IniWriteDisabled = true; },
         {{vfgIniWrite, false},
          {vfgKfgVerz, false},
          {vfgNfText, false},
          {vfgStListe, false},
          {vfgKompakt, true}},
         2},
        {"word processor: picture printing follows only on the second run",
         [](TVerfuegbarEingaben &, Werke &, TVerfuegbarTabelle &t) { t[vfgTx4Ole] = true; },
         {{vfgIntTextv, true}, {vfgGrafDrck, false}, {vfgTransfer, true}, {vfgZIntTv, true}}},
        {"word processor, second run",
         [](TVerfuegbarEingaben &, Werke &, TVerfuegbarTabelle &t) { t[vfgTx4Ole] = true; },
         {{vfgIntTextv, true}, {vfgGrafDrck, true}, {vfgDSpeichU, true}},
         2},
        {"notes and topics decide vfgNotizDa",
         [](TVerfuegbarEingaben &e, Werke &, TVerfuegbarTabelle &) {
             // The command vfgNotizen itself stays available. Only vfgNotizDa, which tells whether
             // there is something to show, goes off.
             e.NotizenOderThemenDa = false;
         },
         {{vfgNotizen, true}, {vfgNotizDa, false}, {vfgSymHerv, true}}},
        {"a note makes vfgNotizDa",
         [](TVerfuegbarEingaben &e, Werke &, TVerfuegbarTabelle &) {
             e.NotizenOderThemenDa = true;
         },
         {{vfgNotizDa, true}}},
        {"external word processor and side panel",
         [](TVerfuegbarEingaben &e, Werke &w, TVerfuegbarTabelle &) {
             // Sets the inputs that come from outside the works, together with two work flags.
             // Greek input is flagged and Hebrew is not, so the pairs vfgFontGrie and vfgFontHebr,
             // vfg1SEBibA and vfg1SEBibH must differ.
             e.TextvName = QStringLiteral("soffice");
             e.WlNebenfText = true;
             e.DockPanelTextVisible = true;
             e.TextausgabenCount = 3;
             // One Bible leaves nothing to move on to, so vfgNextBib is false. With the default of
             // two it is true, as the case with the edition entries shows.
             e.AnzBibeln = 1;
             w.flags = {tisEingabeGriechisch, tisVerweissuche};
         },
         {{vfgStartExt, true},
          {vfgZNfText, true},
          {vfgAktNfTxt, true},
          {vfgMnHTxG0, true},
          {vfgNextBib, false},
          {vfgFontGrie, true},
          {vfgFontHebr, false},
          {vfgFontLat, true},
          {vfg1SEBibV, true},
          {vfg1SEBibA, true},
          {vfg1SEBibH, false},
          {vfgRhnfolge, true}}},
        {"fixed values",
         [](TVerfuegbarEingaben &, Werke &, TVerfuegbarTabelle &t) {
             // These entries start as true and are expected false, which shows that the
             // computation overwrites them and does not merely leave them alone.
             t[vfgNie] = true;
             t[vfgMehrLang] = true;
             t[vfgZListe] = true;
         },
         {{vfgNie, false},
          {vfgImmer, true},
          {vfgMehrLang, false},
          {vfgZListe, false},
          {vfgPastiro, false},
          {VfgListFeld, true},
          {vfgBericht, true},
          {vfgKfgAssi, true},
          {vfgThemes, true}}},
    };
    for (const Fall &f : faelle) {
        // Adds the case's name to a failure message, since the checks below are the same lines for
        // all cases.
        SCOPED_TRACE(f.name);
        auto w = std::make_shared<Werke>();
        TVerfuegbarEingaben e = eingaben(w);
        // Set before aufbau runs, so a case can still choose its own value.
        e.NotizenOderThemenDa = false;
        TVerfuegbarTabelle t = startTabelle();
        f.aufbau(e, *w, t);
        // Each run gets the table the previous one left. For the map, run one writes vfgKarte
        // after vfgMnDatei has read it as false, and run two reads true and opens vfgMnDatei.
        for (int i = 0; i < f.laeufe; ++i)
            VerfuegbarBerechnen(e, t);
        for (const auto &[v, wert] : f.erwartet)
            EXPECT_EQ(t[v], wert) << VerfuegbarName(v).toStdString();
    }
}

TEST(AvailabilityComputation, TierFromSettingsLanguageAndFile)
{
    auto w = std::make_shared<Werke>();
    TVerfuegbarTabelle t = startTabelle();
    TVerfuegbarEingaben e = eingaben(w, false);
    // Without the extended functions the tier is basic. With them it is full, unless the language
    // is not German or the settings file cannot be written; either of these alone lowers it to
    // restricted.
    EXPECT_EQ(Funktionsstufe(e, t), fsBasis);
    e.Erweitert = true;
    EXPECT_EQ(Funktionsstufe(e, t), fsVoll);
    e.Deutsch = false;
    EXPECT_EQ(Funktionsstufe(e, t), fsEingeschraenkt);
    // Back to German first, so that the next result can only come from the settings file.
    e.Deutsch = true;
    // The tier is read from this entry of the table and not from the input IniWriteDisabled. That
    // is why a read-only settings file lowers the tier only from the second computation on.
    t[vfgIniWrite] = false;
    EXPECT_EQ(Funktionsstufe(e, t), fsEingeschraenkt);
}

// --- Publisher entries -------------------------------------------------------------------

TEST(AvailabilityPublishers, Letters)
{
    // The nine publisher entries. Each row is checked against all of them, so an entry switched on
    // by mistake fails as well as one that is missing.
    const std::vector<TVerfuegbar> alle = {vfgVlgKpv,  vfgVlgRB,    vfgVlgRuza,
                                           vfgVlgKbw,  vfgVlgRovav, vfgVlgGruen,
                                           vfgVlgBaer, vfgVlgMolz,  vfgVlgVindal};
    // One row: the publisher bytes of the loaded works, and the entries they must switch on.
    // Whatever is not in the set must be off.
    struct Zeile {
        std::vector<uint8_t> urheber;
        std::set<TVerfuegbar> an;
    };
    // Without works nothing is on, and several letters add up: U and Z give two entries. A letter
    // that stands for no publisher, such as x, adds nothing. W alone gives one entry, so in the
    // row with W and D it is D that opens all nine.
    const std::vector<Zeile> zeilen = {
        {{}, {}},
        {{'W'}, {vfgVlgRuza}},
        {{'U', 'Z'}, {vfgVlgRovav, vfgVlgMolz}},
        {{220}, {vfgVlgGruen}},
        {{196, 'x'}, {vfgVlgBaer}},
        {{'G'}, {alle.begin(), alle.end()}}, // "G" counts as "R", and that opens all
        {{'W', 'D'}, {alle.begin(), alle.end()}},
        {{'K'}, {alle.begin(), alle.end()}},
    };
    for (const Zeile &z : zeilen) {
        TVerfuegbarTabelle t{};
        t[vfgVlgBaer] = true; // a value of the previous works goes
        SetzeVfgnVerlage(z.urheber, t);
        for (TVerfuegbar v : alle)
            EXPECT_EQ(t[v], z.an.count(v) > 0)
                << VerfuegbarName(v).toStdString() << " with " << z.urheber.size();
    }
}

// --- Over fixture works -----------------------------------------------------------------

std::vector<FixtureVerse> verse(uint8_t buch)
{
    // Three short verses with the texts "Vers 1" to "Vers 3" in the given book, which is enough
    // content for a work to be built and loaded.
    std::vector<FixtureVerse> v;
    for (int vers = 1; vers <= 3; ++vers)
        v.push_back({buch, 1, uint8_t(vers), QStringLiteral("Vers %1").arg(vers)});
    return v;
}

class AvailabilityWorks : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The last error is global, so one left by an earlier test would otherwise be found by the
        // checks of HoleFehler here.
        LoescheFehler();
        ASSERT_TRUE(dir.isValid());
        // The reference work lies in the program folder, while the works to be loaded each have
        // their own folder, named after the component, below the data folder.
        pfade[size_t(exExe)] = dir.path() + "/Programm";
        pfade[size_t(exData)] = dir.path() + "/KompData";
        baue(pfade[size_t(exExe)], QStringLiteral("referenz"), 50);
        for (const char *k : {"Bibel57", "Einheit"})
            baue(pfade[size_t(exData)] + "/" + k, QString::fromLatin1(k), 50);
        for (const char *k : {"Kelvo_0802", "Gottesdienst", "HebWorte", "GrWorte"})
            baue(pfade[size_t(exData)] + "/" + k, QString::fromLatin1(k), 1);
        // Each slot gets an object of its own, because the array starts with empty pointers and is
        // handed to the loader as a whole.
        for (auto &o : orders)
            o = std::make_shared<TReihenfolge>();
        RegistriereBibelKlassen();
        for (const char *n :
             {"Bibel57", "Einheit", "Kelvo_0802", "Gottesdienst", "HebWorte", "GrWorte"})
            RegistriereBibelKlasseFuer(QString::fromLatin1(n));
    }
    void TearDown() override
    {
        // The handler goes before the folder its works were loaded from: dir is a member and
        // removes the files only when the fixture object is destroyed, after TearDown.
        DoneBibHandler();
        LoescheFehler();
        VerfuegbarZuruecksetzen();
    }
    void baue(const QString &ordner, const QString &kompname, uint8_t buch)
    {
        QDir().mkpath(ordner);
        FixtureWork w;
        QString fehler;
        // A failed assertion leaves only this helper, which therefore returns nothing. SetUp
        // itself runs on after it.
        ASSERT_TRUE(buildFixtureWork(ordner, kompname, QStringLiteral("Testausgabe"), verse(buch),
                                     w, &fehler))
            << fehler.toStdString();
    }
    TBibHandler *laden(const QStringList &komponenten)
    {
        // Loads the works into the global handler and returns it. Errors raised while loading are
        // dropped, so that later checks of HoleFehler see only what the test itself caused.
        TBibHandler *h = WerkeLaden(komponenten, pfade, &orders, false);
        LoescheFehler();
        return h;
    }
    // The settings of a full installation; the works come from the handler.
    void berechnen()
    {
        // Collects the real inputs and then overrides language, extended functions and write
        // access, so the result does not depend on the settings or the language of the machine
        // running the test.
        TVerfuegbarEingaben e = VerfuegbarEingabenSammeln(0, false);
        e.Erweitert = true;
        e.Deutsch = true;
        e.IniWriteDisabled = false;
        // The computation takes its tier from the value already in the table. Left at false, this
        // entry would give the restricted tier, and full functions such as the map would stay off.
        GlobalVerfuegbar[vfgIniWrite] = true;
        VerfuegbarBerechnen(e, GlobalVerfuegbar);
    }
    QTemporaryDir dir;
    TBibPfade pfade;
    TReihenfolgen orders;
};

TEST_F(AvailabilityWorks, FlagsFollowTheLoadedWorks)
{
    // One work for each group of entries checked below: two Bibles, the map, a service book and
    // the two word lists.
    TBibHandler *h = laden({QStringLiteral("Bibel57=%"), QStringLiteral("Einheit=%"),
                            QStringLiteral("Kelvo_0802=%"), QStringLiteral("Gottesdienst=%"),
                            QStringLiteral("HebWorte=%"), QStringLiteral("GrWorte=%")});
    ASSERT_EQ(h, GlobalBibHandler);
    ASSERT_EQ(h->AnzBib(), 6);
    // The two arguments come back as TextausgabenCount and DockPanelTextVisible. The other inputs
    // are read from the global handler.
    const TVerfuegbarEingaben e = VerfuegbarEingabenSammeln(2, true);
    EXPECT_TRUE(e.HandlerDa);
    EXPECT_TRUE(e.Werk(346));
    EXPECT_TRUE(e.WerkExakt(57));
    EXPECT_FALSE(e.Werk(310));
    EXPECT_TRUE(e.AnyTis(tisHatGrafik));
    EXPECT_TRUE(e.AnyTis(tis2Apokryphen));
    EXPECT_EQ(e.TextausgabenCount, 2);
    EXPECT_TRUE(e.DockPanelTextVisible);

    berechnen();
    // A reference and not a copy, so the same name shows the new values after each further call of
    // berechnen.
    const TVerfuegbarTabelle &t = GlobalVerfuegbar;
    EXPECT_TRUE(t[vfgAnyBib]);
    EXPECT_TRUE(t[vfgKarte]);   // work 346
    EXPECT_TRUE(t[vfgGrWList]); // works 348 and 349
    EXPECT_TRUE(t[vfgGrafik]);  // the map work has pictures
    EXPECT_TRUE(t[vfgNfGrafik]);
    EXPECT_TRUE(t[vfgAnsicht]);
    EXPECT_TRUE(t[vfgTxZIv]); // work 136
    EXPECT_TRUE(t[vfgTxLiturg]);
    EXPECT_FALSE(t[vfgTxRuR]); // work 310 is not there
    EXPECT_FALSE(t[vfgLied]);
    EXPECT_FALSE(t[vfgTermin]); // no word processor

    // A text display's symbol set comes from its work; a slot beyond the
    // loaded works reads as a Bible with error 15.
    TStelle st = kStelleUndefiniert;
    st.U = 1;
    EXPECT_EQ(SymbolsatzVonWerk(st), 1);
    EXPECT_EQ(HoleFehler(), 0);
    // Six works are loaded, so slot 9 has none behind it. The symbol set falls back to 1, the same
    // as for a Bible, and the only trace of the fallback is the error.
    st.U = 9;
    EXPECT_EQ(SymbolsatzVonWerk(st), 1);
    EXPECT_EQ(HoleFehler(), feKeinWerk);
    LoescheFehler();

    // Reloaded without the map and the word lists.
    laden({QStringLiteral("Bibel57=%"), QStringLiteral("Einheit=%")});
    // Computing over the used table must switch entries off again. The values from the six works
    // are still in it at this point.
    berechnen();
    EXPECT_TRUE(t[vfgAnyBib]);
    EXPECT_FALSE(t[vfgKarte]);
    EXPECT_FALSE(t[vfgGrWList]);
    EXPECT_FALSE(t[vfgGrafik]);
    EXPECT_FALSE(t[vfgTxZIv]);
    EXPECT_FALSE(t[vfgTxLiturg]);

    // Without a handler only what needs no work stays.
    DoneBibHandler();
    // Run on the table of the two Bibles, so vfgAnyBib has to go from true to false when the
    // handler is gone.
    berechnen();
    EXPECT_FALSE(t[vfgAnyBib]);
    EXPECT_FALSE(t[vfgSync]);
    EXPECT_TRUE(t[vfgGrund]);
}

TEST_F(AvailabilityWorks, PublisherEntriesFromTheDescriptors)
{
    const int nr = GlobalDescHandler->SucheDescNrAnhandBibNr(57);
    GlobalDescHandler->BibDescInData(nr);
    TBibDesc *d = GlobalDescHandler->HoleBibDesc(nr);
    ASSERT_EQ(d->BibNr, 57);
    // The descriptor belongs to the global descriptor handler and is shared with other tests, so
    // its publisher byte is kept here and put back below.
    const uint8_t vorher = d->Urheber;
    d->Urheber = 'W';
    laden({QStringLiteral("Bibel57=%")});
    // This form without arguments takes the publisher bytes from the loaded works. W must open
    // vfgVlgRuza alone, as in the table of letters.
    SetzeVfgnVerlage();
    EXPECT_TRUE(GlobalVerfuegbar[vfgVlgRuza]);
    EXPECT_FALSE(GlobalVerfuegbar[vfgVlgKpv]);
    EXPECT_FALSE(GlobalVerfuegbar[vfgVlgVindal]);
    // The byte is changed without loading again, and the next call already sees it, so the
    // descriptors are read on each call. G opens all entries, among them two that were just false.
    d->Urheber = 'G';
    SetzeVfgnVerlage();
    EXPECT_TRUE(GlobalVerfuegbar[vfgVlgRB]);
    EXPECT_TRUE(GlobalVerfuegbar[vfgVlgMolz]);
    EXPECT_TRUE(GlobalVerfuegbar[vfgVlgVindal]);
    d->Urheber = vorher;
    DoneBibHandler();
    // With no works loaded there are no publisher bytes, and the entries that G had opened must
    // close.
    SetzeVfgnVerlage();
    EXPECT_FALSE(GlobalVerfuegbar[vfgVlgRB]);
}

// --- The command refresh as the active container changes --------------------------------

class FakeWidget : public TFrameWidgetBase {
public:
    // A stand-alone display widget that reports a fixed container and widget type and counts how
    // often it gains and loses the focus.
    FakeWidget(QWidget *parent, TActiveContainerTyp act, TWidgetType typ)
        : TFrameWidgetBase(parent), FAct(act), FTyp(typ)
    {}
    TActiveContainerTyp WgActiveContainerTyp() const override { return FAct; }
    TWidgetType WgTyp() const override { return FTyp; }
    TStelle WgAktStelle() const override
    {
        TStelle s = kStelleUndefiniert;
        // Slot 1 is a valid position, but this fixture loads no works, so asking for its symbol
        // set takes the path for a missing work.
        s.U = 1;
        return s;
    }
    void WgFocusErhalten() override
    {
        // The base method runs first, so the widget behaves like a real one and the counter merely
        // observes it.
        TFrameWidgetBase::WgFocusErhalten();
        ++erhalten;
    }
    void WgFocusVerlust() override
    {
        TFrameWidgetBase::WgFocusVerlust();
        ++verloren;
    }
    int erhalten = 0, verloren = 0;

private:
    TActiveContainerTyp FAct;
    TWidgetType FTyp;
};

class FakeHost : public ISymbolHost {
public:
    // The host hands out its plain fields, so a test sets the surroundings by assignment and reads
    // the result from mfd. Refresh calls are recorded and not acted on.
    TMainFormData &MFD() override { return mfd; }
    QWidget *MainForm() override { return main; }
    // Counted as a pair: after every refresh, even one that stops early, begin and end must be
    // equal, or the bar would stay locked.
    void BarBeginUpdate() override { ++begin; }
    void BarEndUpdate() override { ++end; }
    bool BibHandlerDa() const override { return handlerDa; }
    QWidget *ScreenActiveControl() const override { return aktiv; }
    bool MdiChildDa() const override { return child; }
    QWidget *Eingabeframe() const override { return eingabe; }
    void HandleContexts(const TActControlInfo &OldInfo, const TActControlInfo &NewInfo) override
    {
        // Keeps copies of the old and new state, so a test can see how often the container changed
        // and between which two.
        kontexte.push_back({OldInfo, NewInfo});
    }
    TMainFormData mfd;
    QWidget *main = nullptr;
    QWidget *aktiv = nullptr;
    QWidget *eingabe = nullptr;
    // Claims a handler although no works are loaded. The refresh needs the answer yes to run at
    // all.
    bool handlerDa = true;
    bool child = false;
    int begin = 0, end = 0;
    std::vector<std::pair<TActControlInfo, TActControlInfo>> kontexte;
};

class CommandRefresh : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApplication();
        // The captions come from the real German text file, because the tests compare the
        // navigation commands with its wording.
        QFile f(QStringLiteral(VESK_TEST_DATA "/../../core/data/Lang_Deu.txt"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        lang = std::make_unique<TLang>();
        GlobalLangStrings->SetText(ansiToUnicode(f.readAll()));
        InstalliereSprachTextHook();
        LoescheFehler();
        VerfuegbarZuruecksetzen();
        // No computation runs in this fixture, so the entries on which the tested commands depend
        // are switched on by hand.
        GlobalVerfuegbar[vfgIntTextv] = true;
        GlobalVerfuegbar[vfgLied] = true;
        GlobalVerfuegbar[vfgAnyBib] = true;
        GlobalVerfuegbar[vfgInhKat] = true;

        dm = std::make_unique<TDM>();
        main = std::make_unique<QWidget>();
        main->setObjectName(QStringLiteral("VollMainForm"));
        aclMain = new TActionList(main.get(), QStringLiteral("aclMain"));
        for (const char *n : kNamen) {
            auto *a = new TVeskAction(aclMain, QString::fromLatin1(n));
            // Each main window command is tied to the command of the same name in the data module.
            // This common parent is how a widget's own command and the main window's are matched
            // later.
            a->SetXParentAction(dm->Action(QString::fromLatin1(n)));
            a->setCheckable(true);
        }
        AktionenSetzenAcDmMainFmAction(aclMain);
        mainHandler = new TActionhandler(main.get());
        mainHandler->AddList(aclMain);
        host.main = main.get();
        host.mfd.ActionhandlerMain = mainHandler;
        // While this is false the refresh stops early, so the tests start in the state of a
        // program that is fully up.
        host.mfd.Running = true;

        // Two text displays, so that a change between containers of the same type can be told from
        // no change. All widgets are children of the main window and are deleted with it.
        text1 = new FakeWidget(main.get(), actTextanz, wtTextanz);
        text2 = new FakeWidget(main.get(), actTextanz, wtTextanz);
        lied = new FakeWidget(main.get(), actLied, wtLied);
        textv = new FakeWidget(main.get(), actTextver, wtTextver);
        eingabe = new FakeWidget(main.get(), actEingabe, wtEingabe);
        host.eingabe = eingabe;
        // The song widget's own pause command, with its handler.
        liedHandler = new TActionhandler(lied);
        auto *liste = new TActionList(lied, QStringLiteral("ActionListLied"));
        liedPause = new TVeskAction(liste, QStringLiteral("AcBLPause"));
        // The same parent as the main window's pause command. Name and handler belong to the song
        // widget, and the link between the two runs through this parent.
        liedPause->SetXParentAction(dm->Action(QStringLiteral("AcBLPause")));
        liedPause->setCheckable(true);
        liedPause->OnExecute = [this](TVeskAction *) { ++pauseAusgefuehrt; };
        liedHandler->AddList(liste);
        lied->SetWgActionhandler(liedHandler);
    }
    void TearDown() override
    {
        // The main window goes first, because its commands and those of the widgets refer to the
        // data module's commands as their parents.
        main.reset();
        dm.reset();
        lang.reset();
        resetEngineHooks();
        VerfuegbarZuruecksetzen();
        LoescheFehler();
    }
    // Finds the main window's command, not the data module's one of the same name. The visible and
    // enabled states checked below are those of the main window.
    TVeskAction *a(const char *name) { return aclMain->Find(QString::fromLatin1(name)); }
    // Stands for a focus change: the control is reported as active and one normal refresh runs,
    // without dialogs. No real keyboard focus is needed, so the tests do not depend on a window
    // system.
    void fokus(QWidget *w)
    {
        host.aktiv = w;
        UpdateSymbole(host, false);
    }

    static constexpr const char *kNamen[] = {"AcVZFett",
                                             "AcFUeberlappend",
                                             "AcBParallelanzeige",
                                             "AcBLPause",
                                             "AcWN1",
                                             "AcWV3",
                                             "AcWAT",
                                             "AcWN2",
                                             "AcWN3",
                                             "AcWNT",
                                             "AcWVT",
                                             "AcWV1",
                                             "AcWV2",
                                             "AcZTextgruppeNeu",
                                             "AcFAlleSchliessen"};
    std::unique_ptr<TLang> lang;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<QWidget> main;
    TActionList *aclMain = nullptr;
    TActionhandler *mainHandler = nullptr;
    TActionhandler *liedHandler = nullptr;
    TVeskAction *liedPause = nullptr;
    FakeWidget *text1 = nullptr, *text2 = nullptr, *lied = nullptr, *textv = nullptr,
               *eingabe = nullptr;
    int pauseAusgefuehrt = 0;
    FakeHost host;
};

TEST_F(CommandRefresh, NothingBeforeTheHandlerOrWhileNotRunning)
{
    GlobalSymboleNeu = true;
    host.handlerDa = false;
    fokus(text1);
    // The request for new symbols survives a refresh without a handler and is still pending for
    // the next one. While not running it is dropped instead, but neither the container nor the
    // contexts change.
    EXPECT_TRUE(GlobalSymboleNeu);
    EXPECT_EQ(host.begin, 1);
    EXPECT_EQ(host.end, 1);
    host.handlerDa = true;
    host.mfd.Running = false;
    fokus(text1);
    EXPECT_FALSE(GlobalSymboleNeu);
    EXPECT_EQ(host.end, 2);
    EXPECT_TRUE(host.kontexte.empty());
    EXPECT_EQ(host.mfd.Last.Act, actNone);
    // The unconditional refresh runs as if running and leaves the state.
    UnbedingtUpdateSymbole(host, false);
    // Running is false again after the call, so it was raised only for its duration. The active
    // control is still text1, which is why the container is now a text display.
    EXPECT_FALSE(host.mfd.Running);
    EXPECT_EQ(host.mfd.Last.Act, actTextanz);
    EXPECT_EQ(host.begin, host.end);
}

TEST_F(CommandRefresh, CommandsFollowTheContainer)
{
    fokus(textv);
    EXPECT_EQ(host.mfd.Last.Act, actTextver);
    EXPECT_TRUE(a("AcVZFett")->isVisible());
    EXPECT_TRUE(a("AcVZFett")->isEnabled());
    // Enabled depends on more than the container: the window commands also need an open child
    // window, which the next step provides.
    EXPECT_FALSE(a("AcFUeberlappend")->isEnabled()); // no MDI child
    EXPECT_FALSE(a("AcBParallelanzeige")->isVisible());

    host.child = true;
    // From word processor to text display: bold goes and the parallel view comes. The entries for
    // the active container in the global table follow in the same refresh.
    fokus(text1);
    EXPECT_EQ(host.mfd.Last.Act, actTextanz);
    EXPECT_EQ(host.mfd.Last.ActiveContainer, text1);
    EXPECT_FALSE(a("AcVZFett")->isVisible());
    EXPECT_FALSE(a("AcVZFett")->isEnabled());
    EXPECT_TRUE(a("AcVZFett")->VisibleTool); // the ribbon keeps the button
    EXPECT_TRUE(a("AcFUeberlappend")->isEnabled());
    EXPECT_TRUE(a("AcFAlleSchliessen")->isEnabled());
    EXPECT_TRUE(a("AcBParallelanzeige")->isVisible());
    EXPECT_TRUE(a("AcBParallelanzeige")->isEnabled());
    EXPECT_FALSE(a("AcZTextgruppeNeu")->isEnabled());
    EXPECT_TRUE(GlobalVerfuegbar[vfgAktBib]);
    EXPECT_TRUE(GlobalVerfuegbar[vfgAktLat]);
    EXPECT_FALSE(GlobalVerfuegbar[vfgAktEing]);
    EXPECT_FALSE(GlobalVerfuegbar[vfgAktSpeiU]);
    // Each side is told once: the new widget that it has the focus, the old one that it has lost
    // it.
    EXPECT_EQ(text1->erhalten, 1);
    EXPECT_EQ(textv->verloren, 1);
}

TEST_F(CommandRefresh, CheckedStateComesFromTheActiveWidget)
{
    // The state is set on the widget's own command before it becomes active. The main window's
    // command must take it over, since it was never checked itself.
    liedPause->setEnabled(true);
    liedPause->setChecked(true);
    fokus(lied);
    EXPECT_TRUE(a("AcBLPause")->isVisible());
    EXPECT_TRUE(a("AcBLPause")->isChecked());
    EXPECT_TRUE(a("AcBLPause")->isEnabled());
    // The refresh also links the widget's command to the main window's command with the same
    // parent.
    EXPECT_EQ(liedPause->XMainFmAction(), a("AcBLPause"));
    // The standard execute method runs the widget's command of the same parent.
    StandardAktion(host, a("AcBLPause"));
    EXPECT_EQ(pauseAusgefuehrt, 1);
    // The song widget has no bold command, so no match is found and the counter stays at 1.
    StandardAktion(host, a("AcVZFett"));
    EXPECT_EQ(pauseAusgefuehrt, 1);

    fokus(text1);
    EXPECT_FALSE(a("AcBLPause")->isVisible());
    EXPECT_FALSE(a("AcBLPause")->isEnabled()); // by-child commands go off elsewhere
    // The active widget is now a text display without an action handler. The call must end quietly
    // and not reach the song widget, which still exists.
    StandardAktion(host, a("AcBLPause"));
    EXPECT_EQ(pauseAusgefuehrt, 1);
}

TEST_F(CommandRefresh, NavigationCaptionsFollowTheSymbolSet)
{
    fokus(text1); // no work behind it: the Bible set
    EXPECT_EQ(host.mfd.Symbolsatz, 1);
    EXPECT_EQ(HoleFehler(), 0); // the error of the missing work is cleared
    EXPECT_EQ(a("AcWN1")->text(), QStringLiteral("Vers vor"));
    EXPECT_EQ(a("AcWV3")->text(), QStringLiteral("Buch zurück"));
    EXPECT_EQ(a("AcWV3")->XParentAction()->text(), QStringLiteral("Buch zurück"));
    // The song widget is no text display, so the slot it reports is not used and set 4 applies.
    // The same commands now speak of paragraphs and blocks instead of verses and books.
    fokus(lied); // no text display: blocks
    EXPECT_EQ(host.mfd.Symbolsatz, 4);
    EXPECT_EQ(a("AcWN1")->text(), QStringLiteral("Nächsten Absatz"));
    EXPECT_EQ(a("AcWN3")->text(), QStringLiteral("Sprung zum nächsten Block"));
    EXPECT_EQ(a("AcWV3")->text(), QStringLiteral("Vorheriger Block"));
    // Both checked numbers fit 1001000 plus ten times the first argument plus the second: 2 and 5
    // give 1001025, 3 and 0 give 1001030. The last check adds 100 to the latter and gets 1001130.
    EXPECT_EQ(NavigationsTextNummer(2, 5), 1001025);
    // The icons follow the command table's.
    for (const TNavigationsAktion &n : NavigationsAktionen())
        EXPECT_EQ(NavigationsIconName(n.Nummer, 4, 1, 0),
                  QString::fromUtf8(FindeCommand(n.Name)->Icon))
            << n.Name;
    // A number without a navigation command gives an empty icon name.
    EXPECT_EQ(NavigationsIconName(11, 1, 1, 0), QString());
    EXPECT_EQ(NavigationsTextNummer(3, 0) + 100, 1001130);
}

TEST_F(CommandRefresh, UnchangedContainerCostsNothing)
{
    fokus(text1);
    // Counted after the first focus, so the checks below measure only what the repeated refresh
    // adds.
    const size_t n = host.kontexte.size();
    fokus(text1);
    EXPECT_EQ(host.kontexte.size(), n);
    EXPECT_EQ(text1->erhalten, 1);
    // An inner control of the same widget is the same container.
    auto *innen = new QLineEdit(text1);
    // The line edit is no container itself. The search goes up to text1, which is already active,
    // so nothing is recorded.
    fokus(innen);
    EXPECT_EQ(host.kontexte.size(), n);
    fokus(text2);
    // Both displays have the type actTextanz, so the change is noticed by the widget and not by
    // the type alone.
    EXPECT_EQ(host.kontexte.size(), n + 1);
    EXPECT_EQ(host.kontexte.back().first.ActiveContainer, text1);
    EXPECT_EQ(host.kontexte.back().second.ActiveContainer, text2);
    EXPECT_EQ(text1->verloren, 1);
    // The unconditional refresh does it again.
    UnbedingtUpdateSymbole(host, false);
    EXPECT_EQ(host.kontexte.size(), n + 2);
    // The remembered state is replaced by actUndefined, which differs from any real container.
    // That is what makes the refresh run although text2 is still active.
    EXPECT_EQ(host.kontexte.back().first.Act, actUndefined);
    EXPECT_EQ(host.begin, host.end);
}

TEST_F(CommandRefresh, DialogsRibbonAndHelpKeepTheCommands)
{
    fokus(text1);
    // A copy, because Last itself is what an unwanted refresh would change.
    const TActControlInfo vorher = host.mfd.Last;
    QDialog dlg(main.get());
    auto *knopf = new QLineEdit(&dlg);
    // Controls in a dialog, the ribbon, the help and the tool windows must not take over, or the
    // commands for the text behind them would go off as soon as the user reached for them.
    fokus(knopf);
    EXPECT_EQ(host.mfd.Last, vorher);
    platform::Ribbon ribbon(main.get());
    fokus(&ribbon);
    EXPECT_EQ(host.mfd.Last, vorher);
    QWidget hilfe(main.get());
    // The help frame is recognised by this property, the note toolbar below by its object name.
    // Both ways of identifying a control have to work.
    hilfe.setProperty("vclKlasse", QByteArray("TFrameOnlineHilfe"));
    fokus(&hilfe);
    EXPECT_EQ(host.mfd.Last, vorher);
    QWidget noten(main.get());
    noten.setObjectName(QStringLiteral("tlbrLiedNoten"));
    fokus(&noten);
    EXPECT_EQ(host.mfd.Last, vorher);
    // With MitDialog the main window's commands are shown instead.
    host.aktiv = knopf;
    // The same line edit as before, so only the second argument makes the difference. The
    // container is then the main window itself and not the dialog.
    UpdateSymbole(host, true);
    EXPECT_EQ(host.mfd.Last.Act, actMain);
    EXPECT_EQ(host.mfd.Last.ActiveContainer, main.get());
}

TEST_F(CommandRefresh, InputLineStandsForTheInputFrame)
{
    auto *zeile = new QLineEdit(main.get());
    // The line is a child of the main window and not of the input frame, so its class property is
    // the only sign of what it belongs to.
    zeile->setProperty("vclKlasse", QByteArray("TcxMRUEdit"));
    TActiveContainerTyp act;
    QWidget *ctl;
    GetActiveContainerPrim(host, act, ctl, zeile);
    EXPECT_EQ(act, actEingabe);
    fokus(zeile);
    EXPECT_EQ(host.mfd.Last.Act, actEingabe);
    // The classification names only the type. The refresh then takes the widget from Eingabeframe
    // of the host, so the frame is recorded as active and not the line.
    EXPECT_EQ(host.mfd.Last.ActiveContainer, eingabe);
    EXPECT_TRUE(GlobalVerfuegbar[vfgAktEing]);
    EXPECT_FALSE(GlobalVerfuegbar[vfgAktBib]);
    EXPECT_FALSE(a("AcBParallelanzeige")->isEnabled());
}

TEST_F(CommandRefresh, ClassificationOfControls)
{
    struct Zeile {
        // A null name or class is not set on the widget, so each row tests a single mark. The last
        // row has a name nobody knows and falls back to the main window it lies in.
        const char *name;
        const char *klasse;
        TActiveContainerTyp erwartet;
    };
    const std::vector<Zeile> zeilen = {
        {"tlbrLiedAkkorde", nullptr, actDivWerkzeug},
        {"EditorParentForm", nullptr, actDivWerkzeug},
        {"tlbrTextverarb", nullptr, actTxtFormat},
        {nullptr, "TSplashForm", actSplash},
        {nullptr, "TdxBarSkinnedCustomizationForm", actDialog},
        {nullptr, "TdxRibbonTabGroupsPopupWindow", actRibbon},
        {nullptr, "TcxCustomComboBoxInnerEdit", actEingabe},
        {"irgendwas", nullptr, actMain},
    };
    for (const Zeile &z : zeilen) {
        QWidget w(main.get());
        if (z.name)
            w.setObjectName(QString::fromLatin1(z.name));
        if (z.klasse)
            w.setProperty("vclKlasse", QByteArray(z.klasse));
        TActiveContainerTyp act;
        QWidget *ctl;
        GetActiveContainerPrim(host, act, ctl, &w);
        EXPECT_EQ(act, z.erwartet) << (z.name ? z.name : z.klasse);
    }
    // The inner edit of a combo box on a panel belongs to a dialog.
    QWidget panel(main.get());
    panel.setProperty("vclKlasse", QByteArray("TPanel"));
    // Two levels below the panel: the same class directly in the main window was the input line,
    // and here the panel makes it part of a dialog. The parents are declared first, so the
    // children are destroyed before them and are not deleted twice.
    QWidget combo(&panel);
    QWidget innen(&combo);
    innen.setProperty("vclKlasse", QByteArray("TcxCustomComboBoxInnerEdit"));
    TActiveContainerTyp act;
    QWidget *ctl;
    GetActiveContainerPrim(host, act, ctl, &innen);
    EXPECT_EQ(act, actDialog);
    // A control outside the main window belongs to nothing.
    QWidget frei;
    // The widget has no parent, so the search upwards never meets the main window. A null control
    // gives the same answer.
    GetActiveContainerPrim(host, act, ctl, &frei);
    EXPECT_EQ(act, actNone);
    GetActiveContainerPrim(host, act, ctl, nullptr);
    EXPECT_EQ(act, actNone);
}

TEST_F(CommandRefresh, AWidgetGoneSinceTheLastRefreshIsNotTouched)
{
    fokus(lied);
    // Last still points to the song widget when it is deleted. The next refresh has to notice this
    // before it tells the old container about the lost focus.
    delete lied;
    lied = nullptr;
    fokus(text1);
    EXPECT_EQ(host.mfd.Last.ActiveContainer, text1);
    // The old state is passed on as actDestroyed, so whoever handles the contexts can tell that
    // the widget behind it is gone.
    EXPECT_EQ(host.kontexte.back().first.Act, actDestroyed);
    StandardAktion(host, a("AcBLPause"));
    // The pause command was deleted together with the widget, so the main window's command finds
    // nothing to run.
    EXPECT_EQ(pauseAusgefuehrt, 0);
}

TEST_F(CommandRefresh, TemplateCaptions)
{
    // Numbers 1 to 9 get an access key before the digit. From 10 on there is none, since a single
    // key cannot stand for two digits. An empty name reads as unassigned in caption and hint
    // alike.
    EXPECT_EQ(VorlagenActionCaption(1, QStringLiteral("Stelle")), QStringLiteral("&1. Stelle"));
    EXPECT_EQ(VorlagenActionCaption(9, QString()), QStringLiteral("&9. <unbelegt>"));
    EXPECT_EQ(VorlagenActionCaption(10, QStringLiteral("Liste")), QStringLiteral("10. Liste"));
    EXPECT_EQ(VorlagenActionHint(3, QStringLiteral("Kompakt")),
              QStringLiteral("Darstellungsformat: 3. Kompakt"));
    EXPECT_EQ(VorlagenActionHint(18, QString()),
              QStringLiteral("Darstellungsformat: 18. <unbelegt>"));
    // Without a configuration every template is unassigned, in both handlers.
    SetzeCaptionVonVorlagenActions({dm->Actionhandler, nullptr});
    // The list of handlers above contains a null entry, which must be passed over. The command
    // names carry two digits, while the caption shows the plain number.
    EXPECT_EQ(dm->Action(QStringLiteral("AcAVorlage01"))->text(), QStringLiteral("&1. <unbelegt>"));
    EXPECT_EQ(dm->Action(QStringLiteral("AcAVorlage12"))->toolTip(),
              QStringLiteral("Darstellungsformat: 12. <unbelegt>"));
}

TEST_F(CommandRefresh, SettingsBehindTheCommands)
{
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    // The settings object is global and TearDown does not reset it, so the test releases it itself
    // at the end.
    GlobalKfgObjekt = std::make_unique<TKnfData>(d.path());
    // A named desktop can be closed as a whole even without a window.
    GlobalKfgObjekt->SetString(ksDskName, QStringLiteral("arbeit.f01"));
    GlobalVerfuegbar[vfgDskSaveL] = true;
    host.child = false;
    fokus(text1);
    EXPECT_FALSE(GlobalVerfuegbar[vfgChild]);
    // Closing all windows needs either an open child or a named desktop with vfgDskSaveL on.
    // Arranging windows has no such second way and stays off.
    EXPECT_TRUE(GlobalVerfuegbar[vfgWinAllCl]);
    EXPECT_TRUE(a("AcFAlleSchliessen")->isEnabled());
    EXPECT_FALSE(a("AcFUeberlappend")->isEnabled());
    GlobalVerfuegbar[vfgDskSaveL] = false;
    // The active control has not changed, so a normal refresh would do nothing. The unconditional
    // one is needed to take in the new table value.
    UnbedingtUpdateSymbole(host, false);
    EXPECT_FALSE(GlobalVerfuegbar[vfgWinAllCl]);

    // Only template 3 gets a name, and number 4 must stay unassigned, so a caption shifted by one
    // place would be noticed.
    GlobalKfgObjekt->Vorlage(3).Bez = QStringLiteral("Kompakt");
    SetzeCaptionVonVorlagenActions({dm->Actionhandler});
    EXPECT_EQ(dm->Action(QStringLiteral("AcAVorlage03"))->text(), QStringLiteral("&3. Kompakt"));
    EXPECT_EQ(dm->Action(QStringLiteral("AcAVorlage04"))->text(), QStringLiteral("&4. <unbelegt>"));

    // A bar item's visibility goes to the command's entry of the symbol settings.
    TVeskAction *fett = dm->Action(QStringLiteral("AcVZFett")); // settings number 81
    LinkChanged(fett, false);
    // Taken between the two calls: the settings string with the item hidden must differ from the
    // one with it shown.
    const QString aus = GlobalKfgObjekt->Symbole();
    LinkChanged(fett, true);
    EXPECT_NE(GlobalKfgObjekt->Symbole(), aus);
    GlobalKfgObjekt.reset();
}

TEST_F(CommandRefresh, ControlsBarItemsAndTheWindowBarTakeTheState)
{
    TVeskAction *fett = a("AcVZFett");
    // VisibleTool decides whether a control is shown, apart from the visibility of the command
    // itself. It is false here although the widget was shown before, so the hiding must come from
    // the transfer.
    fett->VisibleTool = false;
    fett->setEnabled(false);
    fett->setText(QStringLiteral("&Fett"));
    fett->setToolTip(QStringLiteral("Fettdruck"));
    QWidget knopf(main.get());
    knopf.show();
    UebernehmeAction(fett, &knopf);
    EXPECT_TRUE(knopf.isHidden());
    EXPECT_FALSE(knopf.isEnabled());
    EXPECT_EQ(knopf.toolTip(), QStringLiteral("Fettdruck"));
    // A tool button also takes the caption, including the mark of the access key. Text is not
    // checked on the plain widget above, which has none.
    QToolButton item(main.get());
    fett->VisibleTool = true;
    fett->setEnabled(true);
    item.show();
    UebernehmeAction(fett, &item);
    EXPECT_FALSE(item.isHidden());
    EXPECT_TRUE(item.isEnabled());
    EXPECT_EQ(item.text(), QStringLiteral("&Fett"));
    UebernehmeAction(nullptr, &item); // nothing happens
    EXPECT_FALSE(item.isHidden());

    QToolButton b1, b2;
    // The first display gets the second button, so a bar that went by position instead of by the
    // widget's own button would check the wrong one.
    text1->SetWgFensterleisteItem(&b2);
    FensterleisteAktualisieren({&b1, &b2}, text1);
    EXPECT_FALSE(b1.isChecked());
    EXPECT_TRUE(b2.isChecked());
    text2->SetWgFensterleisteItem(&b1);
    FensterleisteAktualisieren({&b1, &b2}, text2);
    EXPECT_TRUE(b1.isChecked());
    EXPECT_FALSE(b2.isChecked());
    // The song widget has not been given a button, so b1 keeps its check from the previous call.
    FensterleisteAktualisieren({&b1, &b2}, lied); // no button of its own: left as it is
    EXPECT_TRUE(b1.isChecked());
    // The buttons are locals and end with this test, while the displays live until TearDown. The
    // pointers are cleared so that none is left to a destroyed button.
    text1->SetWgFensterleisteItem(nullptr);
    text2->SetWgFensterleisteItem(nullptr);
}

} // namespace
