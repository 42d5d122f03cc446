// Text generation from Online Bible exports and tagged sources: the records
// the text reader and the tag conversion write (read back with the engine's
// reader), the type found in a source, the protocol lines, and the two
// drivers that build a generated module's verse index and concordance.

#include "tests/modules/text_generation_fixture.h"

#include "bibhandler/handler/bib_handler.h"
#include "core/code_pages.h"
#include "core/vocabulary/work_catalogue.h"
#include "modules/text_generation_generator.h"
#include "modules/ui/text_generation_registration.h"
#include "tests/support/fixture_work.h"
#include "tests/support/fixture_works.h"
#include "textengine/format/text_extraction.h"
#include "textengine/references/passage_labels.h"
#include "textmodules/adapter_registry.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using tgtest::records;

// The 8-bit text of a verse of the first book of the work in slot 1.
QByteArray versText(TBibel &Werk, uint8_t Kapitel, uint8_t Vers)
{
    // The work fills the extraction object with the verse, and the 8-bit string is taken from it
    // afterwards. Slot and book are fixed at 1, so callers choose a chapter and a verse only.
    auto text = std::make_unique<TTextAnsi>();
    Werk.HoleStelleInhaltEinzelA(*text, TStelle::Create(1, 1, Kapitel, Vers));
    return text->AlsAnsiString();
}

// GenerierenDaten works on file names, so the helper first writes the bytes to a file and hands
// over its path. The tests then compare the target's records, the protocol lines in log and the
// global error state.
class TextGeneration : public tgtest::GenerationWorld {
protected:
    // Generates Ziel from the bytes; the type passed in is 0.
    int generiere(const QByteArray &Quelle, const QString &Ziel,
                  const QString &Name = QStringLiteral("quelle.txt"))
    {
        const QString q = write(Name, Quelle);
        // typ goes in as 0 and is changed by the call: returning it afterwards shows the type that
        // was found in the source, for example kOlbTypTags for a tagged one.
        int typ = 0;
        TOlbGen gen;
        gen.GenerierenDaten(prog, q, typ, Ziel);
        return typ;
    }
    QString ziel() const { return path("ziel/Olb.evt"); }
    void SetUp() override
    {
        tgtest::GenerationWorld::SetUp();
        // The target gets a folder of its own, apart from the source, which lies directly below
        // the fixture's folder.
        QDir().mkpath(path("ziel"));
    }
};

// A heading is not a record of its own. It is joined to the verse after it, so "Genesis 2" and " 1
// So wurden vollendet" become one record that opens with the book, goes on with the chapter and
// ends with the verse. A verse without a heading before it, like verse 2, starts at its own mark
// 0x09.
TEST_F(TextGeneration, AnExportBecomesBookChapterAndVerseRecords)
{
    // A verse line begins with a blank and its number, a heading begins in the first column and
    // ends with the chapter number.
    const QByteArray quelle = "Genesis 1\r\n"
                              " 1 Im Anfang schuf Gott\r\n"
                              " 2  Und die Erde\r\n"
                              "Genesis 2\r\n"
                              " 1 So wurden vollendet\r\n"
                              "Exodus 1\r\n"
                              " 1 Dies sind die Namen\r\n";
    EXPECT_EQ(generiere(quelle, ziel()), 0);
    ASSERT_EQ(HoleFehler(), 0) << GlobalFehlerText.get().toStdString();
    // The literals are split after an escape wherever the next character is a hexadecimal digit,
    // as in "\x07" "Exodus" and "\x08" "1". Unsplit, the compiler would read that digit as part of
    // the escape. The closing "\x1a" is the end mark and comes back as a record too.
    const std::vector<QByteArray> erwartet = {
        "\x07Genesis\x1d\x08" "1\x1d\x09" "1 \x01Im Anfang schuf Gott",
        // With two blanks after the number the second is skipped.
        "\x09" "2 \x01Und die Erde",
        "\x07Genesis\x1d\x08" "2\x1d\x09" "1 \x01So wurden vollendet",
        "\x07" "Exodus\x1d\x08" "1\x1d\x09" "1 \x01" "Dies sind die Namen",
        "\x1a",
    };
    EXPECT_EQ(records(ziel(), 60), erwartet);
    // The book's name is logged once for all its chapters.
    EXPECT_EQ(log.count(QStringLiteral("  Genesis")), 1);
    EXPECT_EQ(log.count(QStringLiteral("  Exodus")), 1);
    // The fixed opening of every successful run shown here: "Name:" carries the source, "Aus :"
    // the target, "Typ :" the type passed in. The 32 digits after "Typ:" are all zero for this
    // plain source; the umlaut test below gets a 1 in the last place.
    const QStringList anfang = {QStringLiteral("Generierung der Datendatei"),
                                QStringLiteral("Name:") + path("quelle.txt"),
                                QStringLiteral("Aus :") + ziel(), QStringLiteral("Typ :0"),
                                QStringLiteral("Typ:") + QString(32, QLatin1Char('0')),
                                QString()};
    EXPECT_EQ(log.mid(0, 6), anfang);
    // The run ends with its result and then the line "###Save###", in this order.
    EXPECT_EQ(log.mid(log.size() - 2),
              (QStringList{QStringLiteral("Ohne Fehler Fertig"), QStringLiteral("###Save###")}));
}

