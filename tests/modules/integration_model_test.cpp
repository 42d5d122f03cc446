/*
 * Checks how TEinbindung sorts a product's components, builds the list of registered ones and
 * works out what shop and online data bring. The inputs are the registry, the files on disk and
 * medium, and a module list made from text. ListeAufbauen combines them into KompListeAnzeige and
 * the flags for complete data, so a changed registry shows only after the list is built again. The
 * online steps leave their results in a log in the online folder, in the protocol and in a result
 * text.
 */
#include "modules/integration_model.h"

#include "tests/modules/integration_fixture.h"

#include "core/ini_engine.h"
#include "core/vocabulary/work_catalogue.h"
#include "modules/online_module_list.h"

#include <QFileInfo>
#include <QRegularExpression>

using namespace integration_test;

namespace integration_model_test {

class IntegrationModel : public IntegrationWorld {
protected:
    void moduleList(const QString &Entries)
    {
        eb.ModuleInf = std::make_unique<TModuleInf>(CreateStringIni(
            QStringLiteral("[Main]\nVersion=1\n[Places]\nPlace1=updates.example/module/\n"
                           "[Place1]\n")
            + Entries));
    }
    // The shown lines as "name mark place".
    QStringList shown(bool Alle)
    {
        // Building the list fills both the display texts in items and the model that is read
        // below.
        QStringList items;
        eb.ListeAufbauen(Alle, items);
        QStringList l;
        for (int i = 0; i < eb.KompListeAnzeige.FilteredCount(); ++i) {
            const TKompListeItem e = eb.KompListeAnzeige.GetFilteredItems(i);
            // Mark is 2 for a marked text component, 1 for one registered with ",0", and 0 for
            // separators and languages.
            l << QStringLiteral("%1 %2 %3")
                     .arg(e.BibDesc->Kompname)
                     .arg(int(e.Mark))
                     .arg(int(e.Speicherort));
        }
        // The window's line number serves as index into the model, so both must have the same
        // length.
        EXPECT_EQ(items.size(), l.size());
        return l;
    }
    // Created with the fixture object, that is before SetUp has filled the globals, and destroyed
    // after TearDown.
    TEinbindung eb{nullptr};
};

} // namespace integration_model_test

using namespace integration_model_test;

TEST_F(IntegrationModel, WhichOfferedComponentsAreShownForChoice)
{
    struct Fall {
        int art;
        int32_t nr;
        int32_t ersteTextausgabe;
        bool sichtbar;
    };
    // Several rows sit on both sides of a limit: for kind 3, 40406 and 40427 are hidden while
    // 40407 and 40426 are shown. The last three depend on the first edition of the product: 20000
    // is hidden without one and with 1, but shown when the list starts with 40288.
    const Fall faelle[] = {
        {0, 1, 0, true},      {1, 20000, 0, false},    {2, 30000, 0, false},
        {2, 30050, 0, true},  {2, 30052, 0, true},     {3, 40329, 0, true},
        {3, 40406, 0, false}, {3, 40407, 0, true},     {3, 40426, 0, true},
        {3, 40427, 0, false}, {1, 20000, 40288, true}, {3, 40000, 40288, true},
        {1, 20000, 1, false},
    };
    for (const Fall &f : faelle) {
        // The edition list ends with 0 and lives for one pass only; 0 in the table stands for no
        // list at all.
        const int32_t tx[] = {f.ersteTextausgabe, 0};
        eb.AktuelleTxAus = f.ersteTextausgabe ? tx : nullptr;
        EXPECT_EQ(eb.Sichtbar(f.art, f.nr), f.sichtbar) << f.art << " " << f.nr;
    }
    // The last tx is gone after the loop, so the pointer to it must not remain.
    eb.AktuelleTxAus = nullptr;
}

