// The periodical module: the merged issues and their post-processing, the
// rebuild that stops at a verse index it cannot delete, the copy of a
// supplement from a medium, and the hymnal hand-over file.

#include "tests/modules/text_generation_fixture.h"

#include "core/code_pages.h"
#include "core/message_dialogs.h"
#include "modules/text_generation_periodical.h"
#include "modules/ui/text_generation_registration.h"

#include "bibhandler/handler/bib_handler.h"
#include "core/vocabulary/work_catalogue.h"
#include "tests/support/fixture_work.h"
#include "tests/support/fixture_works.h"
#include "textengine/wordindex/word_index_work.h"
#include "textmodules/adapter_registry.h"

#include <QDir>
#include <QScopedValueRollback>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

// GvNachbearbeiten changes the list in place. An element line "|&$EL:" is reworded according to
// the "|&$GA:" line that follows it, so it can be settled only by looking one line ahead.
TEST(GvPostProcessing, IssuesElementsAndHeadingLevels)
{
    QStringList z = {
        QStringLiteral("|&$DA:03.01.2021 Sonntag"), // characters 13 to 16: the year
        QStringLiteral("|&$EL:Gebet"),
        QStringLiteral("|&$GA:Wortgottesdienst"),
        QStringLiteral("|&$EL:Kyrie"),
        QStringLiteral("|&$GA:Eucharistiefeier"),
        QStringLiteral("|&$EL:Gebet"),
        QStringLiteral("|&$GA:Wochentag"),
        QStringLiteral("Text |U1 Kopf |U2 Unterkopf"),
        QStringLiteral("|N ein Text"),
        QStringLiteral("\u00a4 neue Ausgabe"),
        QStringLiteral("|A Abschnitt"),
        QStringLiteral("\u00a4 dritte Ausgabe"),
    };
    GvNachbearbeiten(z);
    // "|&$DA:" takes six characters and "03.01." another six, so the year begins at offset 12. It
    // returns below as the "_2021" of the text marks.
    EXPECT_EQ(z[0].mid(12, 4), QStringLiteral("2021"));
    EXPECT_EQ(z[1], QStringLiteral("|&$EL:Eröffnungsgebet"));
    EXPECT_EQ(z[3], QStringLiteral("|&$EL:Kyrie - Ruf"));
    // A weekday's element keeps its wording.
    EXPECT_EQ(z[5], QStringLiteral("|&$EL:Gebet"));
    // Each heading level one down.
    EXPECT_EQ(z[7], QStringLiteral("Text |U2 Kopf |U3 Unterkopf"));
    // "|N" after a heading mark does not count as text; "|A" does.
    EXPECT_EQ(z[9], QStringLiteral("|&$TX:Nein_2021\r\n\u00a4 neue Ausgabe"));
    EXPECT_EQ(z[11], QStringLiteral("|&$TX:Ja_2021\r\n\u00a4 dritte Ausgabe"));
}

class Periodical : public tgtest::GenerationWorld {
protected:
    void SetUp() override
    {
        tgtest::GenerationWorld::SetUp();
        // The module's folder below the data folder. Issues are looked for here, and the results
        // of a rebuild are written here as well.
        ordner = data + QStringLiteral("/Periodikum");
        QDir().mkpath(ordner);
    }
    void issue(const QString &rel, const QString &text)
    {
        writeFile(ordner + QLatin1Char('/') + rel, unicodeToAnsi(text));
    }
    QString ordner;
};

TEST_F(Periodical, IssuesAreMergedInPathOrderWithWeekdaysMarked)
{
    // The path decides the order, not the date in the name: "2021/..." sorts before "GV2020..."
    // because a digit comes before a letter, so the later issue is merged first.
    issue(QStringLiteral("2021/GV202101so.ewf"),
          QStringLiteral("\u00a4 Sonntag\r\n|&$EL:Gebet\r\n|&$GA:Wortgottesdienst\r\n"));
    issue(QStringLiteral("GV202005wt.ewf"), QStringLiteral("\u00a4 Werktag\r\n|&$EL:Gebet\r\n"));
    // Left out of the merge because its name does not begin with GV.
    issue(QStringLiteral("anders.ewf"), QStringLiteral("nicht dabei\r\n"));
    // An empty GvKorrekt.txt leaves the merged lines as they are.
    writeFile(ordner + QStringLiteral("/GvKorrekt.txt"), "");
    const QStringList z = GvQuellenZusammenfuehren(ordner);
    // Without a date line there is no year, so the markers end in "Nein_". The element from the
    // "wt" file gets the line "|&$GA:Wochentag" added after it, and this keeps "Gebet" from being
    // reworded as it is in the Sunday issue.
    const QStringList erwartet = {
        QStringLiteral("|&$TX:Nein_\r\n\u00a4 Sonntag"), QStringLiteral("|&$EL:Eröffnungsgebet"),
        QStringLiteral("|&$GA:Wortgottesdienst"),     QStringLiteral("|&$TX:Nein_\r\n\u00a4 Werktag"),
        QStringLiteral("|&$EL:Gebet"),                QStringLiteral("|&$GA:Wochentag"),
    };
    EXPECT_EQ(z, erwartet);
}

