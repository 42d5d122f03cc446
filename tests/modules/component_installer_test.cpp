/*
 * Runs the component installer on real files in folders supplied by the fixture, while free space,
 * disk prompts, progress display and dialogs come from recording fakes. Some tests drive
 * TInstKopieren directly with a source folder, a target folder and a list of ".inf" lines; others
 * go through TInst, which finds the ".inf" itself and reports for a whole component. Failures
 * travel through one global error that HoleFehler reads, with GlobalFehlerText beside it for the
 * file or drive concerned. That error outlives a call, so tests that provoke several in a row
 * clear it with LoescheFehler in between.
 */
#include "modules/component_installer.h"

#include "modules/component_registry.h"
#include "tests/modules/modules_fixture.h"

#include "core/message_dialogs.h"
#include "core/program_state.h"
#include "core/vocabulary/last_error.h"
#include "core/vocabulary/work_catalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <tuple>

namespace {

// Answers the installer from plain fields, so a test sets the situation by assigning them before
// the call. The default of 2^40 free bytes is far above what the test files need; only tests about
// space lower it.
struct FakeMedium : IInstMedium {
    int64_t frei = int64_t(1) << 40;
    QString laufwerk = QStringLiteral("C:");
    QStringList disketten; // answers of the disk request, in turn
    QStringList diskLabels;
    // Holds the arguments in the order of the call, so a whole request can be compared with one
    // std::make_tuple.
    std::vector<std::tuple<int32_t, int, bool>> cdRequests;

    int64_t FreierPlatz(const QString &) override { return frei; }
    QString Laufwerk(const QString &) override { return laufwerk; }
    bool VerlangeCD(QObject *, int32_t Text, int hc, bool AlteCD) override
    {
        cdRequests.emplace_back(Text, hc, AlteCD);
        return true;
    }
    bool VerlangeCDPrim(QObject *, const QString &, int, const QString &, const QString &) override
    {
        return true;
    }
    QString DisketteVerlangen(QObject *, const QString &Bezeichnung) override
    {
        diskLabels << Bezeichnung;
        // takeFirst must not be called on an empty list. An exhausted queue therefore gives a null
        // string, which the copier treats as a cancelled request.
        return disketten.isEmpty() ? QString() : disketten.takeFirst();
    }
};

// Records what the copier shows and is also the way a test cancels a copy. Counters and lists only
// grow, so a test with several copies sees their sum.
struct RecordingDisplay : IInstAnzeige {
    QStringList copied;  // file names shown while copying
    // With 1, the first name finds copied.size() at 0 and is recorded; the second finds 1 >= 1 and
    // cancels. A negative value switches cancelling off.
    int cancelAfter = -1; // cancel when that many files were shown
    int begun = 0, ended = 0;
    QStringList offeredLines, offeredFiles, deleteAnswer;

    void KopierenBeginnt(QObject *, const QString &, const QString &) override { ++begun; }
    void KopierenEndet(QObject *) override { ++ended; }
    void KopierenDatei(const QString &Datei, const QString &, const QString &) override
    {
        // A call without a file name must not count, or it would shift the point at which
        // cancelAfter takes effect.
        if (Datei.isEmpty())
            return;
        if (cancelAfter >= 0 && copied.size() >= cancelAfter) {
            // The method returns nothing, so the cancel reaches the copier through the global
            // error. The refused name is not added to copied.
            SetzeFehler(feAbgebrochen);
            return;
        }
        copied << Datei;
    }
    QStringList LoeschListe(QObject *, const QStringList &Zeilen, const QStringList &Dateien) override
    {
        // The answer is returned without comparing it with the offer, which lets a test reply with
        // a file that was never offered.
        offeredLines = Zeilen;
        offeredFiles = Dateien;
        return deleteAnswer;
    }
};

// Builds the text of an ".inf" with entries numbered from 1: {"a", "b"} gives "1=a" and "2=b"
// under [Dateien]. The second argument is appended as it is, so it can add a further section; an
// empty list leaves the section without entries.
QByteArray inf(const QStringList &dateien, const QByteArray &weiter = QByteArray())
{
    QByteArray s = "[Dateien]\r\n";
    int i = 1;
    for (const QString &d : dateien)
        s += QByteArray::number(i++) + '=' + d.toUtf8() + "\r\n";
    return s + weiter;
}

// A failed ASSERT leaves only this helper, not the calling test, which then goes on without a
// finished archive.
void writeZip(const QString &file, const std::vector<std::pair<const char *, QByteArray>> &members)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(file).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const auto &[name, bytes] : members) {
        // The final 0 leaves the buffer with the caller. libzip reads it as late as zip_close, so
        // members must stay alive and unchanged until then.
        zip_source_t *s = zip_source_buffer(z, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        ASSERT_GE(zip_file_add(z, name, s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8), 0);
    }
    // The archive is written to disk only here; the earlier calls just register its members.
    ASSERT_EQ(zip_close(z), 0);
}

} // namespace