TEST_F(TextGeneration, LongLinesAreReadToTheirEnd)
{
    // The verse has 51 bytes, 54 with its " 5 ", so it spans two pieces of 30 bytes and must be
    // put together again.
    const QByteArray langerVers = "Und Gott sprach: Es werde Licht! Und es ward Licht.";
    const QByteArray quelle = "Das Buch mit einem sehr langen Namen 12\r\n"
                              " 5 " + langerVers + "\r\n";
    generiere(quelle, ziel());
    const std::vector<QByteArray> r = records(ziel(), 60);
    // Heading, verse and end mark. The heading has 39 bytes, so it is written as a verse: its
    // first letter D stands where the number would be, and verse 5 follows without any book or
    // chapter mark.
    ASSERT_EQ(r.size(), 3u);
    // A heading that does not fit into one piece of 30 bytes is a verse.
    EXPECT_EQ(r[0], "\x09" "D\x01" "as Buch mit einem sehr langen Namen 12");
    EXPECT_EQ(r[1], "\x09" "5 \x01" + langerVers);
}

// In Greek text a v at the end of a word becomes j, and q and y change places. "biblov genesewv"
// gives "bibloj genesewj", while "Ihsou" and "cristou" stay as they are. The mark 0x18 follows the
// 0x01 that opens the verse text.
TEST_F(TextGeneration, GreekTextsAreMappedAndMarked)
{
    const QByteArray quelle = "Matthaeus 1\r\n"
                              " 1 biblov genesewv Ihsou cristou\r\n"
                              " 2 qy V\r\n"
                              " 3 ~qy\r\n"
                              " 4 qy\r\n";
    EXPECT_EQ(generiere(quelle, ziel()), kOlbTypGriechisch);
    const std::vector<QByteArray> r = records(ziel(), 60);
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0], "\x07Matthaeus\x1d\x08" "1\x1d\x09" "1 \x01\x18" "bibloj genesewj Ihsou cristou");
    // Both letters must be exchanged in one pass: replacing q by y and then y by q would turn "qy"
    // into "qq". The V that stands alone counts as a word's end and becomes j.
    EXPECT_EQ(r[1], "\x09" "2 \x01\x18" "yq j");
    // "~" is not written and ends the exchange of q and y for good.
    EXPECT_EQ(r[2], "\x09" "3 \x01\x18" "qy");
    // Verse 4 has no "~" of its own, so this line shows that the switch outlives the line that set
    // it.
    EXPECT_EQ(r[3], "\x09" "4 \x01\x18" "qy");
}

TEST_F(TextGeneration, DosUmlautsBecomeWindowsOnes)
{
    // The source bytes 0x84, 0x94 and 0x81 are ä, ö and ü in the DOS code page and must arrive as
    // 0xe4, 0xf6 and 0xfc. "ber" is a literal of its own because b and e would otherwise extend
    // the escape.
    generiere("Genesis 1\r\n 1 M\x84nner \x94l \x81" "ber\r\n", ziel());
    const std::vector<QByteArray> r = records(ziel(), 60);
    // Stops here on an empty result, since r[0] below would read past the end of the vector.
    ASSERT_FALSE(r.empty());
    EXPECT_TRUE(r[0].endsWith("\x01M\xe4nner \xf6l \xfc" "ber")) << r[0].toStdString();
    // The list's contains compares whole entries, so all 32 digits have to match: 31 zeros and the
    // final 1 that stands for the converted umlauts.
    EXPECT_TRUE(log.contains(QStringLiteral("Typ:") + QString(31, QLatin1Char('0'))
                             + QLatin1Char('1')));
}

