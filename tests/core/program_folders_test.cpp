/*
 * Checks how the folder table and the global program state are filled at start-up. The fixture
 * redirects the user's folders into a temporary tree, then repeats the start-up order: the program
 * file, the settings folder from the command line, and last the computed folders with their
 * configuration object. Where the settings are found decides the rest: a folder from the command
 * line comes before the program's own, and with neither the per-user folder is used. Two plain
 * tests work without that tree and look at the table and the state alone.
 */
#include "core/configuration_io.h"
#include "core/program_state.h"
#include "core/user_data_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "textengine/format/bib_stream.h"

namespace {

// QFile does not create missing folders, so the path is made first. A failed ASSERT in this void
// helper ends only the helper; the calling test runs on.
void writeFile(const QString &name, const QByteArray &bytes = {})
{
    QDir().mkpath(QFileInfo(name).absolutePath());
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Points the user's folders into a temporary tree.
class Folders : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        // The variables must be set before the folders are worked out, because the paths are
        // derived from them: vt3MyPersonal, for example, becomes home/Documents/Tavro below root.
        qputenv("XDG_DATA_HOME", QFile::encodeName(root.filePath("data")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.filePath("config")));
        qputenv("HOME", QFile::encodeName(root.filePath("home")));
        GlobalState.Init();
    }
    void TearDown() override
    {
        // The state holds only a plain pointer to the object that kfg owns, so it is detached
        // before the object is freed.
        GlobalState.SetKfg(nullptr);
        kfg.reset();
        GlobalState.Done();
    }
    QString path(const QString &rel) const { return root.filePath(rel); }
    // What start-up does: the program file, the settings folder named on
    // the command line, then the folder table with its configuration object.
    void setUpFolders(const QString &programm, const QString &parIni = QString())
    {
        ProgrammDateiSetzen(GlobalState, programm);
        GlobalState.F->SetFolder(vt1ParIni, parIni);
        kfg = ProgrammOrdnerSetzen(GlobalState, [this](const QString &s) { schritte << s; });
        ASSERT_TRUE(kfg);
        EXPECT_EQ(GlobalState.FKfg, kfg.get());
    }

    QTemporaryDir root;
    std::unique_ptr<TKnfData> kfg;
    QStringList schritte;
};

TEST(FolderStorage, InstallationPathGoesToTheConfiguration)
{
    TFolderStorage f;
    EXPECT_EQ(f.Get_V(vt5Notizen), "");
    // vt9Quell is kept in the configuration under exInst, not in the table itself, so without a
    // configuration the value is lost.
    f.SetFolder(vt9Quell, "/lost");
    EXPECT_EQ(f.Get_V(vt9Quell), ""); // no configuration yet

    TKnfLowData kfg;
    f.SetKnfLowDataRef(&kfg);
    // The literal ends in one backslash, which is cut off on storing; both ways of reading give
    // the path without it.
    f.SetFolder(vt9Quell, "/media/tavro\\");
    EXPECT_EQ(f.Get_V(vt9Quell), "/media/tavro");
    EXPECT_EQ(kfg.Get_BibPfade(exInst), "/media/tavro");
    f.SetFolder(vt5Notizen, "/n");
    EXPECT_EQ(f.Get_V(vt5Notizen), "/n");
    f.SetFolder(vtDummy, "/x");
    EXPECT_EQ(f.Get_V(vtDummy), "");
}

TEST(ProgramState, InitSetKfgAndVersion)
{
    GlobalState.Init();
    ASSERT_TRUE(GlobalState.F);
    EXPECT_EQ(GlobalState.FKfg, nullptr);
    TKnfLowData kfg;
    GlobalState.SetKfg(&kfg);
    EXPECT_EQ(GlobalState.F->KnfLowDataRef(), &kfg);
    GlobalState.SetDataVerz("/data");
    EXPECT_EQ(GlobalState.GetDataVerz(), "/data");
    EXPECT_EQ(kfg.GetString(ksExData), "/data");

    // The short form keeps the first three parts; a version with fewer parts comes back unchanged.
    GlobalState.ExeVersion = "11.00.07.01";
    EXPECT_EQ(GlobalState.ExeVersionKurz(), "11.00.07");
    GlobalState.ExeVersion = "1.2";
    EXPECT_EQ(GlobalState.ExeVersionKurz(), "1.2");
    // One version text for the program and its streams.
    EXPECT_STREQ(kProgrammVersion, kStreamVersion);

    GlobalState.ExeDatei = "/Opt/Tavro/VESKMAIN";
    EXPECT_EQ(GlobalState.ExeDateiKlein(), "/opt/tavro/veskmain");
    GlobalState.Done();
    EXPECT_FALSE(GlobalState.F);
}

