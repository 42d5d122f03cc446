/*
 * Checks how a line of the [Komponenten32] section splits into name, value and on/off flag, and
 * how such entries are read, added, switched and removed. The parse tests call
 * EinbindungsdatumZerlegen directly; most fixture tests write a settings text with openSettings
 * first. Results are then compared through the free routines, through GlobalEinbIni and through
 * the raw file text. GlobalEinbIni and the settings object in GlobalState are shared between
 * tests, so the test that swaps them puts the fixture's own settings back, and the last test needs
 * GlobalEinbIni to be empty.
 */
#include "modules/component_registry.h"

#include "tests/modules/modules_fixture.h"

#include "core/program_state.h"
#include "core/vocabulary/work_catalogue.h"

#include <QDir>
#include <QFile>

TEST(ComponentRegistryParse, Lines)
{
    struct Fall {
        const char *zeile;
        const char *komponente;
        const char *regStr;
        bool enabled;
    };
    // The name runs to the '=' or, without one, to the end of the line, so a comma before the '='
    // stays in it. A 0 after the comma switches off even there: "A,0=x" gives the name "A,0", an
    // empty value and false. A comma with nothing behind it leaves the entry on.
    const Fall faelle[] = {
        {"Abc=%", "Abc", "%", true},
        {"Abc=%,0", "Abc", "%", false},
        {"Abc=%,1", "Abc", "%", true},
        {"Abc=%,", "Abc", "%", true},
        {"Abc", "Abc", "", true},
        {"Abc,0", "Abc,0", "", false},
        {"A,0=x", "A,0", "", false},
        {"Abc=", "Abc", "", true},
        {"=v", "", "v", true},
        {"", "", "", true},
    };
    for (const Fall &f : faelle) {
        TEinbindungsdatum d;
        // Both fields start with the wrong content, so a parser that leaves one of them untouched
        // fails the row. This matters for "", where nothing is there to be parsed.
        d.Enabled = !f.enabled;
        d.RegStr = QStringLiteral("alt");
        EinbindungsdatumZerlegen(QString::fromLatin1(f.zeile), d);
        EXPECT_EQ(d.Komponente, QString::fromLatin1(f.komponente)) << f.zeile;
        EXPECT_EQ(d.RegStr, QString::fromLatin1(f.regStr)) << f.zeile;
        EXPECT_EQ(d.Enabled, f.enabled) << f.zeile;
    }
}

TEST(ComponentRegistryParse, LongValuesAreNotCut)
{
    // 400 characters must survive whole, and the flag behind them must still be found. The second
    // line has no '=', so all 300 characters become the name.
    const QString wert(400, u'v');
    TEinbindungsdatum d;
    EinbindungsdatumZerlegen(QStringLiteral("Abc=") + wert + QStringLiteral(",0"), d);
    EXPECT_EQ(d.RegStr, wert);
    EXPECT_FALSE(d.Enabled);
    const QString name(300, u'n');
    EinbindungsdatumZerlegen(name, d);
    EXPECT_EQ(d.Komponente, name);
}

class ComponentRegistry : public ModulesWorld {};

TEST_F(ComponentRegistry, ReadsAndSkipsCommentsAndEmptyLines)
{
    // The commented line, the empty line and the entry of [Andere] drop out, which leaves three
    // entries in file order.
    openSettings("[Komponenten32]\r\nBibel1=%\r\n;Bibel2=%\r\n\r\nKlartext6=v,0\r\nXLgOvDeu=%\r\n"
                 "[Andere]\r\nX=1\r\n");
    const IEinbindungsdaten d = HoleEinbindungsdaten();
    ASSERT_EQ(d->size(), 3u);
    EXPECT_EQ((*d)[0].Komponente, QStringLiteral("Bibel1"));
    EXPECT_EQ((*d)[1].Komponente, QStringLiteral("Klartext6"));
    EXPECT_EQ((*d)[1].RegStr, QStringLiteral("v"));
    EXPECT_FALSE((*d)[1].Enabled);
    EXPECT_EQ((*d)[2].Komponente, QStringLiteral("XLgOvDeu"));
    // The raw value keeps the flag, "v,0", while HoleEinbindungsdaten has split the same entry
    // into "v" and false.
    EXPECT_EQ(GlobalEinbIni->ReadComponentValue(QStringLiteral("Klartext6")), QStringLiteral("v,0"));
    EXPECT_EQ(GlobalEinbIni->ReadComponentSection()->value(0), QStringLiteral("Bibel1=%"));
}