TEST_F(TextGeneration, TheTypeFollowsTheSourceFlags)
{
    struct Fall {
        uint32_t flags;
        int typ;
    };
    // Flag 4 outranks 2, and 2 outranks 8. So 8 | 2 gives type 2, 2 | 4 gives type 3, and 15, with
    // all four set, gives 3 as well. Flag 1 alone leaves the type at 0.
    const Fall faelle[] = {{0, 0}, {1, 0}, {8, 1}, {2, 2}, {4, 3}, {8 | 2, 2}, {8 | 4, 3},
                           {2 | 4, 3}, {15, 3}};
    for (const Fall &f : faelle)
        EXPECT_EQ(OlbTypAnhandTextart(f.flags), f.typ) << f.flags;
}

TEST_F(TextGeneration, ATaggedSourceIsConvertedAndCopiedWithoutHeader)
{
    // The byte 0xa4 opens a new record, and a line without it continues the record before. Hence
    // "zweite Zeile" belongs to verse 1, and three records come from four lines.
    const QByteArray quelle = "[EVT_Data]\r\n"
                              "\xa4|BGenesis|N|K1|V1|N Im Anfang|UA x|U7y||z|xq a|-b\r\n"
                              "zweite Zeile\r\n"
                              "\xa4|V2|N Text\tTab\r\n";
    // Passed in as type 0, found to be type 3.
    EXPECT_EQ(generiere(quelle, ziel(), QStringLiteral("quelle.ewf")), kOlbTypTags);
    ASSERT_EQ(HoleFehler(), 0) << GlobalFehlerText.get().toStdString();
    // Traced through the tags: "|B", "|K" and "|V" become 0x07, 0x08 and 0x09, "|N" becomes 0x01,
    // "|UA" 0x06 and "|U7" 0x02. A doubled "||" leaves one bar, "|x" loses its bar and keeps the
    // letter, "|-" becomes "-" with 0x9b after it. The line break inside the record turns into
    // 0x1d.
    const QByteArray satz2 = "\x07Genesis\x01\x08" "1\x09" "1\x01 Im Anfang\x06 x\x02y|zxq a-\x9b"
                             "b\x1dzweite Zeile";
    // Records end with a zero byte and the file with 0x1a. The lengths 11 and 2 are given because
    // QByteArray would otherwise take the literal up to its first zero byte and lose the
    // terminator. The tab of verse 2 has become 0x11.
    const QByteArray ebt = QByteArray("[EVT_Data]\0", 11) + satz2 + QByteArray(1, '\0')
                           + "\x09" "2\x01 Text\x11Tab" + QByteArray("\0\x1a", 2);
    // The converted copy and a log are left beside the source under its base name; for this source
    // the log stays empty.
    EXPECT_EQ(readFile(path("quelle.ebt")), ebt);
    EXPECT_TRUE(QFileInfo::exists(path("quelle.log")));
    EXPECT_EQ(QFileInfo(path("quelle.log")).size(), 0);
    // The same records as in the .ebt copy, cut at their zero bytes, and the end mark.
    const std::vector<QByteArray> erwartet = {"[EVT_Data]", satz2, "\x09" "2\x01 Text\x11Tab",
                                              "\x1a"};
    EXPECT_EQ(records(ziel(), 0), erwartet);
    // Verses are logged by number with a 0x01 appended, so a search for the bare number would not
    // find the entry.
    EXPECT_TRUE(log.contains(QStringLiteral("1\x01")));
    EXPECT_TRUE(log.contains(QStringLiteral("2\x01")));
}

