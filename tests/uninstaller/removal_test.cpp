/*
 * Runs the uninstaller without its window on a temporary installation and compares the protocol
 * with what is left on disk. Most tests build a TDeinstaller, set its Options and call DoAll,
 * which fills LogList; where the fate of the uninstaller itself matters, DeleteSelf follows as a
 * separate call. Narrower tests hand a TDeinstallList straight to TDeinstallRunner. Both ways work
 * through one RecordingOps, which really deletes files and folders unless a switch holds it back,
 * but only records the removal of the own program. Expected lines are compared as whole strings,
 * so their wording is part of what is tested.
 */
#include "installation_fixture.h"

#include "core/program_state.h"
#include "platform/settings_store.h"
#include "tests/support/test_application.h"
#include "uninstaller/deinstaller.h"

#include <QDir>
#include <QFileInfo>

namespace {

// DryRun and DryRunInfo are set together here: the first keeps the run from changing anything, the
// second puts the banner at the head of the protocol. A test that wants one without the other
// changes it afterwards.
TDeinstallOptions allOptions(bool dryRun)
{
    TDeinstallOptions o;
    o.DryRun = o.DryRunInfo = dryRun;
    o.Programfiles = o.TxTextcontrol = o.Fonts = o.Appdata = o.Userdata = o.Symbol = true;
    return o;
}

// Gives std::string because gtest writes failure messages to a standard stream, which takes no
// QString.
std::string lines(const QStringList &l) { return l.join(u'\n').toStdString(); }

class Removal : public Installation {
protected:
    void SetUp() override
    {
        Installation::SetUp();
        testApplication();
        // New for each test, so no switch or recording is carried over from the test before.
        ops = std::make_shared<RecordingOps>();
    }
    // Called by the tests and not in SetUp, because the constructor already reads the settings: a
    // changed vesk.ini has to be in place before this call.
    std::unique_ptr<TDeinstaller> deinstaller()
    {
        return std::make_unique<TDeinstaller>(ops, prog);
    }
    // Handed to the deinstaller as well, so a test can set the switches and read the recordings of
    // the very object that carries out the run.
    std::shared_ptr<RecordingOps> ops;
};

TEST_F(Removal, DryRunWritesTheWholeProtocolAndChangesNothing)
{
    auto d = deinstaller();
    d->Options = allOptions(true);
    d->DoAll();
    EXPECT_EQ(d->LogList, fullProtocol(true)) << lines(d->LogList);
    EXPECT_FALSE(d->ToDoDeleteSelf);
    // One or more files of each kind: program folder, component, shortcuts and per-user fonts. A
    // group that ignored the dry run would show here.
    for (const QString &f : {prog + "/veskmain", prog + "/KompProg/Norvex", K() + komp1 + "/a.evt",
                             startMenuEntry(), desktopEntry(), A() + "Fonts/f.ttf"})
        EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
    EXPECT_TRUE(platform::SettingsStore::user().keyExists(QString(kUninstallKey) + "/TavroUninst"));
    d->DeleteSelf();
    EXPECT_TRUE(ops->selfDeleted.isEmpty());
}

TEST_F(Removal, RealRunRemovesWhatTheDryRunListed)
{
    auto d = deinstaller();
    d->Options = allOptions(false);
    d->DoAll();
    EXPECT_EQ(d->LogList, fullProtocol(false)) << lines(d->LogList);
    // The run only notes that the uninstaller is to go. Its file stays until DeleteSelf is called,
    // after the protocol is complete.
    EXPECT_TRUE(d->ToDoDeleteSelf);
    for (const QString &f : {prog + "/veskmain", prog + "/KompProg", prog + "/Log", prog + "/XLgOvDeu",
                             prog + "/tx14.dll", prog + "/Fonts/a.ttf", A() + "KompData",
                             A() + "DockingManager.ini", A() + "Fonts/f.ttf", startMenuEntry(),
                             desktopEntry()})
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    // The settings beside the program and the uninstaller itself stay.
    EXPECT_TRUE(QFileInfo::exists(prog + "/vesk.ini"));
    // Checked before DeleteSelf, so it shows that DoAll itself leaves the running program alone.
    EXPECT_TRUE(QFileInfo::exists(prog + "/Deinstall"));
    const platform::SettingsStore store = platform::SettingsStore::user();
    EXPECT_FALSE(store.keyExists(QString(kUninstallKey) + "/TavroUninst"));
    // A neighbouring entry under the same parent key: removing the own key must not take the
    // parent with it.
    EXPECT_TRUE(store.keyExists(QString(kUninstallKey) + "/Other"));
    d->DeleteSelf();
    // The path is only recorded, and it is the uninstaller's own file, not the main program's.
    EXPECT_EQ(ops->selfDeleted, QStringList{prog + "/Deinstall"});
}

// What the options leave out of the protocol, and what a run leaves behind.

TEST_F(Removal, TheOptionsChooseTheGroups)
{
    const QString stars(66, u'*');
    const QString fonts = "****** Deinstalliere Schriftdateien";
    const QString komp = "**** Lösche Komponente " + komp1;
    const QString reg = "Entferne key: TavroUninst";
    struct Case {
        const char *name;
        TDeinstallOptions o;
        // Written over vesk.ini before the run; when empty, the file stays as it is.
        QByteArray ini;
        QStringList begins;   // the protocol's first lines
        QStringList present;  // lines it holds
        QStringList absent;   // lines it must not hold
    } cases[] = {
        {"only the dry-run box", [] { TDeinstallOptions o; o.DryRun = o.DryRunInfo = true; return o; }(), {},
         {"Info: " + stars, "Info: Es wird nur ein Probelauf durchgeführt aber nichts wirklich getan.",
          "Info: Es werden keine Dateien gelöscht.", "Info: " + stars, "",
          "****** Deinstalliere Deinstall aus der Registry", "**** Entferne Deinstallation aus Windows", reg,
          "**** Weiteres"},
         {}, {fonts}},
        {"empty uninstall key", [] { TDeinstallOptions o; o.DryRun = true; return o; }(),
         "[Oem]\nDeinstall=\n", {"", "****** Deinstalliere Deinstall aus der Registry", "**** Weiteres"}, {},
         {"**** Entferne Deinstallation aus Windows"}},
        {"fonts cleared", [] { auto o = allOptions(true); o.Fonts = false; return o; }(), {}, {}, {komp},
         {fonts, "**** Lösche Schriftdateien in Ordner " + P() + "Fonts/"}},
        {"no banner without the info flag", [] { auto o = allOptions(true); o.DryRunInfo = false; return o; }(), {},
         {"", "****** Deinstalliere Deinstall aus der Registry"}, {fonts}, {"Info: " + stars}},
    };
    // Every case is a dry run, so the tree is whole again for the next one. What does carry over
    // is vesk.ini: the file with the empty Deinstall value from the second case also serves the
    // third and fourth, so the order of the cases matters when one is added.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.ini.isEmpty())
            writeFile(prog + "/vesk.ini", c.ini);
        auto d = deinstaller();
        d->Options = c.o;
        d->DoAll();
        ASSERT_GE(d->LogList.size(), c.begins.size()) << lines(d->LogList);
        // Only the head of the protocol is fixed line by line. In the first case that is nine
        // lines: four of banner, an empty one, three for the registry and then at once the final
        // step, which proves that no other group ran.
        EXPECT_EQ(d->LogList.mid(0, c.begins.size()), c.begins) << lines(d->LogList);
        for (const QString &l : c.present)
            EXPECT_TRUE(d->LogList.contains(l)) << l.toStdString();
        for (const QString &l : c.absent)
            EXPECT_FALSE(d->LogList.contains(l)) << l.toStdString();
    }
}