TEST_F(ComponentRegistry, MissingSectionReadsEmpty)
{
    // Both results are dereferenced unchecked: having no entries must give an empty list, not a
    // null pointer.
    EXPECT_TRUE(HoleEinbindungsdaten()->empty());
    EXPECT_TRUE(GlobalEinbIni->ReadComponentSection()->isEmpty());
    EXPECT_FALSE(IstKomponenteEingetragen(QStringLiteral("Bibel1")));
}

TEST_F(ComponentRegistry, RegisterWritesTheFileAndSwitchesOn)
{
    openSettings("[Komponenten32]\r\nBibel1=%,0\r\nLeer=\r\n");
    // An entry with an empty value counts as not registered, just like a missing one. A
    // switched-off entry such as "%,0" does count.
    EXPECT_FALSE(IstKomponenteEingetragen(QStringLiteral("Leer")));
    EXPECT_FALSE(IstKomponenteEingetragen(QStringLiteral("Fehlt")));
    EXPECT_TRUE(IstKomponenteEingetragen(QStringLiteral("Bibel1")));

    // Registering an entry that is present but off rewrites "%,0" to "%"; an unknown name is added
    // with "%".
    EXPECT_TRUE(KomponenteEintragen(QStringLiteral("Bibel1")));
    EXPECT_TRUE(KomponenteEintragen(QStringLiteral("Bibel2")));
    EXPECT_EQ(GlobalEinbIni->ReadComponentValue(QStringLiteral("Bibel1")), QStringLiteral("%"));
    // On disk at once.
    EXPECT_TRUE(iniText().contains(QStringLiteral("Bibel1=%\r\n")));
    EXPECT_TRUE(iniText().contains(QStringLiteral("Bibel2=%\r\n")));

    KomponenteAustragen(QStringLiteral("Bibel1"));
    EXPECT_FALSE(IstKomponenteEingetragen(QStringLiteral("Bibel1")));
    // The raw text is checked too, because a line left behind with an empty value would also read
    // as not registered.
    EXPECT_FALSE(iniText().contains(QStringLiteral("Bibel1=")));
}

TEST_F(ComponentRegistry, TheRegistryFollowsTheSettingsObjectInUse)
{
    openSettings("[Komponenten32]\r\nBibel1=%,0\r\n");
    // As at program start: the settings object is there, nobody made a
    // registry object for it.
    GlobalEinbIni.reset();
    EXPECT_TRUE(IstKomponenteEingetragen(QStringLiteral("Bibel1")));
    EXPECT_TRUE(KomponenteEintragen(QStringLiteral("Bibel2")));
    EXPECT_TRUE(iniText().contains(QStringLiteral("Bibel2=%\r\n")));
    // Bibel1 from the start text plus the added Bibel2. Adding one entry must not touch the flag
    // of the other, so Bibel1 is still off.
    ASSERT_EQ(HoleEinbindungsdaten()->size(), 2u);
    EXPECT_FALSE((*HoleEinbindungsdaten())[0].Enabled);

    // Another settings object in use: its file is the one written.
    QDir().mkpath(path("ini2"));
    writeFile(path("ini2/vesk.ini"), "[Komponenten32]\r\nAndere=%\r\n");
    auto zweite = std::make_unique<TKnfData>(path("ini2"));
    // SetKfg gets a plain pointer and zweite stays the owner, so the object must live until
    // another one is set.
    GlobalState.SetKfg(zweite.get());
    // Bibel1 stands in the first file alone; finding it here would mean that entries of the
    // earlier settings object were still in use.
    EXPECT_FALSE(IstKomponenteEingetragen(QStringLiteral("Bibel1")));
    EXPECT_TRUE(KomponenteEintragen(QStringLiteral("Bibel3")));
    EXPECT_TRUE(QString::fromUtf8(readFile(path("ini2/vesk.ini")))
                    .contains(QStringLiteral("Bibel3=%\r\n")));
    EXPECT_FALSE(iniText().contains(QStringLiteral("Bibel3")));

    // None in use: nothing is written anywhere.
    GlobalState.SetKfg(nullptr);
    EXPECT_FALSE(KomponenteEintragen(QStringLiteral("Bibel4")));
    EXPECT_TRUE(HoleEinbindungsdaten()->empty());
    // The registry object goes before the second settings object, so that none made for it can
    // outlive it. Bibel2 was written to the first file above, so finding it afterwards proves the
    // way back.
    GlobalEinbIni.reset();
    zweite.reset();
    GlobalState.SetKfg(kfg.get());
    EXPECT_TRUE(IstKomponenteEingetragen(QStringLiteral("Bibel2")));
}