TEST_F(TextGeneration, AnUnopenableSourceStopsBeforeAnythingIsWritten)
{
    int typ = 0;
    TOlbGen gen;
    gen.GenerierenDaten(prog, path("fehlt.txt"), typ, ziel());
    EXPECT_EQ(HoleFehler(), feDateiFehlt);
    // The run gives up before the target is created, and neither of the two closing lines appears.
    // A run that fails later, as in the next test, does log them.
    EXPECT_FALSE(QFileInfo::exists(ziel()));
    EXPECT_FALSE(log.contains(QStringLiteral("Wegen Fehler beendet")));
    EXPECT_FALSE(log.contains(QStringLiteral("###Save###")));
}

TEST_F(TextGeneration, ASourceIsNeverOverwrittenByItsOwnResult)
{
    const QString q = write(QStringLiteral("ziel/Olb.evt"), "Genesis 1\r\n 1 Text\r\n");
    int typ = 0;
    TOlbGen gen;
    // Source and target are the same file here. The refusal has to come before the target is
    // opened for writing, or the source would already be empty.
    gen.GenerierenDaten(prog, q, typ, q);
    EXPECT_EQ(HoleFehler(), feDateiDefekt);
    EXPECT_EQ(readFile(q), QByteArray("Genesis 1\r\n 1 Text\r\n"));
    // The error state is global, so the first refusal is cleared to let the second run report its
    // own.
    LoescheFehler();
    // Neither does the converted copy of a tagged source named ".ebt".
    const QString e = write(QStringLiteral("quelle.ebt"), "[EVT_Data]\r\n\xa4|V1|N x\r\n");
    // The target is a different file this time, but the conversion would write its copy to
    // quelle.ebt, which is the source itself.
    gen.GenerierenDaten(prog, e, typ, ziel());
    EXPECT_EQ(HoleFehler(), feDateiDefekt);
    EXPECT_EQ(readFile(e), QByteArray("[EVT_Data]\r\n\xa4|V1|N x\r\n"));
    EXPECT_TRUE(log.contains(QStringLiteral("Wegen Fehler beendet")));
}

// The drivers on a generated work: the reference index in the program
// folder, work 300 in a folder of its own.
class GenerationDrivers : public TextGeneration {
protected:
    void SetUp() override
    {
        TextGeneration::SetUp();
        // Puts the program's own loader into GlobalTextgenerierungWerke. A test that sets a loader
        // of its own does so after this and calls the function again to get the real one back.
        TextgenerierungAnmelden();
        kfg->Set_BibPfade(exExe, prog);
        QString fehler;
        FixtureWork ref;
        // The drivers need this index in the program folder: without referenz.bax the loading ends
        // with feDateiFehlt, as NoWorkAtAllIsReportedAsNotFound shows. A fatal failure in SetUp
        // keeps the test body from running.
        ASSERT_TRUE(buildFixtureWork(prog, QStringLiteral("referenz"), QStringLiteral("Referenz"),
                                     {{1, 1, 1, QStringLiteral("Im Anfang")}}, ref, &fehler))
            << fehler.toStdString();
        // The registration comes before the lookup, which then yields the place of work 300 in the
        // descriptor table.
        registriereFixtureBibel(QStringLiteral("Bibel300"));
        const int nr = GlobalDescHandler->SucheDescNrAnhandBibNr(300);
        GlobalDescHandler->BibDescInData(nr);
        TBibDesc &d = *GlobalDescHandler->HoleBibDesc(nr);
        // One concordance is declared. KonDesc counts from 0, so the work's first concordance is
        // described by element 0, and BawAnz has to agree with the elements filled.
        d.KonDesc[0] = fixtureKonDesc();
        d.BawAnz = 1;
        // The tests compare the global error with 0, so nothing left from the preparation may
        // remain in it.
        LoescheFehler();
    }
    void TearDown() override
    {
        // The reverse of SetUp: the handler and its works go while the base fixture still stands.
        DoneBibHandler();
        TextGeneration::TearDown();
    }
    // A tagged source of book 1 turned into <ordner>/Bibel300.evt.
    void erzeugeText(const QString &Ordner)
    {
        QDir().mkpath(Ordner);
        // The book carries the program's own long name for book 1, converted to 8 bits. The text
        // has the verses 1:1, 1:2 and 2:1, so that both a further verse and a further chapter can
        // be read back.
        const QByteArray quelle =
            "[EVT_Data] Kopf\r\n\xa4|B" + unicodeToAnsi(StandardBuchLangname(1))
            + "|N|K1|V1|N Im Anfang schuf Gott\r\n\xa4|V2|N Und die Erde war leer\r\n"
              "\xa4|K2|V1|N So wurden vollendet\r\n";
        EXPECT_EQ(generiere(quelle, Ordner + QStringLiteral("/Bibel300.evt"),
                            QStringLiteral("quelle.ewf")),
                  kOlbTypTags);
        ASSERT_EQ(HoleFehler(), 0);
    }
};

