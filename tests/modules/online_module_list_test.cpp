/*
 * Tests reading the online module list, choosing the newest component or program version from it,
 * and fetching it in two steps. A small entry file names the address of the real list; both are
 * stored in the online folder, and each can demand a minimum program version. OnlineListWorld
 * replaces the download hook with a table of answers, so a test decides which address succeeds and
 * can afterwards check what was requested. The plain tests work on text in memory or on a single
 * temporary file.
 */
#include "modules/download_file.h"
#include "modules/online_module_list.h"
#include "modules/online_program_update.h"

#include "tests/modules/modules_fixture.h"

#include "core/message_dialogs.h"
#include "core/program_state.h"

#include <QDir>

#include <map>

namespace online_list_test {

std::shared_ptr<IIni> listenIni(const char *Text)
{
    return CreateStringIni(QString::fromUtf8(Text));
}

// The entries are chosen for the edge cases below: two versions of one component, the same version
// with two endings, a long name, and a line too short to hold a name. The beta address lacks the
// "Tavro-" that the other series have.
const char kModulListe[] =
    "[version]\nrequired=10.00.00.00\n"
    "[Main]\nVersion=1\n"
    "[ProgUpdate]\nversion-main=11.00.08.00\nurl-main=http://h/download/Tavro-Setup.exe\n"
    "version-next=11.01.00.00\nurl-next=http://h/next/Tavro-Next.exe\n"
    "version-beta=11.02.00.00\nurl-beta=http://h/Setup-Beta.exe\n"
    "version-dev=11.03.00.00\nurl-dev=http://h/dev/Tavro-Dev.exe\n"
    "[Places]\nPlace1=updates.example/module/\n"
    "[Place1]\nABC_2020-01-01.tav\nABC_2021-05-01.tav\nABD_2022-01-01.tav\n"
    "ABC_2021-05-01.zip\nLangeKomponente_2023-03-03.tav\nkurz.tav\n";

// The online world: downloads answered from a table of addresses.
class OnlineListWorld : public ModulesWorld {
protected:
    void SetUp() override
    {
        ModulesWorld::SetUp();
        // The slash at the end lets the tests append file names directly. The folder itself
        // appears with the first stored download, because writeFile creates it.
        online = path("online/");
        GlobalState.F->SetFolder(vt3OnlineI, online);
        // A fixed program version gives the comparisons a known base.
        GlobalState.ExeVersion = QStringLiteral("11.00.07.01");
        dialoge = RegistriereAufzeichnendeTaskDialoge();
        // Follows the convention of the download hook: true means failed, false means that the
        // file was written. Every request is recorded, including those that fail.
        GlobalDownload = [this](QObject *, const QString &Url, const QString &Datei) {
            geladen.push_back(Url);
            const auto it = antworten.find(Url);
            if (it == antworten.end())
                return true;
            writeFile(Datei, it->second);
            return false;
        };
    }
    void TearDown() override
    {
        // The hook set in SetUp captures this fixture, so it has to go before the fixture does.
        GlobalDownload = [](QObject *, const QString &, const QString &) { return true; };
        ModulesWorld::TearDown();
    }
    QString online;
    // Body by address; removing an entry makes the next download of that address fail.
    std::map<QString, QByteArray> antworten;
    // Grows over the whole test and is not cleared between retrievals.
    std::vector<QString> geladen;
    std::shared_ptr<TTskDlgAufzeichnung> dialoge;
};

} // namespace online_list_test

using namespace online_list_test;

TEST(OnlineModuleList, NewestEntryOfAComponent)
{
    const TModuleInf m(listenIni(kModulListe));
    struct Fall {
        const char *komponente;
        const char *version;
        const char *datei;
    };
    // An underscore, a date and ".tav" take 15 characters, so 16 is the first length that leaves a
    // name; "kurz.tav" has 8. "LangeKomponenXY" finds "LangeKomponente" because both begin with
    // the 12 characters "LangeKompone". "AB" finds nothing, as a mere beginning of a short name is
    // no match.
    const Fall faelle[] = {
        {"ABC", "2021-05-01", "ABC_2021-05-01.tav"}, // equal versions: the first line wins
        {"ABD", "2022-01-01", "ABD_2022-01-01.tav"},
        {"abc", "", ""}, // names compare case-sensitively
        {"LangeKomponenXY", "2023-03-03", "LangeKomponente_2023-03-03.tav"}, // 12 characters count
        {"AB", "", ""},
        {"", "", ""}, // a line shorter than 16 characters has no name
    };
    for (const Fall &f : faelle) {
        EXPECT_EQ(m.NewestVersion(QString::fromLatin1(f.komponente)),
                  QString::fromLatin1(f.version))
            << f.komponente;
        EXPECT_EQ(m.NewestUpdateFile(QString::fromLatin1(f.komponente)),
                  QString::fromLatin1(f.datei))
            << f.komponente;
    }
    EXPECT_TRUE(m.VersionOk());
    EXPECT_EQ(m.Place(), QStringLiteral("updates.example/module/"));
}

