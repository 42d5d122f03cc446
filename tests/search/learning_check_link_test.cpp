// A link to a learning-check file: found beside the sample work, shown
// through the hook the program sets, and a copy taken out of a work deleted
// afterwards.
#include "shell/ui/learning_check_link.h"

#include "core/program_helpers.h"
#include "core/program_state.h"
#include "shell/ui/main_form_logic.h"
#include "tests/support/fixture_works.h"
#include "tests/support/sample_work.h"
#include "textengine/works/bible_work.h"
#include "core/vocabulary/last_error.h"
#include "tests/support/test_application.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One recorded call of the GlobalLernzielkontrolleZeigen hook. SetUp fills it by aggregate
// initialisation in the order of the hook's parameters, so the fields must keep this order:
// swapping the two strings or the two ints would still compile and mix up the values.
struct LinkAufruf {
    QString ergebnisse;
    QString daten;
    int frage = 0;
    int abschnitt = 0;
    // Bytes of the file at `daten` as they were during the hook call, or empty if it could not be
    // opened. The tests need them because a copy from an archive no longer exists once
    // LernzielkontrolleOeffnen has returned.
    QByteArray inhalt;
};

// Gives each test its own personal and temporary folder and replaces the dialog with a recorder,
// so the tests check what was passed to the hook and what is left on disk.
class LearningCheckLink : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testApplication(); }
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The folders are set after Init, so that the test's own paths are the last ones written
        // to the global state.
        GlobalState.Init();
        persoenlich = dir.filePath(QStringLiteral("pers"));
        temp = dir.filePath(QStringLiteral("tmp"));
        QDir().mkpath(persoenlich);
        QDir().mkpath(temp);
        GlobalState.F->SetFolder(vt5Personal, persoenlich);
        GlobalState.F->SetFolder(vt2Temp, temp);
        // Captures `this`, so the hook must not outlive the fixture object; TearDown clears it.
        GlobalLernzielkontrolleZeigen = [this](QWidget *, const QString &e, const QString &d, int f,
                                               int a) {
            LinkAufruf r{e, d, f, a, {}};
            QFile q(d);
            // Reads the file inside the hook, the one moment at which a temporary copy can still
            // be inspected.
            if (q.open(QIODevice::ReadOnly))
                r.inhalt = q.readAll();
            aufrufe.push_back(r);
        };
    }
    // Without this, a call made after the test would write into the `aufrufe` of a destroyed
    // fixture.
    void TearDown() override { GlobalLernzielkontrolleZeigen = nullptr; }

    // Removes the folder tree in its destructor, so nothing a test writes below it survives the
    // test.
    QTemporaryDir dir;
    QString persoenlich;
    QString temp;
    std::vector<LinkAufruf> aufrufe;
};

TEST_F(LearningCheckLink, SampleQuestionFileBesideTheWork)
{
    const QString ordner = sampleWorkFolder(QStringLiteral("KJV_Bibelkunde.lzk"));
    ASSERT_FALSE(ordner.isEmpty()) << kNoSampleWork;
    LoescheFehler();
    RegistriereBibelKlassen();
    // The sample is written in the coded form the fixture works read.
    registriereFixtureBibel(QStringLiteral("KJV"));
    SampleWork beispiel(ordner);
    // Slot 0 means that the work was not loaded; the link below would then name no work.
    ASSERT_NE(beispiel.slot, 0);
    TVerweisInfo info;
    info.Clear();
    info.FText = QStringLiteral("KJV_Bibelkunde.lzk");
    info.AufSt.U = beispiel.slot;
    // The position carries the place in the check: PosX comes back as the section (2) and PosY as
    // the question (-1).
    info.PosX = 2;
    info.PosY = -1;
    EXPECT_TRUE(LernzielkontrolleOeffnen(nullptr, info));
    ASSERT_EQ(aufrufe.size(), 1u);
    // The results go to the personal folder, although the question file lies beside the work.
    EXPECT_EQ(aufrufe[0].ergebnisse, persoenlich + QStringLiteral("/lzk.ini"));
    EXPECT_EQ(QFileInfo(aufrufe[0].daten).fileName(), QStringLiteral("KJV_Bibelkunde.lzk"));
    EXPECT_TRUE(aufrufe[0].inhalt.contains("[Abschnitte]"));
    EXPECT_EQ(aufrufe[0].frage, -1);
    EXPECT_EQ(aufrufe[0].abschnitt, 2);
    // The work's own file stays.
    EXPECT_TRUE(QFileInfo::exists(aufrufe[0].daten));
}

// A work whose question file lies only in its password archive.
bool archivWerk(const QString &Ordner)
{
    TBibDesc desc = fixtureDescriptor(QStringLiteral("KJV"), 400, 1, 1);
    // A single verse is enough, as the test only needs a work that can be loaded and has a folder.
    if (!buildFixtureWorks(Ordner, QStringLiteral("x"), {{1, 1, 1, QStringLiteral("Wort")}}, desc))
        return false;
    QDir().mkpath(Ordner + QStringLiteral("/pack"));
    QFile f(Ordner + QStringLiteral("/pack/Archiv.lzk"));
    // write returns -1 on failure, so "<= 0" catches an error as well as an empty write.
    if (!f.open(QIODevice::WriteOnly) || f.write("[Abschnitte]\r\n001=1|Aus dem Archiv\r\n") <= 0)
        return false;
    // Closing flushes the buffered bytes to disk before the zip process reads the file.
    f.close();
    QProcess zip;
    zip.setWorkingDirectory(Ordner + QStringLiteral("/pack"));
    // Run from inside "pack", so the entry is stored under its bare name without a folder, while
    // "../KJV.tvz" puts the archive beside the work.
    zip.start(QStringLiteral("zip"),
              {QStringLiteral("-q"), QStringLiteral("-P"), QStringLiteral("Wolkenbar"),
               QStringLiteral("../KJV.tvz"), QStringLiteral("Archiv.lzk")});
    // False if zip cannot be started, takes longer than 20 seconds or reports an error. The plain
    // file is removed only after success, which leaves the archive as the only source of the
    // questions.
    return zip.waitForFinished(20000) && zip.exitCode() == 0
           && QFile::remove(Ordner + QStringLiteral("/pack/Archiv.lzk"));
}