TEST_F(GenerationDrivers, TheIndexAndTheConcordanceOfAGeneratedWork)
{
    const QString ordner = path("gen");
    erzeugeText(ordner);
    // Drops the lines of the text generation, so that the checks below see the driver's lines
    // alone.
    log.clear();
    TOlbGen gen;
    gen.IndexErzeugen(ordner, QStringLiteral("123"), 0, 300);
    ASSERT_EQ(HoleFehler(), 0) << log.join('\n').toStdString();
    // The driver frees the handler it worked with, so no global handler remains after it.
    EXPECT_EQ(GlobalBibHandler, nullptr);
    EXPECT_TRUE(log.contains(QStringLiteral("Verzeichnis(se):") + ordner));
    EXPECT_TRUE(log.contains(QStringLiteral("Textausgabe Nr.:300")));
    EXPECT_TRUE(log.contains(QStringLiteral("Durchgänge     :123")));
    EXPECT_EQ(log.mid(log.size() - 2),
              (QStringList{QStringLiteral("Ohne Fehler Fertig"), QStringLiteral("###Save###")}));
    // The concordance is made for the indexed work, so the test ends here if the .bax is missing.
    ASSERT_TRUE(QFileInfo::exists(ordner + QStringLiteral("/Bibel300.bax")))
        << log.join('\n').toStdString();

    gen.KonkordanzErzeugen(ordner, 300, false, 1);
    ASSERT_EQ(HoleFehler(), 0) << log.join('\n').toStdString();
    EXPECT_EQ(GlobalBibHandler, nullptr);
    EXPECT_TRUE(QFileInfo::exists(ordner + QStringLiteral("/Bibel300.baw")));

    // The generated work opens and gives its verses back.
    TBibDesc &d = *GlobalDescHandler->HoleBibDescAnhandBibNr(300);
    QString fehler;
    std::unique_ptr<TBibel> werk = openFixtureBibel(ordner, d, false, &fehler);
    ASSERT_TRUE(werk) << fehler.toStdString();
    // Compared with contains, which leaves room for marks that the extraction may put round the
    // words.
    EXPECT_TRUE(versText(*werk, 1, 2).contains("Und die Erde war leer")) << HoleFehler();
    EXPECT_TRUE(versText(*werk, 2, 1).contains("So wurden vollendet"));
}