TEST(OnlineModuleList, ProgramSeries)
{
    const TModuleInf m(listenIni(kModulListe));
    // The name is the part of the address from "Tavro-" on.
    EXPECT_EQ(m.ProgramName(TBeta::Main), QStringLiteral("Tavro-Setup.exe"));
    EXPECT_EQ(m.ProgramVersion(TBeta::Next), QStringLiteral("11.01.00.00"));
    EXPECT_EQ(m.ProgramUrl(TBeta::Dev), QStringLiteral("http://h/dev/Tavro-Dev.exe"));
    // Without "Tavro-" the whole address is the name, and no file name is made of it.
    EXPECT_EQ(m.ProgramName(TBeta::Beta), QStringLiteral("http://h/Setup-Beta.exe"));
    EXPECT_FALSE(IstSichererDateiname(m.ProgramName(TBeta::Beta)));

    // Without any list the queries give empty results, and the version check fails rather than
    // passes.
    const TModuleInf leer(nullptr);
    EXPECT_FALSE(leer.VersionOk());
    EXPECT_TRUE(leer.Modules()->isEmpty());
    EXPECT_TRUE(leer.ProgramUrl(TBeta::Main).isEmpty());
}

TEST_F(OnlineListWorld, SeriesAndNewerVersions)
{
    // An unknown setting such as 7 falls back to the main series.
    const std::pair<int, TBeta> serien[] = {
        {0, TBeta::Main}, {1, TBeta::Next}, {2, TBeta::Beta}, {3, TBeta::Dev}, {7, TBeta::Main}};
    for (const auto &[wert, beta] : serien) {
        kfg->SetInt(kiBetaLoadBetaUpdate, wert);
        EXPECT_EQ(BetaAusEinstellung(), beta) << wert;
    }
    EXPECT_FALSE(IstNeuereVersion(QStringLiteral("11.00.07.01")));
    EXPECT_FALSE(IstNeuereVersion(QString()));
    EXPECT_TRUE(IstNeuereVersion(QStringLiteral("11.00.07.02")));
    kfg->SetBool(kbBetaIgnoreOlder, true);
    EXPECT_TRUE(IstNeuereVersion(QStringLiteral("11.00.07.01")));
    EXPECT_TRUE(IstNeuereVersion(QString()));
}

TEST_F(OnlineListWorld, RetrievalReadsEntryFileThenList)
{
    openSettings("[Online]\nProgrammserver=http://127.0.0.1:9/\n");
    // Set again, because openSettings has just given GlobalState a new settings object.
    GlobalState.F->SetFolder(vt3OnlineI, online);
    antworten[QStringLiteral("http://127.0.0.1:9/tavro.txt")] =
        "[version]\nrequired=11.00.00.00\n[redirect]\npath=list.example/liste.txt\n";
    antworten[QStringLiteral("http://list.example/liste.txt")] = kModulListe;
    TModuleInf m(nullptr);
    EXPECT_FALSE(DownloadModuleInf(nullptr, m));
    EXPECT_EQ(geladen, (std::vector<QString>{QStringLiteral("http://127.0.0.1:9/tavro.txt"),
                                             QStringLiteral("http://list.example/liste.txt")}));
    EXPECT_EQ(m.NewestVersion(QStringLiteral("ABC")), QStringLiteral("2021-05-01"));
    EXPECT_TRUE(QFileInfo::exists(online + QStringLiteral("tavro.txt")));
    // The list is stored under a fixed name, whatever it is called on the server.
    EXPECT_TRUE(QFileInfo::exists(online + QStringLiteral("_Tavro-Module-List.txt")));
    EXPECT_TRUE(dialoge->Aufrufe.empty());

    // The list cannot be loaded now: the one stored before is read again.
    antworten.erase(QStringLiteral("http://list.example/liste.txt"));
    // A fresh object, so the version found below can only come from the stored file.
    TModuleInf neu(nullptr);
    EXPECT_FALSE(DownloadModuleInf(nullptr, neu));
    EXPECT_EQ(neu.NewestVersion(QStringLiteral("ABD")), QStringLiteral("2022-01-01"));

    // Without the entry file the retrieval is not done and the list stays.
    antworten.clear();
    EXPECT_TRUE(DownloadModuleInf(nullptr, neu));
    EXPECT_EQ(neu.NewestVersion(QStringLiteral("ABD")), QStringLiteral("2022-01-01"));
}

