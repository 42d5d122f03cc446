// The start script's folders: the user's settings, notes and highlights go to
// the per-user folders outside the clone, and what an earlier run kept
// inside the clone moves with them.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// VESK_TEST_DATA must be a string literal, since it is joined to the relative part at compile
// time. The script is then found two levels above the test data, in tools, and the absolute path
// frees the call from the working directory of the test run.
QString ufSkript()
{
    return QFileInfo(QStringLiteral(VESK_TEST_DATA "/../../tools/user-folders.sh"))
        .absoluteFilePath();
}

// A file that is missing or can't be opened gives an empty string, so a comparison with expected
// content fails with a readable message. A missing and an empty file look the same here.
QString ufLesen(const QString &datei)
{
    QFile f(datei);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Returns void because ASSERT_TRUE needs that. A failed open leaves only this helper, and the
// calling test runs on. An existing file is truncated, and the content is flushed when f goes out
// of scope, before the script is started.
void ufSchreiben(const QString &datei, const QByteArray &inhalt)
{
    // QFile::open creates the file but not its parent folders.
    QDir().mkpath(QFileInfo(datei).path());
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
}

// GoogleTest builds a new fixture object for each test, so home and clone start out absent in a
// fresh temporary folder and vanish with it.
class UserFolders : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString home() const { return dir.path() + QStringLiteral("/home"); }
    QString klon() const { return dir.path() + QStringLiteral("/klon"); }

    // Runs the script; its output is the settings folder.
    QString ausfuehren(const QProcessEnvironment &env, const QStringList &argumente)
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("bash"), QStringList{ufSkript()} + argumente);
        // Waits up to two minutes. The checks here are EXPECTs, so after a failure the output is
        // still returned and the caller's comparisons run as well.
        EXPECT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        // Trimming drops the line end after the printed path, which would otherwise break the
        // comparison with the expected folder.
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    QProcessEnvironment umgebung(bool mitXdg) const
    {
        // Starts from the inherited environment so that PATH and the like stay usable. HOME is
        // replaced and both XDG variables are removed, so neither the real home folder nor the
        // developer's own values can influence the result.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home());
        env.remove(QStringLiteral("XDG_CONFIG_HOME"));
        env.remove(QStringLiteral("XDG_DATA_HOME"));
        if (mitXdg) {
            env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path() + QStringLiteral("/cfg"));
            env.insert(QStringLiteral("XDG_DATA_HOME"), dir.path() + QStringLiteral("/dat"));
        }
        return env;
    }
};

} // namespace

TEST_F(UserFolders, SettingsAndNotesGoToThePerUserFoldersNotIntoTheClone)
{
    // One environment with the settings and data folders expected from it: below HOME without the
    // XDG variables, below their values with them.
    struct Fall {
        bool mitXdg;
        QString config;
        QString data;
    };
    const Fall faelle[] = {
        {false, home() + QStringLiteral("/.config/tavro"),
         home() + QStringLiteral("/.local/share/tavro")},
        {true, dir.path() + QStringLiteral("/cfg/tavro"),
         dir.path() + QStringLiteral("/dat/tavro")},
    };
    // Both cases share one temporary folder, but their target folders differ, so the second run
    // finds no settings left by the first.
    for (const Fall &f : faelle) {
        // Only the sample folder is made. The settings folder passed as second argument doesn't
        // exist, so there is nothing earlier to move.
        QDir().mkpath(klon() + QStringLiteral("/sample"));
        const QString ordner = ausfuehren(
            umgebung(f.mitXdg),
            {klon() + QStringLiteral("/sample"), klon() + QStringLiteral("/sample/settings")});
        EXPECT_EQ(ordner, f.config);
        const QString ini = ufLesen(f.config + QStringLiteral("/vesk.ini"));
        const QString eigen = f.data + QStringLiteral("/eigen");
        EXPECT_TRUE(
            ini.contains(QStringLiteral("DataVerz=") + klon() + QStringLiteral("/sample\n")));
        // The line end added to each search text pins the whole value: a path ending in /eigen
        // would otherwise also match one going on with /Favoriten.
        for (const QString &zeile :
             {QStringLiteral("Anmerkungen=") + eigen, QStringLiteral("VerzNotizen=") + eigen,
              QStringLiteral("VerzStellenlisten=") + eigen + QStringLiteral("/Favoriten"),
              QStringLiteral("VerzTextv=") + eigen})
            EXPECT_TRUE(ini.contains(zeile + QLatin1Char('\n'))) << zeile.toStdString() << "\n"
                                                                 << ini.toStdString();
        EXPECT_TRUE(ini.contains(QStringLiteral("[Komponenten32]\nKJV=%\n")));
        // The main window's place is kept across starts.
        EXPECT_TRUE(ini.contains(QStringLiteral("[Verschiedenes]\nLageSpeichern=1\n")));
        EXPECT_TRUE(QFileInfo(eigen).isDir());
        // Nothing of the user's lies in the clone.
        EXPECT_TRUE(QDir(klon() + QStringLiteral("/sample")).isEmpty());
    }
}