// A user's text edition in the first data-module place: generated from an
// export, indexed by the driver and read back through the class the handler
// picks for the place.
TEST_F(GenerationDrivers, AGeneratedTextEditionLoadsInItsPlace)
{
    // Makes the text module classes known, from which the handler picks one for this place when
    // Laden runs.
    RegistriereTextmodule();
    const int nr = GlobalDescHandler->SucheDescNrAnhandBibNr(kBibNrDatenModulStart);
    ASSERT_GT(nr, 0);
    GlobalDescHandler->BibDescInData(nr);
    TBibDesc &d = *GlobalDescHandler->HoleBibDesc(nr);
    // Kompname is the base name of the work's files: the text is generated as MeinText.evt, and
    // the index is expected as MeinText.bax beside it.
    d.Kompname = QStringLiteral("MeinText");
    d.Textkuerzel = QStringLiteral("MeinT");
    d.LName = QStringLiteral("Mein Text");
    const QString ordner = path("olb");
    QDir().mkpath(ordner);
    const QByteArray quelle = "Genesis 1\r\n"
                              " 1 Im Anfang schuf Gott\r\n"
                              " 2 Und die Erde war leer\r\n";
    ASSERT_EQ(generiere(quelle, ordner + QStringLiteral("/MeinText.evt")), 0);
    ASSERT_EQ(HoleFehler(), 0);
    log.clear();
    TOlbGen gen;
    gen.IndexErzeugen(ordner, QStringLiteral("123"), 0, kBibNrDatenModulStart);
    ASSERT_EQ(HoleFehler(), 0) << log.join('\n').toStdString();
    ASSERT_TRUE(QFileInfo::exists(ordner + QStringLiteral("/MeinText.bax")))
        << log.join('\n').toStdString();

    THandlerTextgenerierungWerke werke;
    // exGen is the path index named in the entry passed to Laden, so it must point to the folder
    // before the call.
    kfg->Set_BibPfade(exGen, ordner);
    werke.Laden(false, false, {{kBibNrDatenModulStart, exGen}}, kfg->GetVz());
    ASSERT_EQ(HoleFehler(), 0) << HoleFehler();
    ASSERT_EQ(werke.AnzBib(), 1);
    // Slots count from 1, in agreement with the 1 that versText puts into the place.
    TBibel *werk = werke.Werk(1);
    ASSERT_TRUE(werk);
    const QByteArray vers = versText(*werk, 1, 2);
    EXPECT_TRUE(vers.contains("Und die Erde war leer")) << HoleFehler() << vers.toStdString();
    // The loader owns the work, so werk must not be used after this; the verse was copied out
    // before.
    werke.Freigeben();
}

// The works the program has loaded are freed as a reload frees them, so
// that a text-information worker still reading them is stopped before the
// driver loads its own.
TEST_F(GenerationDrivers, LoadedWorksAreFreedAsByAReload)
{
    const QString ordner = path("gen");
    erzeugeText(ordner);
    // Stands for the works a running program has loaded: this global handler exists before the
    // driver starts.
    InitBibHandler(false, false, nullptr)->CreateReferenz(kfg->GetVz());
    ASSERT_EQ(HoleFehler(), 0);
    log.clear();
    std::vector<qsizetype> angehalten;
    const auto vorher = GlobalVorWerkeFreigeben;
    // Notes the length of the log at each call, which tells later where between the driver's lines
    // the call came.
    GlobalVorWerkeFreigeben = [&] { angehalten.push_back(log.size()); };
    TOlbGen gen;
    gen.IndexErzeugen(ordner, QStringLiteral("123"), 0, 300);
    // Restored before the first ASSERT. The hook refers to a local vector and would outlive it if
    // the test returned early.
    GlobalVorWerkeFreigeben = vorher;
    ASSERT_EQ(HoleFehler(), 0) << log.join('\n').toStdString();
    EXPECT_TRUE(QFileInfo::exists(ordner + QStringLiteral("/Bibel300.bax")));
    // Once before the driver's works are loaded (nothing logged yet), once
    // when the driver frees them again after its lines.
    ASSERT_EQ(angehalten.size(), 2u) << log.join('\n').toStdString();
    // The log was cleared before the run, so 0 means that the driver had not written a line when
    // it freed the old works.
    EXPECT_EQ(angehalten[0], 0);
    EXPECT_GT(angehalten[1], 3);
    EXPECT_EQ(GlobalBibHandler, nullptr);
}

TEST_F(GenerationDrivers, AnotherWorkFoundFirstIsLeftAsItIs)
{
    // Work 300 lies in the data folder without an index; 302 is nowhere.
    erzeugeText(data + QStringLiteral("/Bibel300"));
    log.clear();
    TOlbGen gen;
    // Besides the work asked for, the driver has 300 loaded as well. As 302 is missing, 300 moves
    // up to slot 1, and the comparison of its number with the one asked for must stop the run
    // before an index is written into the wrong folder.
    gen.IndexErzeugen(path("leer"), QStringLiteral("123"), 0, 302);
    EXPECT_EQ(HoleFehler(), feKeinWerk) << log.join('\n').toStdString();
    EXPECT_EQ(GlobalFehlerText.get(), QStringLiteral("XBibeln[1].BibNr <> Bib"));
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("/Bibel300/Bibel300.bax")));
    EXPECT_EQ(log.mid(log.size() - 2),
              (QStringList{QStringLiteral("Wegen Fehler beendet"), QStringLiteral("###Save###")}));
    EXPECT_EQ(GlobalBibHandler, nullptr);
}