// The product holds the editions 1, 2 and 20000. The first two are offered; 20000, hidden
// according to the table above, becomes the silent component XLgOvDeu.
TEST_F(IntegrationModel, ProductComponentsAreSortedIntoShownAndSilent)
{
    TProduktInfo info;
    GlobalProductHandler->HoleProduktDaten(0, info);
    eb.AlleKomponentenDesProduktesHinzu(info);
    // The edition list is set just while the product is being sorted and does not stay behind.
    EXPECT_EQ(eb.AktuelleTxAus, nullptr);
    ASSERT_EQ(eb.RegistrierbarSichtbar.Count(), 2);
    EXPECT_EQ(eb.RegistrierbarSichtbar.GetBibDesc(0)->Kompname, QStringLiteral("Bibel1"));
    EXPECT_EQ(eb.RegistrierbarSichtbar.GetBibDesc(1)->Kompname, QStringLiteral("Bibel2"));
    ASSERT_EQ(eb.RegistrierbarUnsichtbar.Count(), 1);
    EXPECT_EQ(eb.RegistrierbarUnsichtbar.GetBibDesc(0)->Kompname, QStringLiteral("XLgOvDeu"));
    // Twice the same product adds nothing; an unknown number is left out.
    setProduct({1, 98765, 0});
    // setProduct has installed a new handler, so the data must be fetched again.
    GlobalProductHandler->HoleProduktDaten(0, info);
    eb.AlleKomponentenDesProduktesHinzu(info);
    EXPECT_EQ(eb.RegistrierbarSichtbar.Count(), 2);
    eb.Registrierbar_Clear();
    EXPECT_EQ(eb.RegistrierbarSichtbar.Count() + eb.RegistrierbarUnsichtbar.Count(), 0);
}

// Bibel1 lies on the disk, Bibel2 on the medium and Klartext6 nowhere, which gives the three
// storage places in one list.
TEST_F(IntegrationModel, ShownListFiltersTextComponentsAndMarksTheirState)
{
    onDisk(QStringLiteral("Bibel1"), {QStringLiteral("a.txt")});
    onMedium(QStringLiteral("Bibel2"), {QStringLiteral("b.txt")});
    registerAll({QStringLiteral("Bibel1=v"), QStringLiteral("Bibel2=v,0"),
                 QStringLiteral("Klartext6=v"), QStringLiteral("XLgOvDeu=v"),
                 QStringLiteral("Unbekannt=v")});
    const QString hd = QString::number(icHd), cd = QString::number(icCD),
                  nix = QString::number(icNix);
    // Language and unknown entries are left out of the short list, although both are registered.
    EXPECT_EQ(shown(false),
              (QStringList{"Bibel1 2 " + hd, "Bibel2 1 " + cd, "Klartext6 2 " + nix}));
    // Klartext6 is found nowhere, so the data is incomplete even with the medium.
    EXPECT_FALSE(eb.DatenkomplettMitCD);
    EXPECT_FALSE(eb.DatenkomplettOhneCD);

    // The full list puts separator lines such as "_TText" before the groups and adds the language.
    // An entry without a known component stays out here as well.
    const QStringList alle = shown(true);
    EXPECT_EQ(alle.first(), QStringLiteral("_TText 0 ") + QString::number(icTrenn));
    EXPECT_TRUE(alle.contains(QStringLiteral("XLgOvDeu 0 ") + QString::number(icXLg)));
    EXPECT_TRUE(alle.contains(QStringLiteral("_TLang 0 ") + QString::number(icTrenn)));
    EXPECT_FALSE(alle.join(' ').contains(QStringLiteral("Unbekannt")));

    // Only components on the medium: complete with, not without it.
    GlobalEinbIni->DeleteComponent(QStringLiteral("Klartext6"));
    // The flags are computed while the list is built, hence this call whose result is not used.
    shown(false);
    EXPECT_TRUE(eb.DatenkomplettMitCD);
    EXPECT_FALSE(eb.DatenkomplettOhneCD);
}

