/*
 * Checks the runs that TEinbindungsLaeufe performs on a TEinbindung: integrating from a medium,
 * updating from it, deleting, and the online run, together with the logic behind buttons, marks
 * and hints of the list. The window is replaced by callbacks: Aktualisieren rebuilds the list,
 * ZeileAusgewaehlt answers from a set of line numbers, and two counters note when the books are
 * freed and loaded again. Line numbers count from the last time the list was built, so a test
 * builds it before it selects. The outcome is read from the registry, the disk, the dialogs, the
 * protocol and the global error code.
 */
#include "modules/integration_runs.h"

#include "tests/modules/integration_fixture.h"

#include "core/configuration_io.h"
#include "core/configuration_record.h"
#include "modules/online_addresses.h"
#include "core/ini_engine.h"
#include "core/vocabulary/last_error.h"
#include "core/vocabulary/work_catalogue.h"
#include "modules/online_module_list.h"

#include <QFileInfo>

#include <set>

using namespace integration_test;

namespace integration_runs_test {

class IntegrationRuns : public IntegrationWorld {
protected:
    void SetUp() override
    {
        IntegrationWorld::SetUp();
        // Stands in for the window's refresh and builds the full list. Tests also call it
        // themselves to get a list before they select lines.
        runs.Aktualisieren = [this] {
            ++refreshed;
            QStringList items;
            eb.ListeAufbauen(true, items);
        };
        // Looks into selected at the time of the question, so select can change the answer between
        // two calls.
        runs.ZeileAusgewaehlt = [this](int Zeile) { return selected.count(Zeile) > 0; };
        runs.HierBibelnFree = [this] { ++freed; };
        runs.HierInitBibMitPruefenObAlleDatenDa = [this] { ++reloaded; };
    }
    // Selects the shown lines of these components.
    void select(const QStringList &Names)
    {
        // A new selection replaces the old one. Names that are not in the list are passed over
        // without a message.
        selected.clear();
        for (int i = 0; i < eb.KompListeAnzeige.FilteredCount(); ++i) {
            const TKompListeItem e = eb.KompListeAnzeige.GetFilteredItems(i);
            if (e.BibDesc && Names.contains(e.BibDesc->Kompname))
                selected.insert(i);
        }
    }
    // Returns -1 for a name that is not shown; the result holds until the list is next rebuilt.
    int line(const QString &Name)
    {
        for (int i = 0; i < eb.KompListeAnzeige.FilteredCount(); ++i)
            if (const TKompListeItem e = eb.KompListeAnzeige.GetFilteredItems(i);
                e.BibDesc && e.BibDesc->Kompname == Name)
                return i;
        return -1;
    }

    // Must stand before runs, which is constructed from it; members are initialised in the order
    // of their declaration.
    TEinbindung eb{nullptr};
    TEinbindungsLaeufe runs{eb};
    std::set<int> selected;
    int refreshed = 0, freed = 0, reloaded = 0;
};

} // namespace integration_runs_test

using namespace integration_runs_test;

// The medium has content, but no marker file, so no product is recognised.
TEST_F(IntegrationRuns, MediumWithoutProductIntegratesNothing)
{
    writeFile(medium + "/irgendwas.txt");
    // The run returns true although nothing was integrated; the message below is the sign that no
    // product was found.
    EXPECT_TRUE(runs.VomLaufwerkEinbinden(medium));
    ASSERT_EQ(dialogs->Aufrufe.size(), 1u);
    EXPECT_EQ(dialogs->Aufrufe[0].Msg,
              QStringLiteral("Es sind keine Textausgaben verfügbar. Der Datenträger ist kein "
                             "Produkt, das zur Einbindung vorgesehen ist."));
    // The component choice was not asked for.
    EXPECT_TRUE(offeredProduct.isEmpty());
    EXPECT_TRUE(eb.ProduktBezeichnung.isEmpty());
    EXPECT_TRUE(HoleEinbindungsdaten()->empty());
    // The medium is remembered even when it holds no product.
    EXPECT_EQ(eb.ZuletztGeprueftesLaufwerk, medium);
}