TEST_F(Periodical, AVerseIndexThatCannotBeDeletedStopsTheRebuild)
{
    // The rebuild reports through GlobalProtokoll; the recording one keeps the caption, title and
    // folder it was given.
    auto protokoll = std::make_shared<tgtest::RecordingProtocol>();
    GlobalProtokoll = protokoll;
    issue(QStringLiteral("GV2021so01.ewf"),
          QStringLiteral("Kopf\r\n\u00a4|V1|N Eins\r\n\u00a4|V2|N Zwei\r\n\u00a4|V3|N Drei\r\n"
                         "\u00a4|V4|N Vier\r\n"));
    // A folder in the place of the index cannot be deleted as a file.
    QDir().mkpath(ordner + QStringLiteral("/Periodikum.bax/inhalt"));
    EXPECT_FALSE(ModulAktualisieren(nullptr));
    // The error text names the file that could not be deleted, so the user can tell what stands in
    // the way.
    EXPECT_EQ(HoleFehler(), feDateiDefekt);
    EXPECT_EQ(GlobalFehlerText.get(), ordner + QStringLiteral("/Periodikum.bax"));
    // The merged source and the text come before the index, so both are there when the rebuild
    // stops.
    EXPECT_TRUE(QFileInfo::exists(ordner + QStringLiteral("/Periodikum.ewf")));
    EXPECT_TRUE(QFileInfo::exists(ordner + QStringLiteral("/Periodikum.evt")));
    EXPECT_EQ(protokoll->caption, QStringLiteral("Protokoll - GV-Aktualisierung"));
    // Still the title of the first step, as the index step never got as far as opening its own
    // protocol.
    EXPECT_EQ(protokoll->title, QStringLiteral("Generierung der Datendatei"));
    EXPECT_EQ(protokoll->folder, ordner);
}

// A whole rebuild with the program's own class for the module: its verse
// index structured by the module's own first pass, its contents and its
// twelve concordances, each step with its protocol.
TEST_F(Periodical, ARebuildMakesIndexContentsAndConcordances)
{
    auto protokoll = std::make_shared<tgtest::RecordingProtocol>();
    GlobalProtokoll = protokoll;
    RegistriereTextmodule();
    TextgenerierungAnmelden();
    kfg->Set_BibPfade(exExe, prog);
    QString fehler;
    // Both works have to exist on disk before the rebuild: the reference index in the program
    // folder and the companion in the data folder.
    FixtureWork ref, begleit;
    ASSERT_TRUE(buildFixtureWork(prog, QStringLiteral("referenz"), QStringLiteral("Referenz"),
                                 {{1, 1, 1, QStringLiteral("Im Anfang")}}, ref, &fehler))
        << fehler.toStdString();
    // The companion work, loaded beside the module for its concordances.
    const TBibDesc &b = *GlobalDescHandler->HoleBibDescAnhandBibNr(kGvBegleitBibNr);
    // The lookup returns a reference, so there is no null to show a miss. The number is compared
    // before the descriptor is used.
    ASSERT_EQ(b.BibNr, kGvBegleitBibNr);
    registriereFixtureBibel(b.Kompname);
    QDir().mkpath(data + QLatin1Char('/') + b.Kompname);
    ASSERT_TRUE(buildFixtureWork(data + QLatin1Char('/') + b.Kompname, b.Kompname,
                                 QStringLiteral("Begleitwerk"), {{1, 1, 1, QStringLiteral("Eins")}},
                                 begleit, &fehler))
        << fehler.toStdString();
    const int nr = GlobalDescHandler->SucheDescNrAnhandBibNr(kGvBibNr);
    GlobalDescHandler->BibDescInData(nr);
    TBibDesc &d = *GlobalDescHandler->HoleBibDesc(nr);
    // The program-wide descriptor goes back as it was, whatever happens here.
    const QScopedValueRollback zurueck(d);
    // The module's descriptor selects its own first pass, which gives the
    // flat text its structure.
    EXPECT_TRUE(d.Ist.Enthaelt(tis2NeuBaxP1));
    // All twelve concordances get a usable descriptor, and BawAnz below must state the same
    // number. The elements count from 0, while BawEndung is asked for 1 to 12 further down.
    for (int i = 0; i < 12; ++i)
        d.KonDesc[size_t(i)] = fixtureKonDesc();
    d.BawAnz = 12;
    issue(QStringLiteral("GV2021so01.ewf"),
          QStringLiteral("Kopf\r\n\u00a4|BSonntage|N|K1|V1|N Eins\r\n"
                         "|&$DA:03.01.2021 Sonntag\r\n\u00a4|V2|N Zwei\r\n"
                         "\u00a4|V3|N Drei\r\n\u00a4|V4|N Vier\r\n"));

    // The answer is false although the rebuild succeeds, just as in the tests where it fails.
    // Success shows in the error state and in the files.
    EXPECT_FALSE(ModulAktualisieren(nullptr));
    EXPECT_EQ(HoleFehler(), 0) << GlobalFehlerText.get().toStdString() << "\n"
                               << log.join('\n').toStdString();
    EXPECT_EQ(GlobalBibHandler, nullptr);
    const QString basis = ordner + QStringLiteral("/Periodikum.");
    // One file for each stage: the merged source, the generated text, the verse index and the
    // contents.
    for (const char *e : {"ewf", "evt", "bax", "inh"})
        EXPECT_TRUE(QFileInfo::exists(basis + QLatin1String(e))) << e;
    for (uint8_t n = 1; n <= 12; ++n)
        EXPECT_TRUE(QFileInfo::exists(basis + BawEndung(&d, n))) << int(n);
    const QStringList titel = {
        QStringLiteral("### Generierung der Datendatei ###"),
        QStringLiteral("### Generierung der Index-Datei Nummer:133  Durchgang:123 ###"),
        QStringLiteral("###  ###"),
        QStringLiteral("### Generierung der Konkordanz Nummer:133 ###"),
        QStringLiteral("###  ###"),
        QStringLiteral("### Generierung der Indexdateien für Gottes Volk ###"),
        QStringLiteral("###  ###"),
    };
    // The filter looks for "### " with a blank, so the title lines pass and the drivers'
    // "###Save###" does not.
    EXPECT_EQ(protokoll->Zeilen.filter(QStringLiteral("### ")), titel);
    EXPECT_EQ(protokoll->caption, QStringLiteral("Protokoll - GV-Aktualisierung"));
    // Four protocols for the four named steps; the empty titles do not start one.
    EXPECT_EQ(protokoll->started, 4);
    // This fixture has no TearDown of its own for the handler. The call comes before the scoped
    // rollback, which puts the descriptor back at the end of the block.
    DoneBibHandler();
}

