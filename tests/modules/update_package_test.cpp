/*
 * Builds small encrypted ZIP packages with libzip, installs them and checks the files, the
 * registration and the report. A package's Update.inf names the type, component and version, and
 * the component's own .inf lists the files to extract. The installer adds numbered marks such as
 * [1] or [4] to a report string, which UpdateBerichtText turns into German text at the end. The
 * tests hand the single-package call an empty report each time, so they can compare it whole.
 */
#include "modules/update_package.h"

#include "modules/component_registry.h"
#include "tests/modules/modules_fixture.h"

#include "core/message_dialogs.h"
#include "core/program_state.h"
#include "core/vocabulary/last_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <utility>
#include <vector>

namespace update_package_test {

using Mitglieder = std::vector<std::pair<QString, QByteArray>>;

// The day equals the default version of abcPaket, so a component installed from that package
// counts as up to date against it.
const QDateTime kMitgliedZeit(QDate(2024, 5, 1), QTime(12, 0));

// The values go in as they are, so a Typ of " 1" gives the line "Typ= 1" and an empty Komponente
// gives a line without a value.
QByteArray updateInf(const char *Komponente, const char *Version, const char *Typ = "0")
{
    return QByteArray("; Paket\r\nTyp=") + Typ + "\r\nKomponente=" + Komponente
           + "\r\nVersion=" + Version + "\r\n";
}

class UpdatePackages : public ModulesWorld {
protected:
    void SetUp() override
    {
        ModulesWorld::SetUp();
        // Fonts go to a folder inside the test's own tree, where the tests can look for them.
        GlobalState.F->SetFolder(vt2FontWork, path("fonts"));
        dialogs = RegistriereAufzeichnendeTaskDialoge();
    }