TEST_F(IntegrationModel, EntryWithoutInfCountsAsOutdated)
{
    onDisk(QStringLiteral("Bibel1"), {QStringLiteral("a.txt")});
    // Just the data file gets the old date; the ".inf" keeps the time of the test run. The
    // expected 2024-03-01 therefore comes from the data file.
    setModified(data + "/Bibel1/a.txt", QDateTime(QDate(2024, 3, 1), QTime(12, 0)));
    registerAll({QStringLiteral("Bibel1=v"), QStringLiteral("Bibel2=v")});
    moduleList(QStringLiteral("Bibel1_2024-03-01.tav\nBibel2_2001-01-01.tav\n"));
    shown(false);
    const TKompListeItem b1 = eb.KompListeAnzeige.GetFilteredItems(0);
    const TKompListeItem b2 = eb.KompListeAnzeige.GetFilteredItems(1);
    EXPECT_EQ(b1.FileDate, QStringLiteral("2024-03-01"));
    // Bibel2 has no ".inf" on the disk and gets a date older than the listed 2001-01-01, so its
    // text ends in " (u)". Bibel1 has exactly the listed date and gets no suffix.
    EXPECT_EQ(b2.FileDate, QStringLiteral("1899-12-29"));
    EXPECT_EQ(eb.ViewText(b1), QStringLiteral("Bibel1: Hauptbibel"));
    EXPECT_TRUE(eb.ViewText(b2).endsWith(QStringLiteral(" (u)")));
    EXPECT_FALSE(eb.HatHilfe(b1));
}

TEST_F(IntegrationModel, ShopComponentsAreLoggedAndLookedUp)
{
    QStringList names;
    // names is captured by reference, so filling it below changes what the shop delivers.
    eb.KpvAll = [&names](QObject *) { return std::make_shared<QStringList>(names); };
    TKompListeEx kpv;
    QString ergebnis;
    // An empty shop list is no success, but the log is still created.
    EXPECT_FALSE(eb.HandleOnlineKpvShop(nullptr, ergebnis, kpv));
    EXPECT_TRUE(QFileInfo::exists(online + "webshopmodules.log"));
    EXPECT_TRUE(readFile(online + "webshopmodules.log").isEmpty());
    EXPECT_EQ(kpv.Count(), 0);

    // One known name twice and one unknown name: the known one is taken over once, the unknown one
    // leaves an error line.
    names = {QStringLiteral("Bibel2"), QStringLiteral("Gibtsnicht"), QStringLiteral("Bibel2")};
    // Drops the lines of the first call, since the whole list is compared.
    protocol->Zeilen.clear();
    EXPECT_TRUE(eb.HandleOnlineKpvShop(nullptr, ergebnis, kpv));
    ASSERT_EQ(kpv.Count(), 1);
    EXPECT_EQ(kpv.GetBibDesc(0)->Kompname, QStringLiteral("Bibel2"));
    EXPECT_EQ(protocol->Zeilen, (QStringList{"Mit Shop verbinden.", "Komponenten eintragen.",
                                             "Fehler: Komponente \"Gibtsnicht\" nicht gefunden!"}));
    EXPECT_TRUE(readFile(online + "webshopmodules.log").startsWith("Bibel2"));
}

