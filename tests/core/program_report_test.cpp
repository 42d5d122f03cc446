/*
 * Checks the text report about the installation, the handling of demonstration programs and the
 * web links. The report tests compare sections built from GlobalState, the availability service,
 * the settings file and the program folder, and one opens the dialog that shows them. The fixture
 * answers the availability service from its own flags and records what is set by name, which is
 * how the demonstration test sees its result. Two plain tests cover the zero-terminated string
 * helpers and the opening of links.
 */
#include "core/program_report.h"
#include "core/ui/report_dialog.h"

#include "core/code_pages.h"
#include "core/language.h"
#include "core/message_dialogs.h"
#include "core/program_state.h"
#include "platform/desktop.h"
#include "tests/support/test_application.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>

namespace {

void schreiben(const QString &name, const QByteArray &inhalt)
{
    QDir().mkpath(QFileInfo(name).path());
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
}

class ProgramReport : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        GlobalState.Init();
        GlobalState.F->SetFolder(vt1Exe, dir.filePath(QStringLiteral("prog")));
        QDir().mkpath(dir.filePath(QStringLiteral("prog")));
        flags.assign(207, false);
        // The lambdas refer to members of the fixture, so TearDown() empties the service before
        // they go.
        GlobalVerfuegbarkeitsDienst.Anzahl = [this] { return int(flags.size()); };
        GlobalVerfuegbarkeitsDienst.Name = [](int i) { return QStringLiteral("vfg%1").arg(i); };
        GlobalVerfuegbarkeitsDienst.Ist = [this](int i) { return bool(flags[size_t(i)]); };
        GlobalVerfuegbarkeitsDienst.SetzeNachName = [this](const QString &n, bool w) {
            gesetzt[n] = w;
        };
    }
    void TearDown() override
    {
        GlobalVerfuegbarkeitsDienst = {};
        GlobalState.Done();
    }
    QTemporaryDir dir;
    std::vector<bool> flags;
    // Reading with [] adds a missing name as false, so a false value alone does not prove that the
    // name was ever set.
    std::map<QString, bool> gesetzt;
};

TEST_F(ProgramReport, VariablesArePaddedTo16)
{
    GlobalState.ExeVersion = QStringLiteral("11.00.07.01");
    GlobalState.Programmtitel = QStringLiteral("Tavro");
    const QStringList z = BerichtVariablen().split(QStringLiteral("\r\n"));
    ASSERT_EQ(z.size(), 20); // 19 lines and the end
    // The name is filled up to 16 columns: ExeVersion has 10 letters and gets six spaces.
    EXPECT_EQ(z[0], QStringLiteral("ExeVersion      11.00.07.01"));
    EXPECT_TRUE(z[5].startsWith(QStringLiteral("ExeVerz         /")));
    // This name is exactly 16 letters long and no source folder is set, so the line is the bare
    // name.
    EXPECT_EQ(z[17], QStringLiteral("Quellverzeichnis"));
    EXPECT_EQ(z[18], QStringLiteral("Programmtitel   Tavro"));
}

TEST_F(ProgramReport, AvailabilityLines)
{
    flags[0] = true;
    const QStringList z = BerichtVerfuegbar().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(z.size(), 207);
    EXPECT_EQ(z[0], QStringLiteral("vfg0=1"));
    for (int i = 1; i < 207; ++i)
        EXPECT_TRUE(z[i].endsWith(QStringLiteral("=0")));
    GlobalVerfuegbarkeitsDienst = {};
    EXPECT_TRUE(BerichtVerfuegbar().isEmpty());
}