// With mrYes the offered components are taken without a single mark. XLgOvDeu is not offered, but
// registered along with them.
TEST_F(IntegrationRuns, AllOfferedComponentsAreRegisteredAndCopiedWhenThereIsRoom)
{
    onMedium(QStringLiteral("Bibel1"), {QStringLiteral("a.txt")});
    onMedium(QStringLiteral("Bibel2"), {QStringLiteral("b.txt")});
    answer = mrYes;
    EXPECT_TRUE(runs.VomLaufwerkEinbinden(medium));
    EXPECT_EQ(offeredProduct, QString::fromLatin1(kProduktName));
    EXPECT_EQ(offered, (QStringList{"Bibel1", "Bibel2"}));
    EXPECT_TRUE(IstKomponenteEingetragen(QStringLiteral("Bibel1")));
    EXPECT_TRUE(IstKomponenteEingetragen(QStringLiteral("Bibel2")));
    EXPECT_TRUE(IstKomponenteEingetragen(QStringLiteral("XLgOvDeu")));
    // writeComponent puts the file name into the content, so this shows that the right file was
    // copied.
    EXPECT_EQ(readFile(data + "/Bibel1/a.txt"), QByteArray("data of a.txt"));
    EXPECT_EQ(readFile(data + "/Bibel2/b.txt"), QByteArray("data of b.txt"));
    EXPECT_GT(refreshed, 0);
    EXPECT_EQ(HoleFehler(), 0);
}

TEST_F(IntegrationRuns, MarkedWithoutAnyLineIntegratesOnlyTheSilentOnes)
{
    onMedium(QStringLiteral("Bibel1"), {QStringLiteral("a.txt")});
    // mrNo takes the marked lines, and none is marked in this first run.
    answer = mrNo;
    runs.VomLaufwerkEinbinden(medium);
    EXPECT_FALSE(IstKomponenteEingetragen(QStringLiteral("Bibel1")));
    EXPECT_TRUE(IstKomponenteEingetragen(QStringLiteral("XLgOvDeu")));
    EXPECT_FALSE(QFileInfo::exists(data + "/Bibel1/a.txt"));

    // The marked one alone.
    choose = {1};
    // The offer is Bibel1, Bibel2, so index 1 is Bibel2. It comes from the product's edition list,
    // which is why Bibel2 can be chosen although the medium has no folder for it.
    runs.VomLaufwerkEinbinden(medium);
    EXPECT_FALSE(IstKomponenteEingetragen(QStringLiteral("Bibel1")));
    EXPECT_TRUE(IstKomponenteEingetragen(QStringLiteral("Bibel2")));

    // Abbruch integrates nothing more.
    GlobalEinbIni->DeleteComponent(QStringLiteral("XLgOvDeu"));
    answer = mrCancel;
    runs.VomLaufwerkEinbinden(medium);
    EXPECT_FALSE(IstKomponenteEingetragen(QStringLiteral("XLgOvDeu")));
}

// With SetupSofortPruefen set, the choice is skipped. The answer mrCancel would stop the
// integration, so the registered Bibel1 is a second proof that nobody was asked.
TEST_F(IntegrationRuns, AnAutomaticSetUpRunTakesEverythingWithoutAsking)
{
    onMedium(QStringLiteral("Bibel1"), {QStringLiteral("a.txt")});
    runs.Trigger.SetupSofortPruefen = true;
    answer = mrCancel;
    runs.VomLaufwerkEinbinden(medium);
    EXPECT_TRUE(offeredProduct.isEmpty());
    EXPECT_TRUE(IstKomponenteEingetragen(QStringLiteral("Bibel1")));
    // After the medium button the choice is asked again.
    eb.isBitBtnCClickDone = true;
    // offeredProduct was empty until here, so its value must come from this run.
    runs.VomLaufwerkEinbinden(medium);
    EXPECT_EQ(offeredProduct, QString::fromLatin1(kProduktName));
}

