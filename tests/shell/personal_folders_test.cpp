// The personal folders and the settings read before the main window exists;
// no widget and no application object are needed.
#include "core/configuration_io.h"
#include "core/program_state.h"
#include "shell/startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks where SetupPersonalFolders puts the user's folders and which of them it creates on disk.
// Each test starts with an empty folder storage and UseAppData off. settingsWith writes a settings
// file, enters its folder in GlobalState.F and reads it into a new settings object, so the storage
// must exist before it runs, and it must run before SetupPersonalFolders. Results are read back
// from the folder storage, the settings object and the disk.
class PersonalFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        GlobalState.F = std::make_unique<TFolderStorage>();
        GlobalState.UseAppData = false;
    }
    void TearDown() override
    {
        KonfigurationFreigeben();
        GlobalState.F.reset();
        GlobalState.UseAppData = false;
    }
    // The settings file in the settings folder, read into a fresh object.
    void settingsWith(const QString &text)
    {
        const QString ordner = dir.path() + QStringLiteral("/ini");
        ASSERT_TRUE(QDir().mkpath(ordner));
        QFile f(TKnfData::IniDatei(ordner));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        // Closing flushes QFile's buffer; f is still in scope when ReadKfgFromIni runs, which
        // could otherwise find a short file.
        f.close();
        GlobalState.F->SetFolder(vt2Ini, ordner);
        GlobalKfgObjekt = std::make_unique<TKnfData>(ordner);
        // GlobalState is given a plain pointer; GlobalKfgObjekt keeps the ownership.
        GlobalState.SetKfg(GlobalKfgObjekt.get());
        ReadKfgFromIni();
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(PersonalFolders, NotesFolderIsCreatedOnlyInAnExistingParent)
{
    struct Case {
        const char *ordner;
        bool angelegt;
    };
    for (const Case &c : {Case{"/notizen", true}, Case{"/fehlt/notizen", false}}) {
        SCOPED_TRACE(c.ordner);
        const QString notizen = dir.path() + QString::fromLatin1(c.ordner);
        settingsWith(QStringLiteral("[Pfade]\nVerzNotizen=") + notizen + QStringLiteral("\n"));
        SetupPersonalFolders();
        EXPECT_EQ(GlobalState.F->Get_V(vt5Notizen), notizen);
        EXPECT_EQ(QFileInfo(notizen).isDir(), c.angelegt);
        // Creating the notes folder with its parents would leave /fehlt behind in the second case.
        EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/fehlt")));
        // The personal folder inside the settings folder is ours.
        EXPECT_EQ(GlobalState.F->Get_V(vt5Personal), dir.path() + QStringLiteral("/ini/eigen"));
        EXPECT_TRUE(QFileInfo(GlobalState.F->Get_V(vt5Personal)).isDir());
        KonfigurationFreigeben();
    }
}

TEST_F(PersonalFolders, ThePerUserFolderIsCreatedWithItsParents)
{
    // Neither home nor daten exists yet, so one mkdir for the last part would fail.
    const QString eigen = dir.path() + QStringLiteral("/home/daten/Tavro");
    GlobalState.UseAppData = true;
    GlobalState.F->SetFolder(vt3MyPersonal, eigen);
    settingsWith(QStringLiteral("[Verschiedenes]\n"));
    SetupPersonalFolders();
    for (TVerzeichnistyp t : {vt5Personal, vt5Notizen, vt5Textv})
        EXPECT_EQ(GlobalState.F->Get_V(t), eigen) << int(t);
    EXPECT_EQ(GlobalState.F->Get_V(vt5Stellenlisten), eigen + QStringLiteral("/Favoriten"));
    EXPECT_TRUE(QFileInfo(eigen).isDir());
}

TEST_F(PersonalFolders, NothingHappensWithoutSettings)
{
    // settingsWith was not called, so both functions run without a settings object and must leave
    // the folder storage blank.
    SetupPersonalFolders();
    ReadKfgFromIni();
    EXPECT_TRUE(GlobalState.F->Get_V(vt5Personal).isEmpty());
}

TEST_F(PersonalFolders, OnlineBibleWorksGetAFolderBelowThePersonalOneUnlessChosen)
{
    settingsWith(QStringLiteral("[Verschiedenes]\n"));
    SetupPersonalFolders();
    const QString olb = dir.path() + QStringLiteral("/ini/eigen/olb");
    EXPECT_EQ(GlobalKfgObjekt->Get_BibPfade(exOLB), olb);
    EXPECT_TRUE(QFileInfo(olb).isDir());
    KonfigurationFreigeben();

    settingsWith(QStringLiteral("[Verschiedenes]\n"));
    const QString gewaehlt = dir.path() + QStringLiteral("/module");
    // The path has to be set before SetupPersonalFolders, which fills in the default only where
    // none is chosen. A chosen folder is kept as it is and not created.
    GlobalKfgObjekt->Set_BibPfade(exOLB, gewaehlt);
    SetupPersonalFolders();
    EXPECT_EQ(GlobalKfgObjekt->Get_BibPfade(exOLB), gewaehlt);
    EXPECT_FALSE(QFileInfo::exists(gewaehlt));
}