TEST_F(ProgramReport, SettingsFileWithoutTheShopLogin)
{
    GlobalState.IniDatei = dir.filePath(QStringLiteral("vesk.ini"));
    // Only the values of onlinekpv are masked, from the first equals sign on, so the second one in
    // the password goes as well. The byte order mark is dropped, the comment line stays, and one
    // line break is added at the end.
    schreiben(GlobalState.IniDatei,
              "\xEF\xBB\xBF[Pfade]\r\nA=1\r\n[onlinekpv]\r\nLogin=ich@example.org\r\n;Kommentar\r\n"
              "Password = geheim=x\r\n[Sonstiges]\r\nB=2\r\n");
    const QString t = BerichtVeskIni();
    EXPECT_EQ(t, QStringLiteral(
                     "[Pfade]\r\nA=1\r\n[onlinekpv]\r\nLogin=***\r\n;Kommentar\r\nPassword =***\r\n"
                     "[Sonstiges]\r\nB=2\r\n\r\n"));
    EXPECT_FALSE(ProgrammBericht().contains(QStringLiteral("geheim")));
    GlobalState.IniDatei = dir.filePath(QStringLiteral("fehlt.ini"));
    // A missing file leaves just that closing line break.
    EXPECT_EQ(BerichtVeskIni(), QStringLiteral("\r\n"));
}

TEST_F(ProgramReport, FileListFilesFirstThenSubfolders)
{
    const QString p = dir.filePath(QStringLiteral("prog"));
    schreiben(p + QStringLiteral("/b.txt"), QByteArray(1234, 'x'));
    schreiben(p + QStringLiteral("/a/c.dat"), "12");
    const QString t = BerichtDateien(p);
    const QStringList z = t.split(QStringLiteral("\r\n"));
    ASSERT_GE(z.size(), 6);
    EXPECT_EQ(z[0], QString());
    EXPECT_EQ(z[1], QStringLiteral("Verzeichnis:") + p);
    // The size is written in the default locale and set right in 12 columns, so the expected text
    // is built the same way; the start of the line is left open.
    EXPECT_TRUE(
        z[2].endsWith(QLocale().toString(1234).rightJustified(12) + QStringLiteral(" b.txt")))
        << z[2].toStdString();
    EXPECT_EQ(z[3], QString());
    EXPECT_EQ(z[4], QStringLiteral("Verzeichnis:") + p + QStringLiteral("/a"));
    EXPECT_TRUE(z[5].endsWith(QStringLiteral("           2 c.dat")));
    EXPECT_EQ(BerichtDateien(dir.filePath(QStringLiteral("fehlt"))),
              QStringLiteral("\r\nVerzeichnis:") + dir.filePath(QStringLiteral("fehlt"))
                  + QStringLiteral("\r\n"));
    const auto a = BerichtAbschnitte();
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a[2].Name, QStringLiteral("Verfügbar"));
    EXPECT_TRUE(a[3].Text.contains(QStringLiteral("b.txt")));
}

TEST_F(ProgramReport, DemonstrationsCopiedAndDetected)
{
    VorfuehrungenErmitteln(); // no folder
    EXPECT_FALSE(gesetzt[QStringLiteral("vfgVorfuehr")]);
    EXPECT_FALSE(gesetzt[QStringLiteral("vfgVorfAny")]);
    // Even without a folder the names are set, all to false, so an earlier state cannot remain.
    EXPECT_EQ(gesetzt.size(), 14u);
    for (const auto &[n, w] : gesetzt)
        EXPECT_FALSE(w) << n.toStdString();

    const QString medium = dir.filePath(QStringLiteral("cd"));
    // Files are taken from subfolders too but land side by side in the target; andere.exe, without
    // the Vorfuehrung_ beginning, is left out.
    schreiben(medium + QStringLiteral("/Vorführungen/sub/Vorfuehrung_Synopse.exe"), "MZ");
    schreiben(medium + QStringLiteral("/Vorführungen/Vorfuehrung_Neu.exe"), "MZ");
    schreiben(medium + QStringLiteral("/Vorführungen/andere.exe"), "MZ");
    EXPECT_FALSE(VorfuehrungenKopieren(dir.filePath(QStringLiteral("leer"))));
    ASSERT_TRUE(VorfuehrungenKopieren(medium));
    EXPECT_TRUE(QFile::exists(VorfuehrungsOrdner() + QStringLiteral("/Vorfuehrung_Synopse.exe")));
    EXPECT_FALSE(QFile::exists(VorfuehrungsOrdner() + QStringLiteral("/andere.exe")));
    // Copying has already refreshed the availability; the test does not call
    // VorfuehrungenErmitteln() again.
    EXPECT_TRUE(gesetzt[QStringLiteral("vfgVorfuehr")]);
    EXPECT_TRUE(gesetzt[QStringLiteral("vfgVorfAny")]);
    EXPECT_TRUE(gesetzt[QStringLiteral("vfgVorfSynopse")]);
    EXPECT_FALSE(gesetzt[QStringLiteral("vfgVorfHilfe")]);
    EXPECT_TRUE(VorfuehrungenKopieren(medium)); // up to date counts as success

    // Nothing is launched: the names are one with folder parts, one that was not copied and one
    // that does not exist.
    EXPECT_FALSE(VorfuehrungStarten(QStringLiteral("../cd/Vorführungen/Vorfuehrung_Neu.exe")));
    EXPECT_FALSE(VorfuehrungStarten(QStringLiteral("andere.exe")));
    EXPECT_FALSE(VorfuehrungStarten(QStringLiteral("Vorfuehrung_Fehlt.exe")));
}