TEST_F(IntegrationRuns, OnlyAComponentThatAsksToBeCopiedReportsTooLittleSpace)
{
    // The extra section follows the file list in the ".inf" and makes this component ask for its
    // copy.
    onMedium(QStringLiteral("Bibel1"), {QStringLiteral("a.txt")},
             "[Programminformation]\r\nKopieren=1\r\n");
    onMedium(QStringLiteral("Bibel2"), {QStringLiteral("b.txt")});
    // Leaves out 20000, so that just the two components on the medium take part.
    setProduct({1, 2, 0});
    // Less than the 13 bytes of "data of a.txt", so neither file fits.
    medium_->frei = 1;
    runs.VomLaufwerkEinbinden(medium);
    // Both are registered; the one without "Kopieren" stays on the medium
    // without a word, the other reports the missing space.
    EXPECT_TRUE(IstKomponenteEingetragen(QStringLiteral("Bibel1")));
    EXPECT_TRUE(IstKomponenteEingetragen(QStringLiteral("Bibel2")));
    EXPECT_FALSE(QFileInfo::exists(data + "/Bibel1/a.txt"));
    EXPECT_FALSE(QFileInfo::exists(data + "/Bibel2/b.txt"));
    // Two components were not copied, yet there is one message, the one for Bibel1.
    ASSERT_EQ(dialogs->Aufrufe.size(), 1u);
    EXPECT_EQ(dialogs->Aufrufe[0].DlgType, mtError);
    // The error code is back at 0 once the lack of space has been reported.
    EXPECT_EQ(HoleFehler(), 0);

    dialogs->Aufrufe.clear();
    medium_->frei = int64_t(1) << 40;
    // Both components are registered already; a second run with enough space still brings their
    // files to the disk.
    runs.VomLaufwerkEinbinden(medium);
    EXPECT_TRUE(QFileInfo::exists(data + "/Bibel1/a.txt"));
    EXPECT_TRUE(QFileInfo::exists(data + "/Bibel2/b.txt"));
    EXPECT_TRUE(dialogs->Aufrufe.empty());
}

TEST_F(IntegrationRuns, DeleteKeepsTheLanguageInUse)
{
    onDisk(QStringLiteral("Bibel1"), {QStringLiteral("a.txt")});
    registerAll(
        {QStringLiteral("Bibel1=v"), QStringLiteral("Bibel2=v"), QStringLiteral("XLgOvDeu=v")});
    // The list must exist before select can find the lines.
    runs.Aktualisieren();
    // The selection deliberately includes the language in use and a separator; both must come
    // through the deletion unharmed.
    select({QStringLiteral("Bibel1"), QStringLiteral("Bibel2"), QStringLiteral("XLgOvDeu"),
            QStringLiteral("_TText")});
    runs.Loeschen();
    EXPECT_FALSE(IstKomponenteEingetragen(QStringLiteral("Bibel1")));
    // Bibel2 has no files on the disk; its registry entry goes all the same.
    EXPECT_FALSE(IstKomponenteEingetragen(QStringLiteral("Bibel2")));
    EXPECT_TRUE(IstKomponenteEingetragen(QStringLiteral("XLgOvDeu")));
    EXPECT_FALSE(QFileInfo::exists(data + "/Bibel1/a.txt"));
    // The books are freed once for the run, not once per component.
    EXPECT_EQ(freed, 1);
}