// The folder follows from the start of the name: "XPg" leads to the program root, another name
// with X and at least one more character to the language root. A lone "X" is too short for that
// and falls to the text root like the names with other initials.
TEST(ComponentInstallerNames, SourceRootFolders)
{
    const std::pair<const char *, const char *> faelle[] = {
        {"XPgFoo", "/KompProg"}, {"XLgDeu", "/KompLang"}, {"Xa", "/KompLang"},
        {"X", "/KompText"},      {"Bibel1", "/KompText"}, {"YModul", "/KompText"},
    };
    for (const auto &[name, root] : faelle)
        EXPECT_EQ(TInst::QuellKompStammVerzeichnis(QString::fromLatin1(name)),
                  QString::fromLatin1(root))
            << name;
}

// The worse state wins from either position: icCD beats icHd1 as the new value and icHd as the old
// one. StoragePlace below shows the same ranking over the files of whole components.
TEST(ComponentInstallerNames, WorseOfTwoStates)
{
    const std::tuple<TTextKomponenteDateiZustand, TTextKomponenteDateiZustand,
                     TTextKomponenteDateiZustand>
        faelle[] = {
            {icHd1, icCD, icCD},   {icHd, icHd2, icHd2}, {icCD, icHd, icCD},
            {icHdCd, icHd1, icHdCd}, {icNix, icCD, icNix}, {icHd, icUndef, icUndef},
        };
    for (const auto &[alt, neu, ergebnis] : faelle)
        EXPECT_EQ(TInst::SetzeTextKomponenteDateiZustand(alt, neu), ergebnis) << int(alt) << int(neu);
}

// A marked entry has the form ">size:flag|name|label", the label being optional. Without the
// leading ">" the whole text is the name, even if it contains a slash.
TEST(ComponentInstallerNames, InfEntries)
{
    TInfEintrag e = InfEintragZerlegen(QStringLiteral(">4096:B|f.dat"));
    EXPECT_TRUE(e.Markiert);
    EXPECT_EQ(e.Groesse, 4096);
    EXPECT_EQ(e.Flag, QLatin1Char('B'));
    EXPECT_EQ(e.Name, QStringLiteral("f.dat"));
    e = InfEintragZerlegen(QStringLiteral(">12:X|arch.zip|Disk 1"));
    EXPECT_EQ(e.Flag, QLatin1Char('X'));
    EXPECT_EQ(e.Name, QStringLiteral("arch.zip"));
    EXPECT_EQ(e.Bezeichnung, QStringLiteral("Disk 1"));
    // A size that is no number becomes 0 and does not make the entry fail.
    e = InfEintragZerlegen(QStringLiteral(">zz:L|a"));
    EXPECT_EQ(e.Groesse, 0);
    e = InfEintragZerlegen(QStringLiteral("sub/a.txt"));
    EXPECT_FALSE(e.Markiert);
    EXPECT_EQ(e.Name, QStringLiteral("sub/a.txt"));
    // Only the first "=" separates key and value, so later ones stay in the value. A line without
    // any is returned whole.
    EXPECT_EQ(InfZeilenWert(QStringLiteral("k=a=b")), QStringLiteral("a=b"));
    EXPECT_EQ(InfZeilenWert(QStringLiteral("ohne")), QStringLiteral("ohne"));
}

// Wires a TInst to the fakes and keeps pointers to them, so a test can change their answers
// between two calls and read the records afterwards. GoogleTest builds a new fixture object for
// each test, so counters and queues start fresh.
class ComponentInstaller : public ModulesWorld {
protected:
    void SetUp() override
    {
        // The base set-up comes first; the fakes and the recording dialogs are then put on top of
        // the world it has prepared.
        ModulesWorld::SetUp();
        inst.Medium = medium_;
        inst.Anzeige = display;
        dialogs = RegistriereAufzeichnendeTaskDialoge();
    }

    // Only forms the path below the text root; the folder need not exist yet.
    QString mediumComp(const QString &comp) const
    {
        return medium + QStringLiteral("/KompText/") + comp;
    }

    TInst inst;
    // The underscore keeps the fake apart from medium, the path of the medium's folder.
    std::shared_ptr<FakeMedium> medium_ = std::make_shared<FakeMedium>();
    std::shared_ptr<RecordingDisplay> display = std::make_shared<RecordingDisplay>();
    // Antworten holds the replies to coming dialogs, Aufrufe the dialogs shown so far.
    std::shared_ptr<TTskDlgAufzeichnung> dialogs;
};

// With no ".inf" anywhere the plain path under /KompText is returned, so callers still get a
// usable name for an error message. Once "quorvin" holds the only ".inf" it wins, and it loses
// again as soon as the medium's own root has one.
TEST_F(ComponentInstaller, SourceFolderIsTheFirstHoldingTheInf)
{
    EXPECT_EQ(inst.QuellKompVerzeichnis(QStringLiteral("Bibel1")), mediumComp("Bibel1"));
    writeFile(medium + "/quorvin/KompText/Bibel1/Bibel1.inf", inf({"a.txt"}));
    EXPECT_EQ(inst.QuellKompVerzeichnis(QStringLiteral("Bibel1")),
              medium + "/quorvin/KompText/Bibel1");
    // Media written on a case-blind system are found ignoring case.
    writeFile(medium + "/KOMPTEXT/bibel1/BIBEL1.INF", inf({"a.txt"}));
    // The result carries the spelling found on the disk, not the one asked for; on a
    // case-sensitive file system the requested spelling would not open.
    EXPECT_EQ(inst.QuellKompVerzeichnis(QStringLiteral("Bibel1")), medium + "/KOMPTEXT/bibel1");
}