// A handler into which nothing loads.
class KeineWerke : public ITextgenerierungWerke {
public:
    void Laden(bool, bool, const std::vector<TGenerierungsWerk> &W, const TBibPfade &) override
    {
        // Each call replaces the list, so the tests see the request of the latest driver run.
        geladen = W;
    }
    int AnzBib() override { return 0; }
    TBibel *Werk(uint8_t) override { return nullptr; }
    void Freigeben() override { ++freigegeben; }
    QString HoleBuchbezeichnung(const TStelle &) override { return {}; }
    QString HoleKapitelbezeichnung(const TStelle &) override { return {}; }
    QString HoleVersbezeichnung(const TStelle &) override { return {}; }
    std::vector<TGenerierungsWerk> geladen;
    int freigegeben = 0;
};

TEST_F(GenerationDrivers, NoWorkAtAllIsReportedAsNotFound)
{
    auto keine = std::make_shared<KeineWerke>();
    // The global shares ownership with keine, so the recorded calls can still be read after the
    // run.
    GlobalTextgenerierungWerke = keine;
    TOlbGen gen;
    gen.IndexErzeugen(path("leer"), QStringLiteral("123"), 0, 150);
    EXPECT_EQ(HoleFehler(), feKeinWerk);
    EXPECT_TRUE(log.contains(QStringLiteral("Fehler:  Bibel nicht gefunden")));
    // The work asked for comes first, with the folder given to the driver as exGen; 302 and 300
    // follow it for an index. A concordance run asks for 246 and 59 from exAlt2 instead.
    ASSERT_EQ(keine->geladen.size(), 3u);
    EXPECT_EQ(keine->geladen[0].BibNr, 150);
    EXPECT_EQ(keine->geladen[0].PfadIndex, exGen);
    EXPECT_EQ(keine->geladen[1].BibNr, 302);
    EXPECT_EQ(keine->geladen[2].BibNr, 300);
    EXPECT_EQ(kfg->Get_BibPfade(exGen), path("leer"));
    LoescheFehler();
    gen.KonkordanzErzeugen(path("leer"), 150, false, 1);
    EXPECT_EQ(HoleFehler(), feKeinWerk);
    ASSERT_EQ(keine->geladen.size(), 3u);
    EXPECT_EQ(keine->geladen[1].BibNr, 246);
    EXPECT_EQ(keine->geladen[1].PfadIndex, exAlt2);
    EXPECT_EQ(keine->geladen[2].BibNr, 59);
    EXPECT_EQ(keine->geladen[2].PfadIndex, exAlt2);
    // One call for each of the two runs: the driver frees the loader even when nothing was loaded.
    EXPECT_EQ(keine->freigegeben, 2);

    // Without the reference index the loading itself fails.
    TextgenerierungAnmelden();
    // With the real loader back in place, the missing reference index makes the loading fail,
    // which is a different error from a work that was not found.
    QFile::remove(prog + QStringLiteral("/referenz.bax"));
    LoescheFehler();
    log.clear();
    gen.IndexErzeugen(path("leer"), QStringLiteral("123"), 0, 300);
    EXPECT_EQ(HoleFehler(), feDateiFehlt);
    EXPECT_TRUE(log.contains(QStringLiteral("Fehler: 18 Bibeln^.Init")));
    EXPECT_EQ(GlobalBibHandler, nullptr);
}

TEST_F(GenerationDrivers, TheClosingLineTellsHowTheRunEnded)
{
    struct Fall {
        int32_t fehler;
        const char *zeile;
    };
    // The closing line depends on the global error number alone: 0 is success, 16 a cancel, and 18
    // stands for the other errors. A fresh TOlbGen is enough, as no run has to precede the call.
    for (const Fall &f : {Fall{0, "Ohne Fehler Fertig"}, Fall{16, "Abgebrochen"},
                          Fall{18, "Wegen Fehler beendet"}}) {
        log.clear();
        SetzeFehler(f.fehler);
        TOlbGen().GenerierungAbschliessen();
        EXPECT_EQ(log, (QStringList{QString::fromLatin1(f.zeile), QStringLiteral("###Save###")}));
    }
}

} // namespace