TEST_F(Removal, WithoutAppdataTheComponentsStay)
{
    auto d = deinstaller();
    d->Options = allOptions(false);
    d->Options.Appdata = false;
    d->DoAll();
    EXPECT_TRUE(QFileInfo::exists(K() + komp1 + "/a.evt"));
    EXPECT_TRUE(QFileInfo::exists(K() + komp2 + "/z.txt"));
    // The final step adds no line of its own here, since KompData still holds files.
    EXPECT_EQ(d->LogList.last(), "**** Weiteres");
    EXPECT_FALSE(d->LogList.contains("Lösche Verzeichnis: " + A() + "KompData"));
}

TEST_F(Removal, EmptyComponentFolderGoesInTheFinalStepEvenWithoutAppdata)
{
    QDir(K()).removeRecursively();
    // KompData now holds folders but no file. Nested empty folders must count as empty, otherwise
    // the final step would leave the tree standing.
    QDir().mkpath(K() + komp1 + "/leer");
    auto d = deinstaller();
    // The default options tick no group and are not a dry run, so the folder can only go in the
    // final step.
    d->Options = TDeinstallOptions{};
    d->DoAll();
    EXPECT_EQ(d->LogList.mid(d->LogList.size() - 2),
              (QStringList{"**** Weiteres", "Lösche Verzeichnis: " + A() + "KompData"}));
    EXPECT_FALSE(QFileInfo::exists(A() + "KompData"));
}