TEST_F(Folders, EveryKindForAProgramFolderWithSettings)
{
    writeFile(path("Prog/veskmain"));
    // The capital V does not matter for finding the settings, and IniDatei still ends in the
    // lower-case vesk.ini.
    writeFile(path("Prog/Vesk.ini"), "[Pfade]\nx=1\n");
    setUpFolders(path("Prog/veskmain"));
    EXPECT_EQ(schritte, QStringList{"TKnfData.Create"});
    const TFolderStorage &F = *GlobalState.F;
    const QString exe = path("Prog");
    const QString appData = TTavroFolder(std::make_shared<TWinFolder>()).AnwendungsdatenTavro(exe);
    EXPECT_TRUE(appData.startsWith(path("data/Korvane/Tavro/")));

    EXPECT_EQ(F.Get_V(vt1ParIni), "");
    EXPECT_EQ(F.Get_V(vt1Exe), exe);
    EXPECT_EQ(F.Get_V(vt1MyAppData), appData);
    EXPECT_EQ(F.Get_V(vt2Ini), exe);
    EXPECT_FALSE(GlobalState.UseAppData);
    EXPECT_EQ(GlobalState.IniDatei, exe + "/vesk.ini");
    EXPECT_EQ(F.Get_V(vt2FontSrc), exe + "/Fonts");
    const QString temp = F.Get_V(vt2Temp);
    ASSERT_FALSE(temp.isEmpty());
    // The temporary folder belongs to its owner alone: group and others get no rights at all.
    const auto perms = QFileInfo(temp).permissions();
    EXPECT_TRUE(perms & QFileDevice::WriteOwner);
    EXPECT_FALSE(perms
                 & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                    | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther));
    EXPECT_EQ(F.Get_V(vt2FontWork), appData + "/Fonts");
    EXPECT_EQ(F.Get_V(vt3MyPersonal), path("home/Documents/Tavro"));
    EXPECT_EQ(F.Get_V(vt3MyKompData), appData + "/KompData");
    EXPECT_EQ(F.Get_V(vt3OnlineI), temp + "/Online/");
    EXPECT_EQ(F.Get_V(vt3ZielPrg), exe);
    EXPECT_EQ(F.Get_V(vt3KompProg), exe + "/KompProg");
    EXPECT_EQ(GlobalState.ExeName, "vesk");
    EXPECT_EQ(GlobalState.ExeDatei, path("Prog/veskmain"));
    EXPECT_EQ(GlobalState.ExeVersion, kProgrammVersion);
}

TEST_F(Folders, WithoutSettingsThePerUserFolderIsUsed)
{
    writeFile(path("Prog/veskmain"));
    setUpFolders(path("Prog/veskmain"));
    EXPECT_TRUE(GlobalState.UseAppData);
    EXPECT_EQ(GlobalState.F->Get_V(vt2Ini), GlobalState.F->Get_V(vt1MyAppData));
    EXPECT_EQ(GlobalState.IniDatei, GlobalState.F->Get_V(vt1MyAppData) + "/vesk.ini");
}

TEST_F(Folders, CommandLineFolderAndRedirect)
{
    writeFile(path("Prog/veskmain"));
    writeFile(path("Prog/vesk.ini"));
    // The variable between percent signs is replaced, backslashes become slashes and the last one
    // is dropped, which gives Elsewhere below root.
    writeFile(path("Own/vesk.ini"), "[Ini]\nIniverz=%TAVRO_TEST_ROOT%\\Elsewhere\\\n");
    // Only the first redirection counts; this second one must leave vt2Ini at Elsewhere.
    writeFile(path("Elsewhere/vesk.ini"), "[Ini]\nIniverz=/not/followed\n");
    qputenv("TAVRO_TEST_ROOT", QFile::encodeName(root.path()));
    setUpFolders(path("Prog/veskmain"), path("Own") + "/");
    EXPECT_EQ(GlobalState.F->Get_V(vt1ParIni), path("Own"));
    EXPECT_EQ(GlobalState.F->Get_V(vt2Ini), path("Elsewhere"));
    EXPECT_EQ(GlobalState.IniDatei, path("Elsewhere/vesk.ini"));
    EXPECT_FALSE(GlobalState.UseAppData);
    // A settings file without a redirection keeps its folder.
    EXPECT_EQ(TKnfData(path("Prog")).IniDirectory(), path("Prog"));
    qunsetenv("TAVRO_TEST_ROOT");
}

} // namespace