// The version is a day number counted from 1899-12-30. A missing ".inf" gives -1, an ".inf" whose
// files are all absent gives 0, and otherwise the newest date among the counted files decides.
TEST_F(ComponentInstaller, InstalledVersion)
{
    EXPECT_EQ(InstallierteVersion(data + "/Bibel1", QStringLiteral("Bibel1.inf")), -1);
    EXPECT_EQ(VersionsdatumText(-1), QStringLiteral("1899-12-29"));
    EXPECT_EQ(VersionsdatumText(0), QStringLiteral("1899-12-30"));
    // Two entries must not count: the marked c.txt, later dated 2030, and "../x", dated 2031,
    // which leaves the folder. Of the others sub/b.txt is newest, hence 2021-03-04.
    writeFile(data + "/Bibel1/Bibel1.inf", inf({"a.txt", "sub/b.txt", ">4:B|c.txt", "../x"}));
    EXPECT_EQ(InstallierteVersion(data + "/Bibel1", QStringLiteral("Bibel1.inf")), 0);
    writeFile(data + "/Bibel1/a.txt");
    writeFile(data + "/Bibel1/sub/b.txt");
    writeFile(data + "/Bibel1/c.txt");
    writeFile(data + "/x");
    setModified(data + "/Bibel1/a.txt", QDateTime(QDate(2020, 5, 1), QTime(23, 59)));
    setModified(data + "/Bibel1/sub/b.txt", QDateTime(QDate(2021, 3, 4), QTime(8, 0)));
    setModified(data + "/Bibel1/c.txt", QDateTime(QDate(2030, 1, 1), QTime(8, 0)));
    setModified(data + "/x", QDateTime(QDate(2031, 1, 1), QTime(8, 0)));
    const double v = InstallierteVersion(data + "/Bibel1", QStringLiteral("Bibel1.inf"));
    EXPECT_EQ(VersionsdatumText(v), QStringLiteral("2021-03-04"));
}

TEST_F(ComponentInstaller, SpaceNeed)
{
    const QString von = mediumComp("K"), nach = data + "/K";
    writeFile(von + "/plain.txt", QByteArray(300, 'a'));
    writeFile(nach + "/plain.txt", QByteArray(100, 'a'));
    writeFile(nach + "/big.dat", QByteArray(1000, 'b'));
    // Traced by entry: plain.txt adds 300 to the total and 300 - 100 to the need, as its old copy
    // is replaced; big.dat adds 4096 and 4096 - 1000. The L and x entries add 500 and 7 to the
    // total only. Comment, blank line and missing file add nothing, so the need is 3296 and the
    // total 4903.
    const QStringList liste = {"1=plain.txt", "2=>4096:B|big.dat", "3=>500:L|l.dat",
                               ";4=comment.txt", "", "5=>7:x|x.dat", "6=missing.txt"};
    // The starting value -1 shows that the call fills in all three results.
    int64_t need = -1, total = -1, frei = -1;
    inst.PlatzbedarfListe(von, nach, liste, need, total, frei);
    // A file missing from the medium is no error while space is being counted; the copy itself
    // reports it.
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(need, 200 + 4096 - 1000);
    EXPECT_EQ(total, 300 + 4096 + 500 + 7);
    EXPECT_EQ(frei, medium_->frei);
}

// The limit is exact: 1001 bytes do not fit into 1000 but do fit into 1001. The check comes before
// the first file is written, so a refusal leaves no partial copy.
TEST_F(ComponentInstaller, TooLittleSpaceCopiesNothing)
{
    const QString von = mediumComp("K"), nach = data + "/K";
    writeFile(von + "/a.txt", QByteArray(1001, 'a'));
    medium_->frei = 1000;
    TInstKopieren k(*medium_, *display);
    k.Von = von;
    k.Nach = nach;
    k.DateiListe = {"1=a.txt"};
    k.CopyExeute(ZuHd);
    EXPECT_EQ(HoleFehler(), feZuWenigPlatz);
    // The error text names the drive, as returned by the fake's Laufwerk.
    EXPECT_EQ(GlobalFehlerText.get(), QStringLiteral("C:"));
    EXPECT_FALSE(QFileInfo::exists(nach + "/a.txt"));
    medium_->frei = 1001;
    // Clears the first refusal, so the next check can only see an error of the second run.
    LoescheFehler();
    k.CopyExeute(ZuHd);
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_TRUE(QFileInfo::exists(nach + "/a.txt"));
}