TEST_F(Removal, AComponentListMayNotLeadOutOfItsFolder)
{
    const QString c1 = K() + komp1 + u'/';
    writeFile(path("outside.txt"));
    // The list holds a path that climbs seven levels, an absolute path, an empty value, a line
    // without an equals sign and one proper file. The proper one stands last, so its deletion
    // shows that reading goes on past the refused entries.
    writeFile(c1 + komp1 + ".inf",
              "[Dateien]\n1=..\\..\\..\\..\\..\\..\\..\\outside.txt\n2=/etc/passwd\n3=\nkaputt ohne gleich\n4=a.evt\n");
    auto d = deinstaller();
    d->Options = TDeinstallOptions{};
    d->Options.Appdata = true;
    d->DoAll();
    const QStringList &l = d->LogList;
    // The list writes backslashes, the protocol shows slashes: the separators are turned before
    // the path is judged, so a climb written in either style is noticed.
    EXPECT_TRUE(l.contains("Info: Nicht in der Komponente, nicht gelöscht: ../../../../../../../outside.txt"))
        << lines(l);
    EXPECT_TRUE(l.contains("Info: Nicht in der Komponente, nicht gelöscht: /etc/passwd"));
    // A line without "=" names a file of the component like any other.
    EXPECT_TRUE(l.contains("Nicht vorhanden: " + c1 + "kaputt ohne gleich"));
    EXPECT_TRUE(l.contains("Lösche: " + c1 + "a.evt"));
    EXPECT_TRUE(QFileInfo::exists(path("outside.txt")));
    EXPECT_TRUE(QFileInfo::exists("/etc/passwd"));
    // Refused entries do not hold up the component: its own folder is gone at the end.
    EXPECT_FALSE(QFileInfo::exists(c1));
}

// An unknown folder kind never turns the names of the lists into paths at
// the root of the file system.
TEST_F(Removal, UnknownFoldersGiveNoPaths)
{
    auto d = deinstaller();
    // Has to come after the constructor, which fills this folder table; cleared earlier, the
    // values would be set again.
    for (TVerzeichnistyp t : {vt1Exe, vt1MyAppData, vt3MyKompData, vt2FontSrc, vt2FontWork, vt2Ini})
        GlobalState.F->SetFolder(t, QString());
    d->Options = allOptions(false);
    d->Options.Symbol = false;
    // An unknown folder is reported in the protocol and is not an error that ends the run.
    ASSERT_NO_THROW(d->DoAll());
    // Looks at the planned items and not only at the disk. An empty folder joined with a listed
    // name would give something like "/veskmain", and such an item must not even be planned.
    for (const TDeinstallItem &it : d->ToDoList) {
        EXPECT_NE(it.Action, daDeleteFile) << it.Param.toStdString();
        EXPECT_NE(it.Action, daDeleteDir) << it.Param.toStdString();
        EXPECT_NE(it.Action, daUnregister) << it.Param.toStdString();
    }
    EXPECT_TRUE(d->LogList.contains("Info: Ordner nicht bekannt, nichts entfernt: Programmordner"))
        << lines(d->LogList);
    EXPECT_EQ(d->LogList.last(), "**** Weiteres");
    EXPECT_TRUE(QFileInfo::exists(prog + "/veskmain"));
    d->DeleteSelf();
    // The own file gets an empty path for the same reason: without a program folder the name must
    // not turn into "/Deinstall".
    EXPECT_EQ(ops->selfDeleted, QStringList{QString()});
}