    // A package made with the traditional ZIP encryption, its members dated
    // kMitgliedZeit. The members come from files, which carry that date
    // into the archive (and into the header the password is checked by).
    QString paket(const QString &Name, const Mitglieder &Inhalt,
                  const QString &Passwort = QString::fromLatin1(kUpdatePaketPasswortVorgabe))
    {
        const QString quelle = path(QStringLiteral("quelle-") + Name);
        // A test may build the same package name twice, as the abc.tav tests do; old members and
        // the old archive must not leak into the new one.
        QDir(quelle).removeRecursively();
        const QString ziel = path(Name);
        QFile::remove(ziel);
        int err = 0;
        zip_t *z = zip_open(QFile::encodeName(ziel).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        EXPECT_NE(z, nullptr) << err;
        if (!z)
            return ziel;
        const QByteArray passwort = Passwort.toLatin1();
        for (const auto &[n, bytes] : Inhalt) {
            const QString datei = quelle + QLatin1Char('/') + n;
            writeFile(datei, bytes);
            setModified(datei, kMitgliedZeit);
            // libzip reads the file only when the archive is closed, so the source folder has to
            // stay until then. The 0 and -1 stand for the whole file.
            zip_source_t *s = zip_source_file(z, QFile::encodeName(datei).constData(), 0, -1);
            // Once added, the source belongs to the archive. If adding fails it still belongs to
            // the caller, who has to free it; libzip accepts null there.
            const zip_int64_t i =
                s ? zip_file_add(z, n.toUtf8().constData(), s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8)
                  : -1;
            EXPECT_GE(i, 0) << n.toStdString();
            if (i < 0) {
                zip_source_free(s);
                continue;
            }
            EXPECT_EQ(zip_file_set_encryption(z, zip_uint64_t(i), ZIP_EM_TRAD_PKWARE,
                                              passwort.constData()),
                      0);
        }
        // The archive is written only here. A failed zip_close leaves the handle open, so
        // zip_discard has to release it.
        if (zip_close(z) != 0) {
            ADD_FAILURE() << zip_strerror(z);
            zip_discard(z);
        }
        return ziel;
    }

    // The [Dateien] section lists the .inf itself, a plain file, a font behind a ">100:B|" prefix
    // and a font with an upper-case ending. Entry 5 stands in another section and must not be
    // extracted. Only the version in Update.inf changes with the argument; the members keep their
    // date.
    QString abcPaket(const char *Version = "2024-05-01")
    {
        return paket(
            QStringLiteral("abc.tav"),
            {{"Update.inf", updateInf("Abc", Version)},
             {"Abc.inf", "[Programminformation]\r\nKopieren=1\r\n[Dateien]\r\n1=Abc.inf\r\n"
                         "2=a.txt\r\n3=>100:B|f.ttf\r\n4=G.TTF\r\n[Weiter]\r\n5=nie.txt\r\n"},
             {"a.txt", "neu"},
             {"f.ttf", "font"},
             {"G.TTF", "FONT"}});
    }

    std::shared_ptr<TTskDlgAufzeichnung> dialogs;
};

TEST(UpdatePackageFiles, ControlFileValues)
{
    // "TypX" is another key than "Typ", the blanks around the 2 are dropped, and the later "Typ=9"
    // no longer counts. A value starts behind the first equals sign, so "Abc=1" stays whole.
    const QStringList z{"TypX=5",   "Typ= 2 ", "Komponente=Abc=1", "komponente=falsch",
                        "Version=", "Typ=9"};
    const TUpdateInfo i = UpdateInfAuswerten(z);
    EXPECT_EQ(i.Typ, 2);
    EXPECT_EQ(i.Komponente, QStringLiteral("Abc=1"));
    EXPECT_TRUE(i.Version.isEmpty());
    // A type that is not a number reads as 0, the same type that updateInf writes by default.
    EXPECT_EQ(UpdateInfAuswerten({"Typ=zwei"}).Typ, 0);
    EXPECT_TRUE(UpdateInfWert(z, QStringLiteral("Fehlt")).isEmpty());
    // Both kinds of line end are accepted, and the last one does not add an empty line.
    EXPECT_EQ(UpdateTextZeilen("a\r\nb\nc\r\n"), (QStringList{"a", "b", "c"}));
}

TEST(UpdatePackageFiles, ListedMembers)
{
    // Only lines between [DATEIEN] and the next section count, and the section name matches in any
    // case. The comment and the line without an equals sign are passed over.
    const QStringList inf{"[Programminformation]",
                          "1=nicht.txt",
                          "[DATEIEN]",
                          "; Kommentar",
                          "ohne Gleichheitszeichen",
                          "1=a.txt",
                          "2=>100:B|b.dat",
                          "3=>100:L|c.dat",
                          "4=sub\\d.txt",
                          "[Andere]",
                          "5=e.txt"};
    // The ">100:B|" prefix is removed, but ">100:L|" stays part of the name. Backslashes are kept
    // as they are.
    EXPECT_EQ(UpdatePaketDateien(inf),
              (QStringList{"a.txt", "b.dat", ">100:L|c.dat", "sub\\d.txt"}));
}

TEST_F(UpdatePackages, ANewerPackageIsExtractedAndRegistered)
{
    const QString p = abcPaket();
    QString bericht;
    EXPECT_TRUE(UpdatePaketEinspielen(p, bericht));
    // The whole report is compared: the path behind [1], then one line each with [4] and [5] for
    // the component.
    EXPECT_EQ(bericht, QStringLiteral("\r\n[1]") + p + QStringLiteral("\r\n[4]Abc\r\n[5]Abc"));
    EXPECT_EQ(readFile(data + "/Abc/a.txt"), QByteArray("neu"));
    EXPECT_TRUE(QFileInfo::exists(data + "/Abc/Abc.inf"));
    // A font is wanted twice, here in the component's folder and further down in the fonts folder.
    EXPECT_EQ(readFile(data + "/Abc/f.ttf"), QByteArray("font"));
    EXPECT_EQ(readFile(data + "/Abc/G.TTF"), QByteArray("FONT"));
    EXPECT_FALSE(QFileInfo::exists(data + "/Abc/nie.txt"));
    // Only the lower-case ".ttf" goes to the fonts.
    EXPECT_EQ(readFile(path("fonts/f.ttf")), QByteArray("font"));
    EXPECT_FALSE(QFileInfo::exists(path("fonts/G.TTF")));
    EXPECT_TRUE(IstKomponenteEingetragen(QStringLiteral("Abc")));
    // The files keep their dates, which make the installed version.
    EXPECT_EQ(QFileInfo(data + "/Abc/a.txt").lastModified().date(), kMitgliedZeit.date());

    // The same package again: up to date, registered again, nothing new.
    KomponenteAustragen(QStringLiteral("Abc"));
    // The assignment empties the report and passes the same variable on. False means here that
    // nothing was installed, not that the package was bad: the report says [3] and not [2].
    EXPECT_FALSE(UpdatePaketEinspielen(p, bericht = QString()));
    EXPECT_EQ(bericht, QStringLiteral("\r\n[1]") + p + QStringLiteral("\r\n[3]Abc"));
    EXPECT_TRUE(IstKomponenteEingetragen(QStringLiteral("Abc")));
}

TEST_F(UpdatePackages, AnOlderInstalledComponentIsReplaced)
{
    writeFile(data + "/Abc/Abc.inf", "[Dateien]\r\n1=a.txt\r\n");
    writeFile(data + "/Abc/a.txt", "alt");
    // One hour before midnight is still the day before 2024-05-01, so the installed version is
    // older than the package. The date has to be set after writing, which would renew it.
    setModified(data + "/Abc/a.txt", QDateTime(QDate(2024, 4, 30), QTime(23, 0)));
    // Read-only files are replaced all the same.
    QFile::setPermissions(data + "/Abc/a.txt", QFileDevice::ReadOwner);
    QString bericht;
    EXPECT_TRUE(UpdatePaketEinspielen(abcPaket(), bericht));
    EXPECT_TRUE(bericht.contains(QStringLiteral("[4]Abc")));
    EXPECT_EQ(readFile(data + "/Abc/a.txt"), QByteArray("neu"));
    // A newer installed version is kept.
    EXPECT_FALSE(UpdatePaketEinspielen(abcPaket("2024-04-30"), bericht = QString()));
    // Update.inf now says 2024-04-30, while a.txt was installed with the date 2024-05-01. The
    // stated version decides, not the dates of the packed members.
    EXPECT_TRUE(bericht.endsWith(QStringLiteral("[3]Abc")));
}

// Each of the seven packages in the loop has its own defect, yet all must end the same way: false,
// the marks [1] and [2], no pending error, no registration and no file left in the data folder.
TEST_F(UpdatePackages, InvalidPackages)
{
    // Packed with another password than the one the installer uses, so the control file cannot be
    // read.
    const QString fremd = paket(QStringLiteral("fremd.tav"),
                                {{"Update.inf", updateInf("Abc", "2024-05-01")}},
                                QStringLiteral("Anders"));
    const QString ohne = paket(QStringLiteral("ohne.tav"), {{"a.txt", "x"}});
    // The version is not a real date, as there is no month 13; everything else in the package is
    // in order.
    const QString datum = paket(QStringLiteral("datum.tav"),
                                {{"Update.inf", updateInf("Abc", "2024-13-01")},
                                 {"Abc.inf", "[Dateien]\r\n1=a.txt\r\n"},
                                 {"a.txt", "x"}});
    const QString leer = paket(QStringLiteral("leer.tav"),
                               {{"Update.inf", updateInf("", "2024-05-01")}});
    // The component name ".." would make the parent of the data folder the target. Its list file
    // is therefore called "...inf", the name plus ".inf".
    const QString weg = paket(
        QStringLiteral("weg.tav"),
        {{"Update.inf", updateInf("..", "2024-05-01")}, {"...inf", "[Dateien]\r\n1=a.txt\r\n"}});
    // The second listed name climbs out of the component's folder to raus.txt in the data folder,
    // which is checked below.
    const QString raus = paket(QStringLiteral("raus.tav"),
                               {{"Update.inf", updateInf("Abc", "2024-05-01")},
                                {"Abc.inf", "[Dateien]\r\n1=a.txt\r\n2=../raus.txt\r\n"},
                                {"a.txt", "x"}});
    // Since ">100:L|" is not removed from the name, the list asks for a member ">100:L|c.dat", but
    // the package only holds c.dat.
    const QString flagge = paket(QStringLiteral("flagge.tav"),
                                 {{"Update.inf", updateInf("Abc", "2024-05-01")},
                                  {"Abc.inf", "[Dateien]\r\n1=a.txt\r\n2=>100:L|c.dat\r\n"},
                                  {"a.txt", "x"},
                                  {"c.dat", "x"}});
    for (const QString &p : {fremd, ohne, datum, leer, weg, raus, flagge}) {
        QString bericht;
        EXPECT_FALSE(UpdatePaketEinspielen(p, bericht)) << p.toStdString();
        EXPECT_EQ(bericht, QStringLiteral("\r\n[1]") + p + QStringLiteral("\r\n[2]"))
            << bericht.toStdString();
        // A rejected package shows in the report alone; the global error must stay clear for the
        // caller.
        EXPECT_EQ(HoleFehler(), 0);
    }
    EXPECT_FALSE(IstKomponenteEingetragen(QStringLiteral("Abc")));
    EXPECT_FALSE(QFileInfo::exists(data + "/Abc/a.txt"));
    EXPECT_FALSE(QFileInfo::exists(data + "/raus.txt"));
    EXPECT_FALSE(QFileInfo::exists(data + "/a.txt"));

    QString bericht;
    EXPECT_FALSE(UpdatePaketEinspielen(path("gibtsnicht.tav"), bericht));
    // A package that does not exist gets its own mark [6] instead of [2].
    EXPECT_EQ(bericht,
              QStringLiteral("\r\n[1]") + path("gibtsnicht.tav") + QStringLiteral("\r\n[6]"));
    const QString typ1 = paket(QStringLiteral("typ1.tav"),
                               {{"Update.inf", updateInf("Abc", "2024-05-01", " 1")}});
    EXPECT_FALSE(UpdatePaketEinspielen(typ1, bericht = QString()));
    // Type 1, read from " 1", is neither installed nor called invalid: the report ends after the
    // path.
    EXPECT_EQ(bericht, QStringLiteral("\r\n[1]") + typ1);
}

TEST_F(UpdatePackages, AFailedExtractionLeavesTheComponentAsItWas)
{
    writeFile(data + "/Abc/Abc.inf", "[Dateien]\r\n1=a.txt\r\n");
    writeFile(data + "/Abc/a.txt", "alt");
    setModified(data + "/Abc/a.txt", QDateTime(QDate(2020, 1, 1), QTime(12, 0)));
    // The list names a.txt first and then fehlt.txt, which is not in the package. The good member
    // must not replace the installed file before the whole list could be extracted.
    const QString p = paket(QStringLiteral("halb.tav"),
                            {{"Update.inf", updateInf("Abc", "2024-05-01")},
                             {"Abc.inf", "[Dateien]\r\n1=a.txt\r\n2=fehlt.txt\r\n"},
                             {"a.txt", "neu"}});
    QString bericht;
    EXPECT_FALSE(UpdatePaketEinspielen(p, bericht));
    EXPECT_TRUE(bericht.endsWith(QStringLiteral("[2]")));
    EXPECT_EQ(readFile(data + "/Abc/a.txt"), QByteArray("alt"));
    EXPECT_FALSE(IstKomponenteEingetragen(QStringLiteral("Abc")));
}

TEST_F(UpdatePackages, AListReportsEveryPackage)
{
    const QString gut = abcPaket();
    // The old text must vanish: unlike the single call, which is always given an empty report
    // here, the list call starts a report of its own.
    QString bericht = QStringLiteral("vorher");
    // One installed package is enough for true, although the first and third files do not exist
    // and get [6].
    EXPECT_TRUE(UpdatePaketeEinspielen({path("a.tav"), gut, path("c.tav")}, bericht));
    EXPECT_EQ(bericht.count(QStringLiteral("[1]")), 3);
    EXPECT_EQ(bericht.count(QStringLiteral("[6]")), 2);
    EXPECT_FALSE(bericht.startsWith(QStringLiteral("vorher")));
    // The same package is now up to date, so nothing is installed and the result is false.
    EXPECT_FALSE(UpdatePaketeEinspielen({gut}, bericht));
}

TEST_F(UpdatePackages, ThePasswordIsASetting)
{
    EXPECT_EQ(UpdatePaketPasswort(), QString::fromLatin1(kUpdatePaketPasswortVorgabe));
    openSettings("[Oem]\r\nUpdatePasswort=Geheim\r\n");
    // SetUp chose the fonts folder before these settings were opened, so it is set once more.
    GlobalState.F->SetFolder(vt2FontWork, path("fonts"));
    EXPECT_EQ(UpdatePaketPasswort(), QStringLiteral("Geheim"));
    // Packed with the password from the settings; with the default one the installer could not
    // read it.
    const QString p = paket(QStringLiteral("geheim.tav"),
                            {{"Update.inf", updateInf("Abc", "2024-05-01")},
                             {"Abc.inf", "[Dateien]\r\n1=a.txt\r\n"},
                             {"a.txt", "neu"}},
                            QStringLiteral("Geheim"));
    QString bericht;
    EXPECT_TRUE(UpdatePaketEinspielen(p, bericht));
    EXPECT_EQ(readFile(data + "/Abc/a.txt"), QByteArray("neu"));
}

TEST_F(UpdatePackages, TheRenderedReport)
{
    const QString hinweis = QStringLiteral(
        "Hinweise zur Benutzung der Module oder Komponenten finden Sie\r\nu.a. beim Klick auf das "
        "Fragezeichen hinter dem Namen im\r\nDialogfenster Einbindung (Menüpunkt Text/Einbindung)");
    QString bericht;
    // A missing file is enough to get a report with two marks, [1] and [6].
    UpdatePaketeEinspielen({path("weg.tav")}, bericht);
    // The marks become text in place: [1] turns into "Bearbeite Datei: " before the path and [6]
    // into "- Datei existiert nicht". A heading and the closing hint are put around them.
    EXPECT_EQ(UpdateBerichtText(bericht),
              QStringLiteral("Ergebnis des Updates: \r\nBearbeite Datei: ") + path("weg.tav")
                  + QStringLiteral("\r\n- Datei existiert nicht\r\n") + hinweis);
    // Three line breaks in a row become two, however many there were.
    EXPECT_EQ(UpdateBerichtText(QStringLiteral("\r\n\r\n\r\n\r\n[7]")),
              QStringLiteral("Ergebnis des Updates: \r\n\r\nZuviele Dateien, maximal zehn pro "
                             "Durchgang erlaubt.\r\n")
                  + hinweis);
    ZeigeUpdateBericht(bericht);
    ASSERT_EQ(dialogs->Aufrufe.size(), 1u);
    EXPECT_EQ(dialogs->Aufrufe[0].HelpCtx, 19900);
    EXPECT_EQ(dialogs->Aufrufe[0].Buttons, (TMsgDlgButtons{mbOK, mbHelp}));
    // ZeigeUpdateBericht takes the raw report and renders it itself, so callers must not pass text
    // that is already rendered.
    EXPECT_EQ(dialogs->Aufrufe[0].Msg, UpdateBerichtText(bericht));
}

} // namespace update_package_test