// The flag decides what a target gets. Unmarked files are copied for both targets, B files only
// for ZuHd, while L and x files are deleted from the target even though the medium has them.
TEST_F(ComponentInstaller, CopyByTargetAndFlag)
{
    struct Fall {
        TInstZiel ziel;
        bool plainDa, bDa, lDa, xDa;
    };
    const Fall faelle[] = {{ZuHd, true, true, false, false}, {ZuHalb, true, false, false, false}};
    for (const Fall &f : faelle) {
        const QString von = mediumComp("K"), nach = data + "/K";
        // The second round needs an empty target, or files left by the first would hide a missing
        // copy.
        QDir(nach).removeRecursively();
        for (const char *n : {"sub/plain.txt", "big.dat", "l.dat", "x.dat"})
            writeFile(von + '/' + n, "neu");
        for (const char *n : {"big.dat", "l.dat", "x.dat"}) {
            writeFile(nach + '/' + n, "alt");
            // The old date makes these copies older than the medium's, so an up-to-date check
            // cannot be the reason for leaving them alone.
            setModified(nach + '/' + n, QDateTime(QDate(2001, 1, 1), QTime(0, 0)));
        }
        TInstKopieren k(*medium_, *display);
        k.Von = von;
        k.Nach = nach;
        k.DateiListe = {"1=sub/plain.txt", "2=>4096:B|big.dat", "3=>5:L|l.dat", "4=>5:x|x.dat"};
        k.CopyExeute(f.ziel);
        EXPECT_EQ(HoleFehler(), 0);
        EXPECT_EQ(readFile(nach + "/sub/plain.txt"), QByteArray("neu")) << int(f.ziel);
        // For ZuHalb the old big.dat is not merely left uncopied, it is removed.
        EXPECT_EQ(QFileInfo::exists(nach + "/big.dat"), f.bDa) << int(f.ziel);
        if (f.bDa) {
            EXPECT_EQ(readFile(nach + "/big.dat"), QByteArray("neu"));
        }
        EXPECT_FALSE(QFileInfo::exists(nach + "/l.dat")) << int(f.ziel);
        EXPECT_FALSE(QFileInfo::exists(nach + "/x.dat")) << int(f.ziel);
    }
}

TEST_F(ComponentInstaller, UpToDateTargetsAreNotCopiedAgain)
{
    const QString von = mediumComp("K"), nach = data + "/K";
    const QDateTime t(QDate(2022, 2, 2), QTime(10, 0));
    writeFile(von + "/same.txt", "medium");
    writeFile(nach + "/same.txt", "platte");
    setModified(von + "/same.txt", t);
    setModified(nach + "/same.txt", t);
    writeFile(von + "/old.txt", "medium");
    writeFile(nach + "/old.txt", "platte");
    setModified(von + "/old.txt", t);
    setModified(nach + "/old.txt", t.addDays(-1));
    TInstKopieren k(*medium_, *display);
    k.Von = von;
    k.Nach = nach;
    k.DateiListe = {"1=same.txt", "2=old.txt"};
    k.CopyExeute(ZuHd);
    EXPECT_EQ(readFile(nach + "/same.txt"), QByteArray("platte"));
    EXPECT_EQ(readFile(nach + "/old.txt"), QByteArray("medium"));
    // The copy must take over the source's date. With the time of copying instead,
    // InstallierteVersion would report the day of installation, and the target would look newer
    // than its source.
    EXPECT_EQ(QFileInfo(nach + "/old.txt").lastModified(), t);
}

TEST_F(ComponentInstaller, CancelStopsAfterTheCurrentFile)
{
    const QString von = mediumComp("K"), nach = data + "/K";
    for (const char *n : {"a", "b", "c"})
        writeFile(von + '/' + n, n);
    // Lets "a" through and cancels when "b" is announced. The copier has to look at the global
    // error after showing a name, or "b" would still be written.
    display->cancelAfter = 1;
    TInstKopieren k(*medium_, *display);
    k.Von = von;
    k.Nach = nach;
    k.DateiListe = {"1=a", "2=b", "3=c"};
    k.CopyExeute(ZuHd);
    EXPECT_EQ(HoleFehler(), feAbgebrochen);
    EXPECT_TRUE(QFileInfo::exists(nach + "/a"));
    EXPECT_FALSE(QFileInfo::exists(nach + "/b"));
    EXPECT_FALSE(QFileInfo::exists(nach + "/c"));
}

// The gap is placed first in the list: although "b" is there and could be copied, the copy ends at
// "a".
TEST_F(ComponentInstaller, MissingSourceFileStopsTheCopy)
{
    const QString von = mediumComp("K"), nach = data + "/K";
    writeFile(von + "/b", "b");
    TInstKopieren k(*medium_, *display);
    k.Von = von;
    k.Nach = nach;
    k.DateiListe = {"1=a", "2=b"};
    k.CopyExeute(ZuHd);
    EXPECT_EQ(HoleFehler(), feDateiFehlt);
    EXPECT_FALSE(QFileInfo::exists(nach + "/b"));
}