TEST_F(Removal, ShortcutNamesStayInsideTheirFolders)
{
    // The two files are bait. An empty name plus the suffix would hit ".desktop" in the
    // applications folder, and "../evil" would reach the second file one level higher.
    writeFile(path("data/applications/.desktop"));
    writeFile(path("data/evil.desktop"));
    struct Case {
        // The group decides the heading: without one the item is a desktop shortcut, with one it
        // belongs to the start menu and the heading reads group, slash, name.
        QString name, group, expectedFirst;
    } cases[] = {
        {"", "", "Desktop:"},
        {"", "Tavro", "Startmenü:Tavro/"},
        {"evil", "..", "Startmenü:../evil"},
        {"../evil", "", "Desktop:../evil"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expectedFirst.toStdString());
        TDeinstallList list;
        list.Add(daSymbol, c.name, c.group);
        TDeinstallLogList log;
        // The last argument is the dry-run flag. False means a real run, without which the
        // surviving bait files would prove nothing.
        TDeinstallRunner(*ops).RunToDos(list, log, false);
        ASSERT_GE(log.size(), 2);
        EXPECT_EQ(log[0], c.expectedFirst);
        EXPECT_TRUE(log[1].startsWith("Existiert nicht: ")) << log[1].toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(path("data/applications/.desktop")));
    EXPECT_TRUE(QFileInfo::exists(path("data/evil.desktop")));
}

TEST_F(Removal, ASurvivingFolderIsReported)
{
    // DeleteDir now does nothing, so the runner can learn of the failure only by looking at the
    // folder afterwards.
    ops->keepFolders = true;
    TDeinstallList list;
    list.Add(daDeleteDir, prog + "/Log");
    list.Add(daDeleteDir, prog + "/Fehlt");
    TDeinstallLogList log;
    TDeinstallRunner(*ops).RunToDos(list, log, false);
    // A folder that was missing from the start gets one line and no failure. The heading "****
    // Weiteres" comes from the runner itself, which adds its final step even to a list made by
    // hand; what follows it is not checked.
    EXPECT_EQ(log.mid(0, 4), (QStringList{"Lösche Verzeichnis: " + prog + "/Log", "- Nicht erfolgreich",
                                          "Verzeichnis nicht vorhanden: " + prog + "/Fehlt", "**** Weiteres"}));
}

TEST_F(Removal, AFileThatSurvivesItsDeletionIsReported)
{
    const QString fest = prog + "/tx14.dll";
    const QString weg = prog + "/tx14_bmp.flt";
    writeFile(fest);
    writeFile(weg);
    writeFile(startMenuEntry());
    // Compared as plain strings, so the entries must be spelled exactly as the runner passes them.
    ops->keepFiles = {fest, startMenuEntry()};
    TDeinstallList list;
    list.Add(daDeleteFile, fest);
    list.Add(daDeleteFile, weg);
    // The item takes name and group, not a path. Both are cut from the expected path: the file
    // name without its last suffix, and the name of the folder around it.
    list.Add(daSymbol, QFileInfo(startMenuEntry()).completeBaseName(),
             QFileInfo(startMenuEntry()).dir().dirName());
    TDeinstallLogList log;
    TDeinstallRunner(*ops).RunToDos(list, log, false);
    ASSERT_GE(log.size(), 6) << lines(log);
    // The fourth line is compared with itself, which keeps its place in the order without fixing
    // its text; its beginning is checked below.
    EXPECT_EQ(log.mid(0, 6), (QStringList{"Lösche: " + fest, "- Nicht erfolgreich", "Lösche: " + weg,
                                          log[3], "Lösche: " + startMenuEntry(), "- Nicht erfolgreich"}))
        << lines(log);
    EXPECT_TRUE(log[3].startsWith("Startmenü:")) << log[3].toStdString();
    EXPECT_TRUE(QFileInfo::exists(fest));
    EXPECT_FALSE(QFileInfo::exists(weg));
    // A dry run claims nothing has failed.
    TDeinstallLogList probe;
    // The same list again, with two of its files still on disk. They remain here because nothing
    // was tried, so the check for survivors must be left out.
    TDeinstallRunner(*ops).RunToDos(list, probe, true);
    EXPECT_FALSE(probe.contains("- Nicht erfolgreich")) << lines(probe);
}