TEST_F(ComponentRegistry, RegisterReportsAFailedWrite)
{
    openSettings("[Komponenten32]\r\n");
    // The settings file cannot be replaced when its folder is gone.
    ASSERT_TRUE(QDir(path("ini")).removeRecursively());
    // A plain file under the folder's name also keeps the folder from simply being made again
    // during the write.
    writeFile(path("ini"), "a file where the folder was");
    EXPECT_FALSE(KomponenteEintragen(QStringLiteral("Bibel1")));
}

TEST_F(ComponentRegistry, SwitchingDropsOtherFlags)
{
    // A flag other than 0 means on, so the first switch of B turns "v,7" into "v,0". The second
    // gives plain "v": the 7 is not brought back.
    openSettings("[Komponenten32]\r\nA=%\r\nB=v,7\r\n");
    KomponenteUmschalten(QStringLiteral("A"));
    EXPECT_EQ(GlobalEinbIni->ReadComponentValue(QStringLiteral("A")), QStringLiteral("%,0"));
    KomponenteUmschalten(QStringLiteral("A"));
    EXPECT_EQ(GlobalEinbIni->ReadComponentValue(QStringLiteral("A")), QStringLiteral("%"));
    KomponenteUmschalten(QStringLiteral("B"));
    EXPECT_EQ(GlobalEinbIni->ReadComponentValue(QStringLiteral("B")), QStringLiteral("v,0"));
    KomponenteUmschalten(QStringLiteral("B"));
    EXPECT_EQ(GlobalEinbIni->ReadComponentValue(QStringLiteral("B")), QStringLiteral("v"));
    // The value is stored as given, flag included, without being split or completed.
    KomponentenwertSchreiben(QStringLiteral("B"), QStringLiteral("w,0"));
    EXPECT_TRUE(iniText().contains(QStringLiteral("B=w,0\r\n")));
}

TEST_F(ComponentRegistry, LanguageComponentsKnownToTheTable)
{
    // One of four lines remains: Bibel1 is no language component, XLgUnbekannt is not in the
    // table, and the last line is commented out. Being switched off does not exclude XLgOvDeu.
    openSettings("[Komponenten32]\r\nBibel1=%\r\nXLgOvDeu=%,0\r\nXLgUnbekannt=%\r\n;XLgOvDeu=%\r\n");
    TSprachkomponentenArray a{nullptr};
    GlobalEinbIni->HoleSprachkomponenten(a);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0]->Kompname, QStringLiteral("XLgOvDeu"));
}

TEST_F(ComponentRegistry, FoldersAndOemSettings)
{
    // The stored folder has a backslash and a closing slash; the directory comes back with forward
    // slashes and without the last one.
    kfg->Set_BibPfade(exAlt1, QStringLiteral("/x/alt\\eins/"));
    EXPECT_EQ(GlobalEinbIni->ComponentDirectory(exAlt1), QStringLiteral("/x/alt/eins"));
    EXPECT_EQ(GlobalEinbIni->ComponentDirectory(exData), data);
    // Five different values, so a getter that reads another getter's key is noticed.
    kfg->SetString(ksOemLetztesProdukt, QStringLiteral("Produkt"));
    kfg->SetString(ksOemLetztesCheckfile, QStringLiteral("p.chk"));
    kfg->SetString(ksOemLetztesVollProdukt, QStringLiteral("Voll"));
    kfg->SetString(ksOemLetztesVollCheckfile, QStringLiteral("v.chk"));
    kfg->SetString(ksOemSymbolDesktop, QStringLiteral("Tavro"));
    EXPECT_EQ(GlobalEinbIni->GetOemLetztesProdukt(), QStringLiteral("Produkt"));
    EXPECT_EQ(GlobalEinbIni->GetOemLetztesCheckfile(), QStringLiteral("p.chk"));
    EXPECT_EQ(GlobalEinbIni->GetOemLetztesVollProdukt(), QStringLiteral("Voll"));
    EXPECT_EQ(GlobalEinbIni->GetOemLetztesVollCheckfile(), QStringLiteral("v.chk"));
    EXPECT_EQ(GlobalEinbIni->GetOemSymbolDesktop(), QStringLiteral("Tavro"));
}

TEST(ComponentRegistryGlobal, RoutinesWithoutTheObjectDoNothing)
{
    // The precondition of this test: an object left over by an earlier one would make the calls
    // below work on real settings.
    ASSERT_FALSE(GlobalEinbIni);
    EXPECT_FALSE(KomponenteEintragen(QStringLiteral("A")));
    EXPECT_FALSE(IstKomponenteEingetragen(QStringLiteral("A")));
    EXPECT_TRUE(HoleEinbindungsdaten()->empty());
    // These two have no result to compare; they must just return without a registry object to work
    // on.
    KomponenteAustragen(QStringLiteral("A"));
    KomponentenwertSchreiben(QStringLiteral("A"), QStringLiteral("%"));
}