// Covers the ways a list can point elsewhere: "..", the same with a backslash, an absolute path
// and a drive letter. The backslash forms must be refused on systems where it is an ordinary
// character too.
TEST_F(ComponentInstaller, NamesLeavingTheFolderAreRefused)
{
    const QString von = mediumComp("K"), nach = data + "/K";
    writeFile(von + "/a", "a");
    writeFile(data + "/victim", "keep");
    writeFile(path("outside"), "keep");
    // Each list starts with a valid entry. That "a" is absent afterwards shows that all names are
    // checked before the first file is copied.
    const QStringList boese[] = {
        {"1=a", "2=../victim"}, {"1=a", "2=>1:L|..\\victim"}, {"1=a", "2=/etc/passwd"},
        {"1=a", "2=C:\\x"},
    };
    for (const QStringList &liste : boese) {
        LoescheFehler();
        TInstKopieren k(*medium_, *display);
        k.Von = von;
        k.Nach = nach;
        k.DateiListe = liste;
        k.CopyExeute(ZuHd);
        EXPECT_EQ(HoleFehler(), feDateiDefekt) << liste.join(' ').toStdString();
        EXPECT_FALSE(QFileInfo::exists(nach + "/a"));
    }
    EXPECT_EQ(readFile(data + "/victim"), QByteArray("keep"));

    // A link inside the component's folder does not lead out of it.
    QDir().mkpath(nach);
    ASSERT_TRUE(QFile::link(root.path(), nach + "/link"));
    LoescheFehler();
    TInstKopieren k(*medium_, *display);
    k.Von = von;
    k.Nach = nach;
    // An L entry asks for deletion in the target, so following the link would remove the file
    // "outside" in the temporary root.
    k.DateiListe = {"1=>1:L|link/outside"};
    k.CopyExeute(ZuHd);
    EXPECT_EQ(readFile(path("outside")), QByteArray("keep"));
}

TEST_F(ComponentInstaller, MoveToDiskAndRemoveAgain)
{
    const QString src = mediumComp("Bibel1");
    // The ".inf" lists itself, which is how it gets to the disk along with the other files and is
    // shown as the first of them.
    writeFile(src + "/Bibel1.inf", inf({"Bibel1.inf", "a.txt", "sub/b.txt"}));
    writeFile(src + "/a.txt", "A");
    writeFile(src + "/sub/b.txt", "B");
    EXPECT_TRUE(inst.KomponenteAufFestplatte(nullptr, QStringLiteral("Bibel1")));
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(readFile(data + "/Bibel1/sub/b.txt"), QByteArray("B"));
    // Three files but one begin and one end: the display is opened once per component, not per
    // file.
    EXPECT_EQ(display->begun, 1);
    EXPECT_EQ(display->ended, 1);
    EXPECT_EQ(display->copied, (QStringList{"Bibel1.inf", "a.txt", "sub/b.txt"}));

    EXPECT_TRUE(inst.KomponenteVerschieben(nullptr, ZuMuell, QStringLiteral("Bibel1")));
    EXPECT_FALSE(QFileInfo::exists(data + "/Bibel1/a.txt"));
    EXPECT_FALSE(QFileInfo::exists(data + "/Bibel1/Bibel1.inf"));
    // The sub-folder stays (only the component's folder is removed when empty).
    EXPECT_TRUE(QFileInfo::exists(data + "/Bibel1/sub"));
    // Removal works on the installed copy only; the medium keeps its files.
    EXPECT_TRUE(QFileInfo::exists(src + "/a.txt"));
}

// Without a sub-folder nothing is left after the listed files are gone, so the component's folder
// goes as well.
TEST_F(ComponentInstaller, RemovingEmptiesAndDropsTheFolder)
{
    writeFile(data + "/Bibel2/Bibel2.inf", inf({"Bibel2.inf", "a.txt"}));
    writeFile(data + "/Bibel2/a.txt");
    EXPECT_TRUE(inst.KomponenteVerschieben(nullptr, ZuMuell, QStringLiteral("Bibel2")));
    EXPECT_FALSE(QFileInfo::exists(data + "/Bibel2"));
}

// Two components are kept whatever the target: the one whose name is "XLg" plus the current
// Sprachkuerzel, and the one entered in GesangbuchSprachkomponente. Both calls still return true,
// so a caller cannot tell from the result that nothing was removed.
TEST_F(ComponentInstaller, ProtectedComponentsAreNotRemoved)
{
    // Sprachkuerzel is static and shared with other tests, so it is put back at the end. The
    // checks in between use EXPECT, as a failing ASSERT would leave the test before that.
    const QString alt = TLowLang::Sprachkuerzel;
    TLowLang::Sprachkuerzel = QStringLiteral("OvDeu");
    writeFile(data + "/XLgOvDeu/XLgOvDeu.inf", inf({"t.txt"}));
    writeFile(data + "/XLgOvDeu/t.txt");
    writeFile(data + "/XLgGes/XLgGes.inf", inf({"t.txt"}));
    writeFile(data + "/XLgGes/t.txt");
    inst.GesangbuchSprachkomponente = QStringLiteral("XLgGes");
    EXPECT_TRUE(inst.KomponenteVerschieben(nullptr, ZuMuell, QStringLiteral("XLgOvDeu")));
    EXPECT_TRUE(inst.KomponenteVerschieben(nullptr, ZuCd, QStringLiteral("XLgGes")));
    EXPECT_TRUE(QFileInfo::exists(data + "/XLgOvDeu/t.txt"));
    EXPECT_TRUE(QFileInfo::exists(data + "/XLgGes/t.txt"));
    TLowLang::Sprachkuerzel = alt;
}