TEST_F(Removal, AMissingUninstallKeyEndsTheRunAtThatItem)
{
    ops->failKey = true;
    auto d = deinstaller();
    d->Options = allOptions(false);
    // Caught by hand because the message is checked too: it is the text the window shows to the
    // user.
    try {
        d->DoAll();
        FAIL() << "no error";
    } catch (const EDeinstallError &e) {
        EXPECT_STREQ(e.what(), "Uninstall registry key not found.");
    }
    // The line is written before the action is tried, so the protocol ends with the item that
    // failed.
    EXPECT_EQ(d->LogList.last(), "Entferne key: TavroUninst");
    EXPECT_FALSE(d->ToDoDeleteSelf);
    // The registry entry comes before the program files, so a failure there leaves the program
    // whole.
    EXPECT_TRUE(QFileInfo::exists(prog + "/veskmain"));
    // In a dry run the key is not touched.
    d->Options.DryRun = true;
    // The same object runs a second time with failKey still set; it gets through only if the key
    // is not opened at all.
    EXPECT_NO_THROW(d->DoAll());
}

TEST_F(Removal, ReadOnlyFilesAreDeletedToo)
{
    const QString f = prog + "/tx14.dll";
    // Leaves read permission for the owner and takes away every write permission.
    QFile::setPermissions(f, QFileDevice::ReadOwner);
    TDeinstallList list;
    list.Add(daDeleteFile, f);
    TDeinstallLogList log;
    TDeinstallRunner(*ops).RunToDos(list, log, false);
    EXPECT_EQ(log.first(), "Lösche: " + f);
    EXPECT_FALSE(QFileInfo::exists(f));
}

TEST_F(Removal, AFileLinkGoesNotItsTarget)
{
    writeFile(path("target.txt"));
    const QString link = prog + "/tx14_css.dll";
    ASSERT_TRUE(QFile::link(path("target.txt"), link));
    // The target is made read-only so that a change of permissions made through the link can be
    // seen below.
    QFile::setPermissions(path("target.txt"), QFileDevice::ReadOwner);
    TDeinstallList list;
    list.Add(daDeleteFile, link);
    TDeinstallLogList log;
    TDeinstallRunner(*ops).RunToDos(list, log, false);
    // Asks about the link itself. QFileInfo::exists follows links and would also say no to a link
    // whose target had gone.
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(path("target.txt")));
    // Making a file writable before deleting it would act on the target when the file is a link.
    // The target still being read-only shows that this did not happen.
    EXPECT_EQ(QFile::permissions(path("target.txt")) & QFileDevice::WriteOwner, 0);
}

TEST_F(Removal, ShortcutAndOemValuesComeFromTheSettings)
{
    // No run is needed: building the object alone fills the shortcut names and the folder table in
    // GlobalState.
    auto d = deinstaller();
    EXPECT_EQ(GlobalState.Oem.SymbolGruppe, "Tavro");
    EXPECT_EQ(GlobalState.Oem.SymbolName, "Tavro Bibel");
    EXPECT_EQ(GlobalState.Oem.SymbolDesktop, "Tavro");
    EXPECT_EQ(d->ExeFile(), prog + "/veskmain");
    EXPECT_EQ(GlobalState.F->Get_V(vt1Exe), prog);
    // The settings folder equals the program folder because vesk.ini lies beside the program.
    EXPECT_EQ(GlobalState.F->Get_V(vt2Ini), prog);
    EXPECT_EQ(GlobalState.F->Get_V(vt3MyKompData), appData + "/KompData");
}

// Components installed from a case-blind medium: the folder is found
// whatever the case of its name.
TEST_F(Removal, AComponentFolderIsFoundIgnoringCase)
{
    const QString anders = K() + komp2.toLower();
    // With a name already in lower case the rename would change nothing and the test would prove
    // nothing.
    ASSERT_NE(komp2.toLower(), komp2);
    ASSERT_TRUE(QDir().rename(K() + komp2, anders));
    auto d = deinstaller();
    d->Options = TDeinstallOptions{};
    d->Options.Appdata = true;
    d->DoAll();
    const QStringList &l = d->LogList;
    // The heading keeps the spelling of the component table, while the lines for files and folders
    // below use the one found on disk.
    EXPECT_TRUE(l.contains("**** Lösche Komponente " + komp2)) << lines(l);
    EXPECT_TRUE(l.contains("Info: " + anders + "/z.txt"));
    EXPECT_TRUE(l.contains("Lösche Verzeichnis: " + anders + "/"));
    EXPECT_FALSE(QFileInfo::exists(anders));
}