TEST_F(IntegrationRuns, ButtonsFollowTheSelection)
{
    onMedium(QStringLiteral("Bibel1"), {QStringLiteral("a.txt")});
    onDisk(QStringLiteral("Klartext6"), {QStringLiteral("k.txt")});
    registerAll({QStringLiteral("Bibel1=v"), QStringLiteral("Bibel2=v"),
                 QStringLiteral("Klartext6=v"), QStringLiteral("XLgOvDeu=v")});
    runs.Aktualisieren();
    struct Fall {
        QStringList auswahl;
        bool festplatte;
        bool loeschen;
    };
    // Copying to the disk needs a selected component that lies on the medium, deleting needs one
    // that is registered and not the language in use. One suitable line is enough, as the last row
    // shows.
    const Fall faelle[] = {
        {{}, false, false},
        {{"XLgOvDeu"}, false, false}, // the language in use
        {{"_TText", "_TProg"}, false, false},
        {{"Bibel1"}, true, true},     // on the medium
        {{"Bibel2"}, false, true},    // nowhere
        {{"Klartext6"}, false, true}, // on the disk
        {{"XLgOvDeu", "Bibel1"}, true, true},
    };
    for (const Fall &f : faelle) {
        select(f.auswahl);
        // Both start as true, so a function that left them untouched would fail in the rows that
        // expect false.
        bool festplatte = true, loeschen = true;
        runs.SchaltflaechenBerechnen(festplatte, loeschen);
        EXPECT_EQ(festplatte, f.festplatte) << f.auswahl.join(',').toStdString();
        EXPECT_EQ(loeschen, f.loeschen) << f.auswahl.join(',').toStdString();
    }
    // With another language in use, the same line may be deleted. The list need not be rebuilt for
    // that.
    TLowLang::Sprachkuerzel = QStringLiteral("OvEng");
    select({QStringLiteral("XLgOvDeu")});
    // loeschen starts as false here, so the expected true must have been set by the call.
    bool festplatte = true, loeschen = false;
    runs.SchaltflaechenBerechnen(festplatte, loeschen);
    EXPECT_TRUE(loeschen);
}

// The mark lives in the registry value: "v" becomes "v,0" and then "v" again. The return value
// says whether there was anything to toggle.
TEST_F(IntegrationRuns, MarkColumnTogglesTextComponentsOnly)
{
    registerAll({QStringLiteral("Bibel1=v"), QStringLiteral("XLgOvDeu=v")});
    runs.Aktualisieren();
    const int b1 = line(QStringLiteral("Bibel1"));
    // line gives -1 for a missing name, which must not be used as an index below.
    ASSERT_GE(b1, 0);
    EXPECT_TRUE(runs.MarkierungUmschalten(b1));
    EXPECT_EQ(registryValue(QStringLiteral("Bibel1")), QStringLiteral("v,0"));
    EXPECT_EQ(eb.KompListeAnzeige.GetFilteredItems(b1).Mark, mark0);
    EXPECT_TRUE(runs.MarkierungUmschalten(b1));
    EXPECT_EQ(registryValue(QStringLiteral("Bibel1")), QStringLiteral("v"));
    EXPECT_EQ(eb.KompListeAnzeige.GetFilteredItems(b1).Mark, mark1);
    EXPECT_FALSE(runs.MarkierungUmschalten(line(QStringLiteral("XLgOvDeu"))));
    // The refused toggle has left the entry as it was.
    EXPECT_EQ(registryValue(QStringLiteral("XLgOvDeu")), QStringLiteral("v"));
    EXPECT_FALSE(runs.MarkierungUmschalten(line(QStringLiteral("_TText"))));
}