TEST_F(ComponentInstaller, RemovingACopyComponentAsksFirst)
{
    writeFile(data + "/Bibel1/Bibel1.inf",
              inf({"a.txt"}, "[Programminformation]\r\nKopieren=1\r\n"));
    writeFile(data + "/Bibel1/a.txt");
    EXPECT_TRUE(inst.Kopieren(QStringLiteral("Bibel1")));
    // Answering no keeps the files but is not a failure, so the call still returns true.
    dialogs->Antworten = {mrNo};
    EXPECT_TRUE(inst.KomponenteVerschieben(nullptr, ZuCd, QStringLiteral("Bibel1")));
    // ASSERT is needed here, because the next lines index the first dialog.
    ASSERT_EQ(dialogs->Aufrufe.size(), 1u);
    EXPECT_TRUE(dialogs->Aufrufe[0].Msg.contains(QStringLiteral("'Bibel1'")));
    EXPECT_TRUE(dialogs->Aufrufe[0].Buttons.Enthaelt(mbHelp));
    EXPECT_TRUE(QFileInfo::exists(data + "/Bibel1/a.txt"));
    dialogs->Antworten = {mrYes};
    EXPECT_TRUE(inst.KomponenteVerschieben(nullptr, ZuCd, QStringLiteral("Bibel1")));
    EXPECT_FALSE(QFileInfo::exists(data + "/Bibel1/a.txt"));
}

TEST_F(ComponentInstaller, KopierenFlag)
{
    EXPECT_FALSE(inst.Kopieren(QStringLiteral("Bibel2")));
    // Unlike InfDateiSuchen, the question about the flag leaves no error behind when there is no
    // ".inf".
    EXPECT_EQ(HoleFehler(), 0);
    writeFile(mediumComp("XLgOvDeu") + "/XLgOvDeu.inf",
              inf({}, "[Programminformation]\r\nKopieren=1\r\n"));
    EXPECT_FALSE(inst.Kopieren(QStringLiteral("XLgOvDeu")));
    writeFile(mediumComp("Bibel2") + "/Bibel2.inf", inf({}, "[Programminformation]\r\nKopieren=0\r\n"));
    EXPECT_FALSE(inst.Kopieren(QStringLiteral("Bibel2")));
}

// Of two ".inf" files the newer one is used, and with equal dates the one on the medium. If only
// one exists it is taken without comparing, and if there is none the error names the path on the
// medium.
TEST_F(ComponentInstaller, InfFileChoice)
{
    EXPECT_TRUE(inst.InfDateiSuchen(QStringLiteral("Bibel1")).isEmpty());
    EXPECT_EQ(HoleFehler(), feDateiFehlt);
    EXPECT_EQ(GlobalFehlerText.get(), mediumComp("Bibel1") + "/Bibel1.inf");
    LoescheFehler();
    const QString ziel = data + "/Bibel1/Bibel1.inf";
    const QString quelle = mediumComp("Bibel1") + "/Bibel1.inf";
    writeFile(ziel, inf({"z"}));
    EXPECT_EQ(inst.InfDateiSuchen(QStringLiteral("Bibel1")), ziel);
    writeFile(quelle, inf({"q"}));
    const QDateTime t(QDate(2023, 1, 1), QTime(0, 0));
    setModified(quelle, t);
    setModified(ziel, t.addDays(1));
    EXPECT_EQ(inst.InfDateiSuchen(QStringLiteral("Bibel1")), ziel);
    setModified(ziel, t);
    EXPECT_EQ(inst.InfDateiSuchen(QStringLiteral("Bibel1")), quelle);
    QStringList l;
    inst.LeseDateienAusInf(QStringLiteral("Bibel1"), l);
    // The lines keep their "1=" key; InfZeilenWert is what takes it off.
    EXPECT_EQ(l, QStringList{"1=q"});
    // Program components keep their ".inf" in the program folder.
    writeFile(prog + "/XPgTool.inf", inf({"p"}));
    EXPECT_EQ(inst.InfDateiSuchen(QStringLiteral("XPgTool")), prog + "/XPgTool.inf");
}