// Three of the four components are outdated. Bibel1 arrives but cannot be unpacked, and the run
// goes on; Bibel2 cannot be fetched, and Klartext6 is then no longer requested.
TEST_F(IntegrationModel, DataUpdatesStopAtTheFirstFailedDownload)
{
    registerAll({QStringLiteral("Bibel1=v"), QStringLiteral("Bibel2=v"),
                 QStringLiteral("Klartext6=v"), QStringLiteral("Klartext7=v")});
    // Klartext7 is up to date on the disk.
    onDisk(QStringLiteral("Klartext7"), {QStringLiteral("k.txt")});
    setModified(data + "/Klartext7/k.txt", QDateTime(QDate(2024, 5, 1), QTime(8, 0)));
    moduleList(QStringLiteral("Bibel1_2024-01-01.tav\nBibel2_2024-01-01.tav\n"
                              "Klartext6_2024-01-01.tav\nKlartext7_2024-05-01.tav\n"));
    // The download itself succeeds, but the bytes are no archive.
    answers[QStringLiteral("http://updates.example/module/Bibel1_2024-01-01.tav")] = "kein zip";
    QString ergebnis;
    TKompListeEx kpv;
    EXPECT_FALSE(eb.HandleOnlineData(ergebnis, kpv));
    EXPECT_EQ(loaded, (QStringList{"http://updates.example/module/Bibel1_2024-01-01.tav",
                                   "http://updates.example/module/Bibel2_2024-01-01.tav"}));
    // The log names the possible updates, including Klartext6, which was not requested. The split
    // accepts both kinds of line end.
    EXPECT_EQ(QString::fromLatin1(readFile(online + "possiblemodules.log"))
                  .split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts),
              (QStringList{"Bibel1_2024-01-01.tav", "Bibel2_2024-01-01.tav",
                           "Klartext6_2024-01-01.tav"}));
    EXPECT_EQ(ergebnis.count(QStringLiteral("[6]")), 2);
    EXPECT_TRUE(ergebnis.contains(QStringLiteral("[2]")));
    EXPECT_TRUE(protocol->Zeilen.contains(QStringLiteral("Es sind folgende Updates verfügbar:")));
    EXPECT_TRUE(protocol->Zeilen.contains(QStringLiteral("- Klartext6_2024-01-01.tav")));
    // The result text is also written to the protocol as its last line.
    EXPECT_EQ(protocol->Zeilen.last(), ergebnis);
}

TEST_F(IntegrationModel, DataUpdatesCompareTheFirstTwelveCharacters)
{
    // "KlassikIdxB" has eleven characters, "KlassikIdxBX" twelve: the
    // longer registered name is looked up by its first twelve.
    registerAll({QStringLiteral("KlassikIdxBXYZ=v")});
    onDisk(QStringLiteral("KlassikIdxBX"), {QStringLiteral("k.txt")});
    // The same date as in the module list, so no update is due and nothing is requested.
    setModified(data + "/KlassikIdxBX/k.txt", QDateTime(QDate(2024, 5, 1), QTime(8, 0)));
    moduleList(QStringLiteral("KlassikIdxBX_2024-05-01.tav\n"));
    QString ergebnis;
    TKompListeEx kpv;
    EXPECT_FALSE(eb.HandleOnlineData(ergebnis, kpv));
    EXPECT_TRUE(loaded.isEmpty());
    EXPECT_EQ(protocol->Zeilen.last(),
              QStringLiteral("Ihre Textausgaben sind auf dem neusten Stand."));
    EXPECT_TRUE(readFile(online + "possiblemodules.log").isEmpty());
}

TEST_F(IntegrationModel, UpdateNamesThatLeaveTheOnlineFolderAreRefused)
{
    // Only the first twelve characters name the component.
    registerAll({QStringLiteral("TaschenThema=v")});
    moduleList(QStringLiteral("TaschenThema/../../x_2030-01-01.tav\n"));
    // Makes sure that the module list does deliver this entry. Otherwise an empty loaded below
    // could simply mean that nothing matched.
    ASSERT_FALSE(eb.ModuleInf->NewestUpdateFile(QStringLiteral("TaschenThema")).isEmpty());
    QString ergebnis;
    TKompListeEx kpv;
    eb.HandleOnlineData(ergebnis, kpv);
    // The name is refused before a request is made, and it does not reach the result text.
    EXPECT_TRUE(loaded.isEmpty());
    EXPECT_FALSE(ergebnis.contains(QStringLiteral("..")));
}