TEST_F(UserFolders, EarlierSettingsInTheCloneMoveOverOnceAndLaterRunsKeepTheUsersFile)
{
    const QString alt = klon() + QStringLiteral("/sample/settings");
    // DataVerz points to the sample folder, while the other two paths lie inside the old settings
    // folder and have to change when it moves.
    const QByteArray altIni = "[Pfade]\nDataVerz=" + klon().toUtf8() + "/sample\nAnmerkungen="
                              + alt.toUtf8() + "/eigen\nVerzStellenlisten=" + alt.toUtf8()
                              + "/eigen/Favoriten\n[Komponenten32]\nKJV=%\n";
    ufSchreiben(alt + QStringLiteral("/vesk.ini"), altIni);
    ufSchreiben(alt + QStringLiteral("/eigen/Notizen.txt"), "meine Notiz\n");
    ufSchreiben(alt + QStringLiteral("/Menüband.ini"), "[Menüband]\n");

    const QString cfg = home() + QStringLiteral("/.config/tavro");
    const QString eigen = home() + QStringLiteral("/.local/share/tavro/eigen");
    EXPECT_EQ(ausfuehren(umgebung(false), {klon() + QStringLiteral("/sample"), alt}), cfg);
    EXPECT_EQ(ufLesen(eigen + QStringLiteral("/Notizen.txt")), QStringLiteral("meine Notiz\n"));
    EXPECT_EQ(ufLesen(cfg + QStringLiteral("/Menüband.ini")), QStringLiteral("[Menüband]\n"));
    const QString ini = ufLesen(cfg + QStringLiteral("/vesk.ini"));
    // Compares the whole file: DataVerz keeps its value, the paths below the old eigen folder now
    // name the new one, and no further keys are added.
    EXPECT_EQ(ini, QStringLiteral("[Pfade]\nDataVerz=") + klon()
                       + QStringLiteral("/sample\nAnmerkungen=") + eigen
                       + QStringLiteral("\nVerzStellenlisten=") + eigen
                       + QStringLiteral("/Favoriten\n[Komponenten32]\nKJV=%\n"));
    // The old folder is left as it was.
    EXPECT_EQ(ufLesen(alt + QStringLiteral("/vesk.ini")).toUtf8(), altIni);

    // The user's own settings are never written over.
    ufSchreiben(cfg + QStringLiteral("/vesk.ini"), "[Pfade]\nDataVerz=/anderswo\n");
    // The old folder still holds its vesk.ini, so this run could copy it again. The value
    // /anderswo occurs in neither earlier file, so any overwriting would show.
    ausfuehren(umgebung(false), {klon() + QStringLiteral("/sample"), alt});
    EXPECT_EQ(ufLesen(cfg + QStringLiteral("/vesk.ini")),
              QStringLiteral("[Pfade]\nDataVerz=/anderswo\n"));
}