TEST_F(IntegrationRuns, HintsByColumn)
{
    onDisk(QStringLiteral("Bibel1"), {QStringLiteral("a.txt")});
    // The three lines differ in mark and place: Bibel1 is switched off and on the disk, Bibel2 is
    // switched on and nowhere, XLgOvDeu is a language.
    registerAll(
        {QStringLiteral("Bibel1=v,0"), QStringLiteral("Bibel2=v"), QStringLiteral("XLgOvDeu=v")});
    runs.Aktualisieren();
    const int b1 = line(QStringLiteral("Bibel1")), b2 = line(QStringLiteral("Bibel2")),
              lg = line(QStringLiteral("XLgOvDeu"));
    struct Fall {
        int zeile;
        int x;
        int32_t nr;
    };
    // x picks the column, the line's state picks the number. 3 and 15 lie in the mark column, 16
    // to 32 in the place column, and 290 gets a number of its own. 120400200 is the general hint:
    // for a language in the mark column, for x = 200 and for no line (-1).
    const Fall faelle[] = {
        {b1, 3, 120400281},   {b2, 15, 120400291},  {lg, 3, 120400200},
        {b1, 16, 120400221},  {b2, 32, 120400261},  {lg, 20, 120400271},
        {b1, 290, 120400331}, {b1, 200, 120400200}, {-1, 3, 120400200},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(runs.HinweisNummer(f.zeile, f.x, 300), f.nr) << f.zeile << " " << f.x;
}

TEST_F(IntegrationRuns, UpdateFromTheMediumLeavesCompleteComponentsAlone)
{
    onDisk(QStringLiteral("Bibel1"), {QStringLiteral("a.txt")});
    // The copy on the medium is written during the test and is therefore newer. The year 2020
    // tells later whether the file was replaced.
    setModified(data + "/Bibel1/a.txt", QDateTime(QDate(2020, 1, 1), QTime(8, 0)));
    onMedium(QStringLiteral("Bibel1"), {QStringLiteral("a.txt")});
    onMedium(QStringLiteral("Bibel2"), {QStringLiteral("b.txt")});
    writeFile(medium + "/Fonts/Schrift.ttf", "font");
    registerAll({QStringLiteral("Bibel1=v"), QStringLiteral("Bibel2=v")});
    runs.Aktualisieren();
    // Normally recorded by VomLaufwerkEinbinden, which does not run here.
    eb.ZuletztGeprueftesLaufwerk = medium;
    // With true, Bibel1 is left alone because it is complete on the disk. Bibel2 is fetched, and
    // fonts from the medium go to the font folder.
    runs.AktualisierenVomMedium(true);
    EXPECT_EQ(QFileInfo(data + "/Bibel1/a.txt").lastModified().date(), QDate(2020, 1, 1));
    EXPECT_TRUE(QFileInfo::exists(data + "/Bibel2/b.txt"));
    EXPECT_EQ(readFile(path("fonts/Schrift.ttf")), QByteArray("font"));

    // Without the restriction the newer copy on the medium replaces it.
    runs.Aktualisieren();
    runs.AktualisierenVomMedium(false);
    EXPECT_GT(QFileInfo(data + "/Bibel1/a.txt").lastModified().date(), QDate(2020, 1, 1));
}

// No address has an answer, so the very first download fails. The run then goes straight to its
// closing title, without asking the shop or looking for data.
TEST_F(IntegrationRuns, OnlineRunWithoutModuleListEndsAtOnce)
{
    bool shopAsked = false;
    eb.KpvAll = [&shopAsked](QObject *) {
        shopAsked = true;
        return IKpvComponents();
    };
    runs.OnlineEinbinden();
    EXPECT_FALSE(shopAsked);
    EXPECT_EQ(protocol->Caption, QStringLiteral("Protokoll - Online"));
    EXPECT_EQ(protocol->Titel, (QStringList{"Programm-Update prüfen",
                                            "Fertig. Sie können das Fenster jetzt schließen."}));
    EXPECT_TRUE(protocol->Zeilen.contains(QStringLiteral("Es ist ein Fehler aufgetreten.")));
    // The closing text appears twice: first as a title between "###", then as this plain line.
    EXPECT_EQ(protocol->Zeilen.last(),
              QStringLiteral("Fertig. Sie können das Fenster jetzt schließen."));
    EXPECT_EQ(protocol->Modal, 1);
    // Nothing was changed, so the books stay loaded.
    EXPECT_EQ(freed, 0);
}

// Components from the shop are registered, noted in the protocol with one line each, and followed
// by a single refresh.
TEST_F(IntegrationRuns, ShopComponentsAreTakenOver)
{
    TKompListeEx kpv;
    kpv.AddWennNichtDrin(GlobalDescHandler->SucheDescAnhandKompname(QStringLiteral("Bibel2")));
    runs.KomponentenUebernehmen(kpv);
    EXPECT_TRUE(IstKomponenteEingetragen(QStringLiteral("Bibel2")));
    EXPECT_EQ(protocol->Zeilen, QStringList{QStringLiteral("- Bibel2")});
    EXPECT_EQ(refreshed, 1);
}

TEST_F(IntegrationRuns, OnlineRunChecksProgramShopAndData)
{
    openSettings("[Online]\nProgrammserver=http://127.0.0.1:9\n");
    // Set after the settings are opened, so that the test's own folder counts, whatever they
    // contain.
    GlobalState.F->SetFolder(vt3OnlineI, online);
    kfg->SetBool(kbOnlineKpvUseShop, true);
    // Higher than both the required version and version-main in the list below, so the program
    // itself is up to date.
    GlobalState.ExeVersion = QStringLiteral("11.00.07.01");
    registerAll({QStringLiteral("Bibel1=v")});
    answers[QStringLiteral("http://127.0.0.1:9/tavro.txt")] =
        "[version]\nrequired=10.00.00.00\n[redirect]\npath=list.example/liste.txt\n";
    // This second file serves as program information and as module list. Bibel1 is registered but
    // not on the disk, so its package counts as an update.
    answers[QStringLiteral("http://list.example/liste.txt")] =
        "[version]\nrequired=10.00.00.00\n[Main]\nVersion=1\n"
        "[ProgUpdate]\nversion-main=11.00.00.00\nurl-main=http://h/Tavro-Setup.exe\n"
        "[Places]\nPlace1=updates.example/module/\n[Place1]\nBibel1_2030-01-01.tav\n";
    eb.KpvAll = [](QObject *) {
        return std::make_shared<QStringList>(QStringList{QStringLiteral("Bibel2")});
    };
    runs.OnlineEinbinden();
    // The four titles show that no step was left out and that they came in this order.
    EXPECT_EQ(
        protocol->Titel,
        (QStringList{"Programm-Update prüfen", "Webshop " + ShopName() + " prüfen.",
                     "Daten-Updates prüfen", "Fertig. Sie können das Fenster jetzt schließen."}));
    EXPECT_TRUE(protocol->Zeilen.contains(QStringLiteral("Komponenten vom Shop übernehmen.")));
    EXPECT_TRUE(protocol->Zeilen.contains(QStringLiteral("- Bibel2")));
    EXPECT_TRUE(IstKomponenteEingetragen(QStringLiteral("Bibel2")));
    // The package address has no answer, so this download fails; the run nevertheless reaches its
    // end.
    EXPECT_TRUE(
        loaded.contains(QStringLiteral("http://updates.example/module/Bibel1_2030-01-01.tav")));
    EXPECT_TRUE(protocol->Zeilen.contains(QStringLiteral("- Bibel1_2030-01-01.tav")));
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(protocol->Modal, 1);
}

TEST_F(IntegrationRuns, AProductThatNeedsAllBasicDataAsksFirst)
{
    onMedium(QStringLiteral("Bibel1"), {QStringLiteral("a.txt")});
    writeFile(medium + "/setup.ini", "[Setup]\r\n");
    // Registered, but just on the medium: the basic data is incomplete without it, which is what
    // triggers the question.
    registerAll({QStringLiteral("Bibel1=v")});
    runs.Aktualisieren();
    ASSERT_FALSE(eb.DatenkomplettOhneCD);
    // Sets the flag CDTypNeu for the product.
    setProduct({1, 0}, true);
    // The choice itself is cancelled throughout, so files that reach the disk come from completing
    // the basic data.
    answer = mrCancel;
    dialogs->Antworten = {mrNo};
    // No to the question ends the run with false, before setup.ini is copied.
    EXPECT_FALSE(runs.VomLaufwerkEinbinden(medium));
    ASSERT_FALSE(dialogs->Aufrufe.empty());
    EXPECT_TRUE(dialogs->Aufrufe[0].Msg.contains(QStringLiteral("'Testprodukt'")));
    EXPECT_FALSE(QFileInfo::exists(prog + "/setup.ini"));

    // Yes, but the medium of the last complete product is not supplied.
    dialogs->Aufrufe.clear();
    dialogs->Antworten = {mrYes};
    // The run returns true although the requested medium was refused (cdAnswer is false) and
    // nothing was copied.
    EXPECT_TRUE(runs.VomLaufwerkEinbinden(medium));
    EXPECT_EQ(medium_->cdRequests, 1);
    EXPECT_FALSE(QFileInfo::exists(data + "/Bibel1/a.txt"));

    // Supplied: the incomplete components come to the disk, then setup.ini.
    medium_->cdAnswer = true;
    dialogs->Antworten = {mrYes};
    EXPECT_TRUE(runs.VomLaufwerkEinbinden(medium));
    EXPECT_TRUE(QFileInfo::exists(data + "/Bibel1/a.txt"));
    // setup.ini lands in the program folder, with its content unchanged.
    EXPECT_EQ(readFile(prog + "/setup.ini"), QByteArray("[Setup]\r\n"));
}

TEST_F(IntegrationRuns, PeriodicalSupplementFromAnEmptyMediumReportsAndReloads)
{
    int zaehler = 0, hoechster = 0;
    // The callback receives steps up and down. A sum of 0 at the end means that they balance, and
    // the highest value of 1 that they were not nested.
    runs.EinbindungZaehlen = [&](int Schritt) {
        zaehler += Schritt;
        hoechster = std::max(hoechster, zaehler);
    };
    // Nothing was written to this folder, so there is nothing to integrate.
    runs.PeriodischesUpdateEinbinden(path("leer"));
    EXPECT_EQ(zaehler, 0);
    EXPECT_EQ(hoechster, 1);
    // The books are freed and loaded again once each, even though the medium brought nothing.
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(reloaded, 1);
    // The outcome is reported by a dialog, not by the modal protocol window.
    EXPECT_EQ(protocol->Modal, 0);
    // One window for the run, and again one for the dialog's later runs.
    EXPECT_EQ(protocol->Dialoge, 2);
    EXPECT_FALSE(dialogs->Aufrufe.empty());
    EXPECT_EQ(HoleFehler(), 0);
}

TEST_F(IntegrationRuns, ARegistrationThatCannotBeWrittenIsReported)
{
    onMedium(QStringLiteral("Bibel1"), {QStringLiteral("a.txt")});
    // The settings file cannot be replaced any more.
    QFile::remove(path("ini/vesk.ini"));
    // A folder with content now bears the name of the settings file. It can neither be opened for
    // writing nor be replaced by renaming another file.
    QDir().mkpath(path("ini/vesk.ini/x"));
    const TBibDesc *d = GlobalDescHandler->SucheDescAnhandKompname(QStringLiteral("Bibel1"));
    // The registration comes before the copy: when it fails, the error code is set and no file
    // reaches the disk.
    runs.EinbindenKomponente(*d, true, 1);
    EXPECT_EQ(HoleFehler(), feSchreibfehler);
    EXPECT_FALSE(QFileInfo::exists(data + "/Bibel1/a.txt"));
    // The error code is global and would otherwise carry over into the next test.
    LoescheFehler();
}