TEST_F(Periodical, NoIssueAtAllIsErrorNoFile)
{
    EXPECT_FALSE(ModulAktualisieren(nullptr));
    // With no issue to merge the rebuild stops at once, and no empty merged source is left behind.
    EXPECT_EQ(HoleFehler(), 231);
    EXPECT_FALSE(QFileInfo::exists(ordner + QStringLiteral("/Periodikum.ewf")));
}

TEST_F(Periodical, ASupplementIsCopiedAndTheRebuildOffered)
{
    auto dialoge = RegistriereAufzeichnendeTaskDialoge();
    // The list on the medium names the files to copy, one numbered entry each under [Dateien].
    writeFile(medium + QStringLiteral("/PeriodErgDisk.inf"), "[Dateien]\r\n1=GV2022so01.ewf\r\n");
    writeFile(medium + QStringLiteral("/GV2022so01.ewf"), "\xa4 Ausgabe\r\n");
    // The recorded dialogs answer from this list, so no window opens. The answer becomes the
    // return value: yes gives true, no gives false.
    dialoge->Antworten = {mrYes};
    EXPECT_TRUE(ErgaenzungKopieren(nullptr, medium));
    EXPECT_EQ(readFile(ordner + QStringLiteral("/GV2022so01.ewf")), QByteArray("\xa4 Ausgabe\r\n"));
    ASSERT_EQ(dialoge->Aufrufe.size(), 1u);
    EXPECT_TRUE(dialoge->Aufrufe[0].Msg.startsWith(
        QStringLiteral("Das Kopieren der Ergänzung zu Gottes Volk ist beendet.")));
    dialoge->Antworten = {mrNo};
    EXPECT_FALSE(ErgaenzungKopieren(nullptr, medium));
    // A medium without the supplement list shows the error and asks nothing.
    dialoge->Aufrufe.clear();
    dialoge->Antworten = {mrOk};
    EXPECT_FALSE(ErgaenzungKopieren(nullptr, path("leer")));
    // The error has been shown to the user and cleared again, so it cannot disturb a later step.
    EXPECT_EQ(HoleFehler(), 0);
    ASSERT_EQ(dialoge->Aufrufe.size(), 1u);
    // The one dialog is not a confirmation, which proves that the rebuild was not offered after
    // the failed copy.
    EXPECT_NE(dialoge->Aufrufe[0].DlgType, mtConfirmation);
}

TEST_F(Periodical, TheSongNumberIsHandedOverInTheHymnalsFile)
{
    GlobalGesangbuchOrdner = path("gesangbuch");
    SendeLiedAnGesangbuch(QStringLiteral("123"));
    const QString text = QString::fromUtf8(readFile(path("gesangbuch/Gotteslob.ini")));
    // Either line ending is accepted, as the settings file may be written with the platform's own.
    EXPECT_TRUE(text.contains(QStringLiteral("[Automatik]\nStatus=1")) ||
                text.contains(QStringLiteral("[Automatik]\r\nStatus=1")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("[Quorvin]")));
    EXPECT_TRUE(text.contains(QStringLiteral("Nummer=123")));
    EXPECT_TRUE(log.filter(QStringLiteral("Gotteslob - ZIV")).size() == 1);
    // The folder is a global setting and would otherwise still hold for the tests that follow.
    GlobalGesangbuchOrdner.clear();
}

} // namespace