TEST_F(OnlineListWorld, TooOldProgramKeepsTheList)
{
    const QString zuAlt = QStringLiteral(
        "Die Operation kann leider nicht fortgesetzt werden, da das Programm, mit dem Sie gerade "
        "arbeiten, zu alt ist. Es ist mindestens folgende Programmversion nötig: 12.00.00.00");
    // Starts with a filled list, so that an unwanted replacement would show.
    TModuleInf m(listenIni(kModulListe));
    const QString einstieg = QStringLiteral("http://update.tavro.example/tavro.txt");
    antworten[einstieg] = "[version]\nrequired=12.00.00.00\n[redirect]\npath=l/x.txt\n";
    // Returns false although no list was loaded: the user has been told by a dialog, whereas true
    // stands for a missing entry file.
    EXPECT_FALSE(DownloadModuleInf(nullptr, m));
    ASSERT_EQ(dialoge->Aufrufe.size(), 1u);
    EXPECT_EQ(dialoge->Aufrufe[0].Msg, zuAlt);
    // Only the entry file was requested; the retrieval stopped before the redirect.
    EXPECT_EQ(geladen.size(), 1u);
    EXPECT_EQ(m.NewestVersion(QStringLiteral("ABC")), QStringLiteral("2021-05-01"));

    // The list itself may ask for a newer program too.
    antworten[einstieg] = "[version]\nrequired=11.00.00.00\n[redirect]\npath=l/x.txt\n";
    antworten[QStringLiteral("http://l/x.txt")] =
        "[version]\nrequired=12.00.00.00\n[Place1]\nXYZ_2024-01-01.tav\n";
    EXPECT_FALSE(DownloadModuleInf(nullptr, m));
    ASSERT_EQ(dialoge->Aufrufe.size(), 2u);
    EXPECT_EQ(dialoge->Aufrufe[1].Msg, zuAlt);
    // The rejected list was downloaded but not taken over, so its component is unknown and the old
    // entries remain.
    EXPECT_TRUE(m.NewestVersion(QStringLiteral("XYZ")).isEmpty());
    EXPECT_EQ(m.NewestVersion(QStringLiteral("ABC")), QStringLiteral("2021-05-01"));
}

TEST(OnlineModuleList, StoredFileIsReadNotWritten)
{
    QTemporaryDir d;
    const QString datei = d.filePath(QStringLiteral("_Tavro-Module-List.txt"));
    // Duplicate sections would make the engine tidy the data.
    const QByteArray inhalt = "[Place1]\nABC_2020-01-01.tav\n[Place1]\nABC_2029-01-01.tav\n";
    writeFile(datei, inhalt);
    const TModuleInf m(OnlineDateiLesen(datei));
    // The first of the two sections counts, although the second has the later date.
    EXPECT_EQ(m.NewestVersion(QStringLiteral("ABC")), QStringLiteral("2020-01-01"));
    EXPECT_EQ(readFile(datei), inhalt);
    EXPECT_TRUE(
        TModuleInf(OnlineDateiLesen(d.filePath(QStringLiteral("fehlt.txt")))).Modules()->isEmpty());
}

TEST(OnlineDownloadNames, SafeNamesAndProgress)
{
    for (const char *n : {"Tavro-Setup.exe", "ABC_2020-01-01.tav"})
        EXPECT_TRUE(IstSichererDateiname(QString::fromLatin1(n))) << n;
    // Refused are the empty name, both kinds of slash, two dots in a row, a leading dot and a line
    // break.
    for (const char *n : {"", "a/b", "a\\b", "..", "x..y", ".versteckt", "a\nb"})
        EXPECT_FALSE(IstSichererDateiname(QString::fromLatin1(n))) << n;
    // Bytes are divided by 1024 and rounded to the nearest number, exact halves to the even one:
    // 1536 is 1.5 and gives 2, 2560 is 2.5 and also gives 2, 3584 is 3.5 and gives 4.
    const std::pair<int64_t, const char *> faelle[] = {
        {0, "0KByte"},    {511, "0KByte"},  {512, "0KByte"}, {513, "1KByte"},
        {1536, "2KByte"}, {2560, "2KByte"}, {3584, "4KByte"}};
    for (const auto &[n, text] : faelle)
        EXPECT_EQ(DownloadFortschrittText(n), QString::fromLatin1(text)) << n;
}
