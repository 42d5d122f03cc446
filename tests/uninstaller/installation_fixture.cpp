/*
 * Builds a complete installation in a temporary folder and predicts the log that removing it
 * should produce. SetUp first turns the user's environment towards that folder, because the data
 * folder, the menu entries and the settings are all found through it, and only then writes files
 * and settings. fullProtocol lists the expected lines in their exact order, and its choice between
 * deleted and not present mirrors the files SetUp has written. Whoever adds or drops a file in one
 * has to change the other. TearDown puts the environment back.
 */
#include "installation_fixture.h"

#include "core/program_state.h"
#include "core/user_data_folder.h"
#include "core/vocabulary/work_catalogue.h"
#include "platform/settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace {
// The position of a name here is also its index in oldEnv, and the loops in SetUp and TearDown run
// to 6. A further variable needs both adjusted.
const char *const kEnv[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                            "XDG_RUNTIME_DIR", "XDG_DOCUMENTS_DIR"};
}

// Creates missing parent folders, so callers need not care about order. A failed ASSERT leaves
// only this function, and the caller goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

void Installation::SetUp()
{
    ASSERT_TRUE(root.isValid());
    // All values are saved before the first one is changed. For a variable that is not set,
    // qgetenv returns a null array, which TearDown tells apart from an empty value.
    for (int i = 0; i < 6; ++i)
        oldEnv[i] = qgetenv(kEnv[i]);
    qputenv("HOME", QFile::encodeName(path("home")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(path("data")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(path("config")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(path("cache")));
    // The runtime folder has to exist and be open to its owner only, since Qt checks its
    // permissions.
    QDir().mkpath(path("runtime"));
    ::chmod(QFile::encodeName(path("runtime")).constData(), 0700);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(path("runtime")));
    qunsetenv("XDG_DOCUMENTS_DIR");

    prog = path("prog");
    appData = TTavroFolder(std::make_shared<TWinFolder>()).AnwendungsdatenTavro(prog);
    // Trailing slashes go so that paths can be joined with one slash of their own.
    while (appData.endsWith(u'/'))
        appData.chop(1);
    // Ends the set-up before any file is written if the data folder did not follow the redirected
    // environment.
    ASSERT_TRUE(appData.startsWith(path("data"))) << appData.toStdString();

    // Two components of the catalogue, the later one made first.
    QStringList names;
    // Takes the first two different names in catalogue order, skipping empty and repeated ones.
    TDescHandler &h = *GlobalDescHandler;
    for (int i = 0; i <= h.DescAnzahl() && names.size() < 2; ++i) {
        const QString n = h.KurznameAnhandIndex(i);
        if (!n.isEmpty() && !names.contains(n))
            names << n;
    }
    ASSERT_EQ(names.size(), 2);
    komp1 = names[0];
    komp2 = names[1];

    // These values return elsewhere: Deinstall is the settings key written at the end of SetUp,
    // and the group, symbol and desktop names form the paths of the two menu entries.
    writeFile(prog + "/vesk.ini",
              "[Oem]\nDeinstall=TavroUninst\nSymbolGruppe=Tavro\nSymbolname=Tavro Bibel\n"
              "SymbolDesktop=Tavro\n");
    for (const char *f : {"veskmain", "Deinstall", "tx14.dll", "tx4ole14.ocx", "KompProg/Norvex",
                          "Log/vesk.logl", "Fonts/a.ttf", "XLgOvDeu/x.txt"})
        writeFile(prog + u'/' + QString::fromLatin1(f));

    // The second component gets no .inf file, so its one file is expected in the log as an
    // information line and not as a deletion.
    const QString c2 = K() + komp2 + u'/';
    writeFile(c2 + "z.txt");
    const QString c1 = K() + komp1 + u'/';
    // The .inf lists three files, one of them with a backslash that has to be found as sub/b.bax.
    // The file extra.txt is left out of the list on purpose, so that it is logged as an
    // information line.
    writeFile(c1 + komp1 + ".inf",
              "[Info]\nName=x\n[Dateien]\n1=" + komp1.toUtf8() + ".inf\n2=a.evt\n3=sub\\b.bax\n");
    writeFile(c1 + "a.evt");
    writeFile(c1 + "sub/b.bax");
    writeFile(c1 + "extra.txt");
    writeFile(A() + "DockingManager.ini");
    writeFile(A() + "Fonts/f.ttf");
    writeFile(startMenuEntry());
    writeFile(desktopEntry());

    platform::SettingsStore store = platform::SettingsStore::user();
    // The second key belongs to another program. The expected log names only the first.
    ASSERT_TRUE(store.writeString(QString::fromLatin1(kUninstallKey) + "/TavroUninst", "DisplayName", "Tavro"));
    ASSERT_TRUE(store.writeString(QString::fromLatin1(kUninstallKey) + "/Other", "DisplayName", "Other"));
}

void Installation::TearDown()
{
    // The global state outlives the fixture, so no configuration set during a test may stay in it
    // for the next one.
    GlobalState.SetKfg(nullptr);
    for (int i = 0; i < 6; ++i) {
        // A null value means that the variable did not exist before, so it is removed again and
        // not set to an empty text.
        if (oldEnv[i].isNull())
            qunsetenv(kEnv[i]);
        else
            qputenv(kEnv[i], oldEnv[i]);
    }
}

// Folder and file name are the SymbolGruppe and Symbolname values from vesk.ini, below the
// redirected data folder.
QString Installation::startMenuEntry() const { return path("data/applications/Tavro/Tavro Bibel.desktop"); }
QString Installation::desktopEntry() const { return path("home/Desktop/Tavro.desktop"); }

// A dry run differs from a real one in two places only: it opens with the block of information
// lines, and it lacks the last line about the component folder.
QStringList Installation::fullProtocol(bool dryRun) const
{
    const QString stars(66, u'*');
    QStringList l;
    auto del = [&l](const QString &p) { l << "Lösche: " + p; };
    auto none = [&l](const QString &p) { l << "Nicht vorhanden: " + p; };
    // Each group opens with an empty line. The marker adds to the four stars, so "**" gives a main
    // heading with six and an empty marker a subheading with four.
    auto group = [&l](const QString &marker, const QString &t) { l << "" << "****" + marker + " " + t; };
    if (dryRun)
        l << "Info: " + stars << "Info: Es wird nur ein Probelauf durchgeführt aber nichts wirklich getan."
          << "Info: Es werden keine Dateien gelöscht." << "Info: " + stars;
    group("**", "Deinstalliere Deinstall aus der Registry");
    l << "**** Entferne Deinstallation aus Windows" << "Entferne key: TavroUninst";
    group("**", "Deinstalliere weitere Anwenderdateien in " + A());
    del(A() + "DockingManager.ini");
    none(A() + "Menüband.ini");
    none(A() + "vesk.ini");
    group("**", "Entferne Verknüpfungen");
    l << "Startmenü:Tavro/Tavro Bibel";
    del(startMenuEntry());
    l << "Desktop:Tavro";
    del(desktopEntry());
    group("**", "Deinstalliere Anwendungsdateien");
    group("", "Lösche Komponenten in " + K());
    // The components appear in catalogue order, although SetUp made the second one first, so the
    // log must not depend on the order of creation.
    const QString c1 = K() + komp1 + u'/', c2 = K() + komp2 + u'/';
    group("", "Lösche Komponente " + komp1);
    del(c1 + komp1 + ".inf");
    del(c1 + "a.evt");
    del(c1 + "sub/b.bax");
    l << "Info: " + c1 + "extra.txt";
    l << "Lösche Verzeichnis: " + c1;
    group("", "Lösche Komponente " + komp2);
    l << "Info: " + c2 + "z.txt";
    l << "Lösche Verzeichnis: " + c2;
    group("", "Deinstalliere weitere Anwendungsdateien in " + A());
    none(A() + "AppFolder.lnk");
    group("**", "Deinstalliere Schriftdateien");
    group("", "Lösche Schriftdateien in Ordner " + P() + "Fonts/");
    del(P() + "Fonts/a.ttf");
    group("", "Lösche Schriftdateien in Ordner " + A() + "Fonts/");
    del(A() + "Fonts/f.ttf");
    group("**", "Deinstalliere Textverarbeitung in " + P());
    // The control is deregistered before its file is deleted at the end of the list below.
    l << "Deregistriere: " + P() + "tx4ole14.ocx";
    for (const char *n : {"tx14.dll", "tx14_bmp.flt", "tx14_css.dll", "tx14_doc.dll", "tx14_dox.dll",
                          "tx14_gif.flt", "tx14_htm.dll", "tx14_ic.dll", "tx14_ic.ini", "tx14_jpg.flt",
                          "tx14_obj.dll", "tx14_pdf.dll", "tx14_png.flt", "tx14_rtf.dll", "tx14_tif.flt",
                          "tx14_tls.dll", "tx14_wmf.flt", "tx14_wnd.dll", "tx14_xml.dll", "tx4ole14.ocx"}) {
        const QString f = P() + QString::fromLatin1(n);
        // SetUp created only these two of the listed files, so all the others have to be reported
        // as not present.
        if (QByteArray(n) == "tx14.dll" || QByteArray(n) == "tx4ole14.ocx")
            del(f);
        else
            none(f);
    }
    group("**", "Deinstalliere Programmdateien in " + P());
    del(P() + "KompProg/Norvex");
    // The folder goes after its only file. Log and the language folder further down follow the
    // same pattern.
    l << "Lösche Verzeichnis: " + P() + "KompProg";
    for (const char *n : {"referenz.bax", "libeay32.dll", "ssleay32.dll", "veskmain", "veskold32.exe",
                          "veskmain16.exe", "veskold16.exe", "AppData.lnk", "Update.inf", "mfc40.dll",
                          "msvcrt40.dll", "Log/vesk.logl"}) {
        const QString f = P() + QString::fromLatin1(n);
        if (QByteArray(n) == "veskmain" || QByteArray(n) == "Log/vesk.logl")
            del(f);
        else
            none(f);
    }
    l << "Lösche Verzeichnis: " + P() + "Log";
    group("", "Deinstalliere Sprachkomponente in " + P() + "XLgOvDeu");
    del(P() + "XLgOvDeu/x.txt");
    l << "Lösche Verzeichnis: " + P() + "XLgOvDeu";
    l << "**** Weiteres";
    // Emptied by the real run, the per-user component folder goes too.
    if (!dryRun)
        l << "Lösche Verzeichnis: " + A() + "KompData";
    return l;
}