TEST_F(ComponentInstaller, StoragePlace)
{
    struct Fall {
        const char *name;
        QStringList liste;
        std::vector<const char *> dateien; // relative to the temporary root
        TTextKomponenteDateiZustand erwartet;
    };
    // The worst file decides for the component. In T1 only a B file is missing, giving icHdCd; in
    // T2 one file is still on the medium, giving icCD; T3 and T4 find one in the first or second
    // alternative folder. Absent L and X files do not count in T5, but the x entry in T6 makes it
    // icNix, as does the name leaving the folder in T7, although data/a exists.
    const std::vector<Fall> faelle = {
        {"T1", {"a", ">9:B|b"}, {"data/T1/a"}, icHdCd},
        {"T2", {"a", "c"}, {"data/T2/a", "medium/KompText/T2/c"}, icCD},
        {"T3", {"a", "c"}, {"data/T3/a", "alt1/T3/c"}, icHd1},
        {"T4", {"a", "c"}, {"alt2/T4/a", "data/T4/c"}, icHd2},
        {"T5", {"a", "c", ">1:L|l", ">1:X|z.zip|D"}, {"data/T5/a", "data/T5/c"}, icHd},
        {"T6", {"a", ">1:x|x"}, {"data/T6/a"}, icNix},
        {"T7", {"a", "../a"}, {"data/T7/a", "data/a"}, icNix},
    };
    for (const Fall &f : faelle) {
        const QString n = QString::fromLatin1(f.name);
        writeFile(data + '/' + n + '/' + n + ".inf", inf(f.liste));
        for (const char *d : f.dateien)
            writeFile(path(QString::fromLatin1(d)));
        EXPECT_EQ(inst.PruefeDateienUeberall(n), f.erwartet) << f.name;
    }
    // The file list may come from the medium alone.
    writeFile(mediumComp("T8") + "/T8.inf", inf({"a"}));
    writeFile(mediumComp("T8") + "/a");
    EXPECT_EQ(inst.PruefeDateienUeberall(QStringLiteral("T8")), icCD);
    // An ".inf" without entries does not count; none at all is icNix.
    writeFile(data + "/T9/T9.inf", inf({}, ";nur Kommentar\r\n"));
    EXPECT_EQ(inst.PruefeDateienUeberall(QStringLiteral("T9")), icNix);
    EXPECT_EQ(inst.PruefeDateienUeberall(QStringLiteral("Fehlt")), icNix);
    // Even the component without any ".inf" leaves no error: icNix is the whole answer.
    EXPECT_EQ(HoleFehler(), 0);
    // No ".inf" was written for this name, yet it counts as present on the disk.
    EXPECT_EQ(inst.PruefeDateienUeberall(QStringLiteral("YModul")), icHd);
}

TEST_F(ComponentInstaller, ArchiveEntryAsksForTheDiskAndUnpacks)
{
    const QString von = mediumComp("K"), nach = data + "/K";
    QDir().mkpath(von);
    writeZip(path("disk/teil.zip"), {{"eins.txt", "1"}, {"unter/zwei.txt", "2"}});
    // The first folder lacks the archive, so a dialog is shown and the same label is requested
    // again; the second answer has it.
    medium_->disketten = {path("nodisk"), path("disk")};
    TInstKopieren k(*medium_, *display);
    k.Von = von;
    k.Nach = nach;
    k.DateiListe = {"1=>10:X|teil.zip|Diskette 1"};
    k.CopyExeute(ZuHd);
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(medium_->diskLabels, (QStringList{"Diskette 1", "Diskette 1"}));
    // The missing archive on the first answer was shown.
    ASSERT_EQ(dialogs->Aufrufe.size(), 1u);
    EXPECT_EQ(readFile(nach + "/eins.txt"), QByteArray("1"));
    EXPECT_EQ(readFile(nach + "/unter/zwei.txt"), QByteArray("2"));
    ASSERT_EQ(medium_->cdRequests.size(), 1u);
    EXPECT_EQ(medium_->cdRequests[0], std::make_tuple(int32_t(3000016), 12102, false));

    // Cancelling the disk request cancels the copy.
    LoescheFehler();
    // Both answers are used up by now, so the fake returns a null string.
    k.CopyExeute(ZuHd);
    EXPECT_EQ(HoleFehler(), feAbgebrochen);

    // An archive with a member leaving the folder is refused whole.
    LoescheFehler();
    // The valid member comes first, so its absence afterwards shows that all member names are
    // checked before unpacking starts. From data/K the other one would land in data.
    writeZip(path("disk/teil.zip"), {{"gut.txt", "1"}, {"../boese.txt", "2"}});
    medium_->disketten = {path("disk")};
    k.CopyExeute(ZuHd);
    EXPECT_EQ(HoleFehler(), feDateiDefekt);
    EXPECT_FALSE(QFileInfo::exists(nach + "/gut.txt"));
    EXPECT_FALSE(QFileInfo::exists(data + "/boese.txt"));
}