// The list of a component names its files as the case-blind medium had
// them; the files on disk are still the listed ones.
TEST_F(Removal, ListedComponentFilesAreFoundIgnoringCase)
{
    const QString c1 = K() + komp1 + u'/';
    // The list names itself and two files in upper case, one of them with a backslash. "SUB\B.BAX"
    // has to lead to "sub/b.bax".
    writeFile(c1 + komp1 + ".inf", "[Dateien]\n1=" + komp1.toUtf8() + ".inf\n2=A.EVT\n3=SUB\\B.BAX\n");
    auto d = deinstaller();
    d->Options = TDeinstallOptions{};
    d->Options.DryRun = true;
    d->Options.Appdata = true;
    d->DoAll();
    const QStringList &l = d->LogList;
    for (const QString &f : {c1 + "a.evt", c1 + "sub/b.bax"}) {
        EXPECT_TRUE(l.contains("Lösche: " + f)) << f.toStdString() << "\n" << lines(l);
        // An "Info: " line with a bare path marks a file that the list does not name, as with
        // extra.txt below. A listed file must not appear as one merely because its case differs.
        EXPECT_FALSE(l.contains("Info: " + f)) << f.toStdString();
    }
    EXPECT_TRUE(l.contains("Info: " + c1 + "extra.txt")) << lines(l);
    EXPECT_FALSE(l.contains("Nicht vorhanden: " + c1 + "A.EVT")) << lines(l);
}

// A folder link inside the font folders or a language component leads out
// of the installation: nothing behind it is listed or deleted.
TEST_F(Removal, FilesBehindAFolderLinkStay)
{
    writeFile(path("elsewhere/fonts/own.ttf"));
    writeFile(path("elsewhere/lang/own.txt"));
    ASSERT_TRUE(QFile::link(path("elsewhere/fonts"), A() + "Fonts/linked"));
    ASSERT_TRUE(QFile::link(path("elsewhere/lang"), P() + "XLgOvDeu/linked"));
    // The dry run comes first because the real one removes the files that both protocols have to
    // name.
    for (const bool dryRun : {true, false}) {
        auto d = deinstaller();
        d->Options = TDeinstallOptions{};
        d->Options.DryRun = dryRun;
        d->Options.Fonts = d->Options.Programfiles = true;
        d->DoAll();
        // Searched as one text, since contains on the list would only match whole lines and miss a
        // path within one.
        const QString protocol = d->LogAsText();
        EXPECT_FALSE(protocol.contains("own.ttf")) << protocol.toStdString();
        EXPECT_FALSE(protocol.contains("own.txt")) << protocol.toStdString();
        // The font beside the link is still handled, so the missing lines above do not come from
        // skipping the whole folder.
        EXPECT_TRUE(d->LogList.contains("Lösche: " + A() + "Fonts/f.ttf")) << protocol.toStdString();
        EXPECT_TRUE(QFileInfo::exists(path("elsewhere/fonts/own.ttf")));
        EXPECT_TRUE(QFileInfo::exists(path("elsewhere/lang/own.txt")));
    }
    EXPECT_FALSE(QFileInfo::exists(A() + "Fonts/f.ttf"));
    // The folder goes although it held a link: the link is removed, not followed.
    EXPECT_FALSE(QFileInfo(P() + "XLgOvDeu").exists());
}

// A component folder that is a link goes as a link; the folder it points
// to keeps its files.
TEST_F(Removal, AComponentFolderLinkGoesNotItsTarget)
{
    writeFile(path("elsewhere/komp/own.evt"));
    ASSERT_TRUE(QDir(K() + komp2).removeRecursively());
    ASSERT_TRUE(QFile::link(path("elsewhere/komp"), K() + komp2));
    auto d = deinstaller();
    d->Options = TDeinstallOptions{};
    d->Options.Appdata = true;
    d->DoAll();
    const QStringList &l = d->LogList;
    const int i = int(l.indexOf("Lösche Verzeichnis: " + K() + komp2 + "/"));
    ASSERT_GE(i, 0) << lines(l);
    // value gives an empty string past the end, so this also holds when the folder's line is the
    // last of the protocol.
    EXPECT_NE(l.value(i + 1), "- Nicht erfolgreich") << lines(l);
    EXPECT_FALSE(QFileInfo(K() + komp2).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(path("elsewhere/komp/own.evt")));
}

} // namespace