TEST_F(LearningCheckLink, QuestionFileFromTheArchiveIsACopyDeletedAfterwards)
{
    const QString ordner = dir.filePath(QStringLiteral("werk"));
    QDir().mkpath(ordner);
    ASSERT_TRUE(archivWerk(ordner));
    LoescheFehler();
    RegistriereBibelKlassen();
    registriereFixtureBibel(QStringLiteral("KJV"));
    SampleWork werk(ordner);
    ASSERT_NE(werk.slot, 0);
    TVerweisInfo info;
    info.Clear();
    info.FText = QStringLiteral("Archiv.lzk");
    info.AufSt.U = werk.slot;
    EXPECT_TRUE(LernzielkontrolleOeffnen(nullptr, info));
    ASSERT_EQ(aufrufe.size(), 1u);
    // The path handed to the dialog must be recognised as a temporary file, unlike that of a
    // question file lying beside the work.
    EXPECT_TRUE(IstTempDatei(aufrufe[0].daten)) << aufrufe[0].daten.toStdString();
    EXPECT_TRUE(aufrufe[0].inhalt.contains("Aus dem Archiv"));
    // The copy is gone, and nothing else was left in the temporary folder.
    EXPECT_FALSE(QFileInfo::exists(aufrufe[0].daten));
    // Hidden files are listed too, so a leftover with a leading dot would also fail the test.
    EXPECT_TRUE(QDir(temp).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // A second opening makes a copy of another name.
    EXPECT_TRUE(LernzielkontrolleOeffnen(nullptr, info));
    ASSERT_EQ(aufrufe.size(), 2u);
    EXPECT_NE(aufrufe[1].daten, aufrufe[0].daten);
}

TEST_F(LearningCheckLink, OtherFilesAndUnsafeNamesAreNotTakenFromAWork)
{
    TVerweisInfo info;
    info.Clear();
    info.FText = QStringLiteral("bild.jpg");
    // The extension decides first: false tells the caller that this is no learning-check link, and
    // the hook is not called.
    EXPECT_FALSE(LernzielkontrolleOeffnen(nullptr, info));
    EXPECT_TRUE(aufrufe.empty());
    // A name that leaves the work's folder is opened as it stands (missing
    // here: the dialog shows only its note).
    info.FText = QStringLiteral("../fremd.lzk");
    // With a slot filled in, the unchanged path below shows that the name was not joined to a
    // work's folder.
    info.AufSt.U = 1;
    EXPECT_TRUE(LernzielkontrolleOeffnen(nullptr, info));
    ASSERT_EQ(aufrufe.size(), 1u);
    EXPECT_EQ(aufrufe[0].daten, QStringLiteral("../fremd.lzk"));
}

TEST_F(LearningCheckLink, CopiesGetNewNamesInTheTemporaryFolder)
{
    // Both copies have the same content, so different names cannot come from the content.
    const QString a = LernzielkontrolleTempKopie("[Abschnitte]\n");
    const QString b = LernzielkontrolleTempKopie("[Abschnitte]\n");
    ASSERT_FALSE(a.isEmpty());
    ASSERT_FALSE(b.isEmpty());
    EXPECT_NE(a, b);
    for (const QString &p : {a, b}) {
        EXPECT_EQ(QFileInfo(p).absolutePath(), QFileInfo(temp).absoluteFilePath());
        EXPECT_TRUE(QFileInfo(p).fileName().startsWith(QStringLiteral("$$$")));
        EXPECT_TRUE(p.endsWith(QStringLiteral(".lzk")));
        EXPECT_TRUE(IstTempDatei(p));
        // The mask joins both bits, so either reading or writing by other users makes the
        // expectation fail.
        EXPECT_FALSE(QFileInfo(p).permissions()
                     & (QFileDevice::ReadOther | QFileDevice::WriteOther));
    }
    // Without a temporary folder the function returns an empty path instead of writing the copy
    // somewhere else.
    GlobalState.F->SetFolder(vt2Temp, QString());
    EXPECT_TRUE(LernzielkontrolleTempKopie("x").isEmpty());
}

TEST_F(LearningCheckLink, NoticeWhileNoDialogIsInstalled)
{
    GlobalLernzielkontrolleZeigen = nullptr;
    QStringList hinweise;
    // Captures the local list by reference, so the hook is cleared again before the list goes out
    // of scope.
    GlobalNochNichtVerfuegbarHook = [&](const QString &was) { hinweise << was; };
    TVerweisInfo info;
    info.Clear();
    // The upper-case extension also shows that ".lzk" is recognised regardless of case.
    info.FText = QStringLiteral("a.LZK");
    // Still true: the link counts as handled, although only the notice appeared.
    EXPECT_TRUE(LernzielkontrolleOeffnen(nullptr, info));
    GlobalNochNichtVerfuegbarHook = nullptr;
    EXPECT_EQ(hinweise, QStringList{QStringLiteral("Die Lernzielkontrolle")});
}

} // namespace