TEST(NullTerminated, TrimFilterAndSets)
{
    char b[32] = "  \tabc \n";
    EXPECT_STREQ(StrTrimP(b), "abc");
    char c[32] = "  x ";
    // The left trim moves the text to the start of the buffer; otherwise the right trim of c would
    // still find the two leading spaces.
    EXPECT_STREQ(StrTrimLeftP(c), "x ");
    EXPECT_STREQ(StrTrimRightP(c), "x");
    char d[32];
    EXPECT_STREQ(StrCopyTrimP(d, " yz "), "yz");
    EXPECT_STREQ(StrCopyFilterP(d, "a-b-c", "-"), "abc");
    EXPECT_STREQ(StrCopyFilterP(d, "a-b-c", ""), "a-b-c");
    EXPECT_TRUE(StrCharInSetP("-+", '+'));
    EXPECT_FALSE(StrCharInSetP("-+", 'a'));
    // The zero that ends the set does not count as a member.
    EXPECT_FALSE(StrCharInSetP("-+", '\0'));
    char e[4] = "   ";
    EXPECT_STREQ(StrTrimP(e), "");
}

TEST(WebLinks, OpenedWithTheDesktopOpener)
{
    // A recorder in place of the desktop's opener; it only has to start.
    const QString alt = platform::desktopOpener();
    platform::setDesktopOpener(QStringLiteral("/bin/true"));
    WebLinksInstallieren();
    ASSERT_TRUE(GlobalOeffneForum);
    GlobalOeffneForum();
    EXPECT_TRUE(OeffneHomepage());
    EXPECT_TRUE(OeffneWebShop());
    // A program that cannot be started makes the call return false.
    platform::setDesktopOpener(QStringLiteral("/gibt/es/nicht"));
    EXPECT_FALSE(OeffneForum());
    platform::setDesktopOpener(alt);
    GlobalOeffneForum = nullptr;
}

TEST_F(ProgramReport, ShownInADialogWithGermanTexts)
{
    testApplication();
    TLang lang;
    QFile f(QStringLiteral(VESK_TEST_DATA "/../../core/data/Lang_Deu.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    GlobalLangStrings->SetText(ansiToUnicode(f.readAll()));
    QString titel, inhalt;
    // The report dialog blocks until it is closed, so the reading is queued beforehand and runs
    // inside the dialog's own event loop. Without reject() the test would not end.
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible()) {
                titel = d->windowTitle();
                if (auto *t = d->findChild<QPlainTextEdit *>())
                    inhalt = t->toPlainText();
                d->reject();
            }
    });
    ProgrammberichtZeigen(nullptr);
    EXPECT_EQ(titel, QStringLiteral("Programmbericht"));
    // The text box gives back plain line feeds where the report has CR LF.
    EXPECT_TRUE(inhalt.startsWith(QStringLiteral("[Variablen]\nExeVersion")));
    EXPECT_TRUE(inhalt.contains(QStringLiteral("[Dateien]")));
}

} // namespace