TEST_F(ComponentInstaller, OldEditionsAndSuperfluousFiles)
{
    openSettings("[Komponenten32]\r\nBibel1=%\r\nBibel2=%\r\n");
    writeFile(data + "/Bibel2/Bibel2.inf", inf({"Bibel2.inf", "t.txt"}));
    writeFile(data + "/Bibel2/t.txt");
    writeFile(data + "/alt/ueber.dat");
    writeFile(data + "/keep.dat");
    // A 0 closes a group and -1 the table. Within a group the newer edition stands before those it
    // replaces, so {1, 2} makes 2 the predecessor of 1, and the group with 6 and 7 is passed over.
    inst.Vorgaengertabelle = {6, 7, 0, 1, 2, 0, -1};
    QList<int32_t> gefragt;
    // The function refers to the local list but stays stored in inst, so it may only be called
    // while this test body runs.
    inst.UeberfluessigeDateien = [&](int32_t nr, const QString &) {
        gefragt << nr;
        return nr == 2 ? QStringList{"alt/ueber.dat"} : QStringList{};
    };
    // The reply also names keep.dat, which was not offered; the installer has to compare the reply
    // with its own offer before deleting.
    display->deleteAnswer = {"alt/ueber.dat", "keep.dat"}; // only offered ones go
    dialogs->Antworten = {mrYes};
    inst.AlteTextausgabenLoeschen(nullptr, QStringLiteral("Bibel1"));
    // The search for superfluous files starts with the edition being added and goes on through its
    // predecessors.
    EXPECT_EQ(gefragt, (QList<int32_t>{1, 2}));
    EXPECT_FALSE(QFileInfo::exists(data + "/alt/ueber.dat"));
    // A folder emptied by the deletion is removed too.
    EXPECT_FALSE(QFileInfo::exists(data + "/alt"));
    EXPECT_TRUE(QFileInfo::exists(data + "/keep.dat"));
    // value(0) gives an empty string if nothing was offered, so the check fails cleanly where an
    // index would be out of range.
    EXPECT_TRUE(display->offeredLines.value(0).contains(QStringLiteral("'Bibelausgabe 2'")));
    ASSERT_EQ(dialogs->Aufrufe.size(), 1u);
    EXPECT_EQ(dialogs->Aufrufe[0].Msg,
              QStringLiteral("Durch die Einbindung der Textausgabe\n'Hauptbibel'\nkann die "
                             "Vorgängerversion\n'Bibelausgabe 2'\ngelöscht werden, um Platz zu "
                             "sparen. Durchführen?"));
    // Agreeing removes both the files and the entry in the settings; the edition just added keeps
    // its entry.
    EXPECT_FALSE(QFileInfo::exists(data + "/Bibel2"));
    EXPECT_FALSE(IstKomponenteEingetragen(QStringLiteral("Bibel2")));
    EXPECT_TRUE(IstKomponenteEingetragen(QStringLiteral("Bibel1")));

    // The newer edition is never offered for removal by the older one.
    gefragt.clear();
    dialogs->Aufrufe.clear();
    inst.AlteTextausgabenLoeschen(nullptr, QStringLiteral("Bibel2"));
    // From 2 the next number in the table is the closing 0, so no other edition is reached and no
    // dialog appears.
    EXPECT_EQ(gefragt, QList<int32_t>{2});
    EXPECT_TRUE(dialogs->Aufrufe.empty());
}

// Tests the real medium class instead of the fake. With no product and check file configured,
// VerlangeCD returns false and sets no error; with them configured but the file absent it returns
// false with feAbgebrochen; once the file lies on the medium it returns true.
TEST_F(ComponentInstaller, SystemMediumWithoutUserInterface)
{
    TSystemInstMedium m;
    EXPECT_FALSE(m.VerlangeCD(nullptr, 3000016, 12102, false));
    EXPECT_EQ(HoleFehler(), 0);
    kfg->SetString(ksOemLetztesProdukt, QStringLiteral("A & B"));
    kfg->SetString(ksOemLetztesCheckfile, QStringLiteral("produkt.chk"));
    EXPECT_FALSE(m.VerlangeCD(nullptr, 3000016, 12102, false));
    EXPECT_EQ(HoleFehler(), feAbgebrochen);
    LoescheFehler();
    writeFile(medium + "/produkt.chk");
    EXPECT_TRUE(m.VerlangeCD(nullptr, 3000016, 12102, false));
    // The folder does not exist yet, as before a first installation, but its drive must still
    // yield a size.
    EXPECT_GT(m.FreierPlatz(data + "/noch/nicht/da"), 0);
    EXPECT_FALSE(m.Laufwerk(data).isEmpty());
    EXPECT_TRUE(m.DisketteVerlangen(nullptr, QStringLiteral("D")).isEmpty());
    // Nothing is checked afterwards; the call only has to return.
    TSystemComServerRegistrierung().RegistiereMistFuerTx();
}

TEST_F(ComponentInstaller, ACopyWhoseErrorWasShownReportsFalse)
{
    // The old entry shows that the list is emptied even when the file cannot be read.
    QStringList l{"stale"};
    inst.LeseDateienAusInfSpez(path("nirgends.inf"), l);
    EXPECT_TRUE(l.isEmpty());
    EXPECT_EQ(HoleFehler(), feDateiFehlt);
    EXPECT_EQ(GlobalFehlerText.get(), path("nirgends.inf"));

    // No ".inf" on the medium: the error is shown and cleared.
    EXPECT_FALSE(inst.KomponenteAufFestplatte(nullptr, QStringLiteral("Bibel1")));
    EXPECT_EQ(HoleFehler(), 0);
    ASSERT_EQ(dialogs->Aufrufe.size(), 1u);

    // Too little space: shown, nothing copied.
    writeFile(mediumComp("Bibel2") + "/Bibel2.inf", inf({"a.txt"}));
    writeFile(mediumComp("Bibel2") + "/a.txt", QByteArray(50, 'a'));
    // The listed file needs 50 bytes, so 10 are too few.
    medium_->frei = 10;
    EXPECT_FALSE(inst.KomponenteAufFestplatte(nullptr, QStringLiteral("Bibel2")));
    // The record still holds the dialog of the previous failure, hence two.
    EXPECT_EQ(dialogs->Aufrufe.size(), 2u);
    EXPECT_FALSE(QFileInfo::exists(data + "/Bibel2/a.txt"));
}
