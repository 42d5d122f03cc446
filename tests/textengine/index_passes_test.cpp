/*
 * Builds the position index of a small fixture work through its passes and compares the
 * intermediate files, the finished index and the log with exact expectations. The fixture writes a
 * text file and remembers where each record begins; MakeBax then leads from that text over ps1 and
 * ps2 to bax, and the digits in its first argument select passes. Several tests rewrite a pass
 * file between two runs to show which pass reads it. Error state and hooks are shared with the
 * engine, so they are reset around each Passes test, and a test that expects an error clears it
 * before going on.
 */
#include "tests/support/fixture_passes.h"
#include "core/text_codec.h"
#include "core/vocabulary/engine_hooks.h"
#include "textengine/wordindex/index_passes.h"
#include "core/vocabulary/last_error.h"
#include "textengine/format/verse_index.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// An unreadable file gives one marker entry, so a failed comparison shows the missing file instead
// of an empty list.
QStringList lines(const QString &file)
{
    QByteArray raw;
    if (!readFileBytes(file, raw))
        return {QStringLiteral("<missing>")};
    return splitLines(QString::fromLatin1(raw));
}

// Gives the record form of the pass files: line(38, 1, 2, 123) is "38 1 2 123".
QString line(int b, int k, int v, int32_t pos)
{
    return QStringLiteral("%1 %2 %3 %4").arg(b).arg(k).arg(v).arg(pos);
}

class Passes : public ::testing::Test {
protected:
    // A failed ASSERT in here makes gtest skip the test body, so the tests can rely on a complete
    // fixture.
    void SetUp() override
    {
        LoescheFehler();
        resetEngineHooks();
        // The lambda captures this, so the hook must not be called once the fixture object is
        // gone; TearDown resets the hooks for that reason.
        GlobalLog = [this](const QString &l) { log << l; };
        ASSERT_TRUE(dir.isValid());
        // Two chapters of book 38, book 39, then book 50: a work without
        // apocrypha. 38 1 2 is noted twice, 38 2 2 shares the text of 38 2 1
        // and 39 1 3 is missing.
        verses = {
            {38, 1, 1, QStringLiteral("Im Anfang schuf Gott Himmel und Erde.")},
            {38, 1, 2, QStringLiteral("Und die Erde war wüst und leer.")},
            {38, 1, 2, QStringLiteral("Doppelt notiert.")},
            {38, 1, 3, QStringLiteral("Und Gott sprach: Es werde Licht!")},
            {38, 2, 1, QStringLiteral("So wurden vollendet Himmel und Erde.")},
            {38, 2, 2, QStringLiteral("=")},
            {38, 2, 3, QStringLiteral("Und Gott segnete den siebenten Tag.")},
            {39, 1, 1, QStringLiteral("Dies ist die Last.")},
            {39, 1, 2, QStringLiteral("Ich habe euch lieb.")},
            {39, 1, 4, QStringLiteral("Siehe, ich will meinen Boten senden.")},
            {50, 1, 1, QStringLiteral("Dies ist das Buch von der Geschichte.")},
            {50, 1, 2, QStringLiteral("Abraham zeugte Isaak.")},
        };
        // Books 38 to 50 span the verses above; the log test expects this range again as "38-50".
        desc = fixtureDescriptor(QStringLiteral("Pass"), 9300, 38, 50);
        QString error;
        ASSERT_TRUE(writeLabelledVerseText(dir.path(), QStringLiteral("Pass"),
                                           QStringLiteral("Dateiname=pass.evt"), verses, fixture,
                                           &error))
            << error.toStdString();
    }
    void TearDown() override
    {
        resetEngineHooks();
        LoescheFehler();
    }

    QString file(const char *ext) const
    {
        return dir.path() + QStringLiteral("/Pass.") + QLatin1String(ext);
    }
    // Counts entries of verses, not distinct passages. The doubled and the shared entry have their
    // own index, so 50 1 1 is pos(10).
    int32_t pos(int i) const { return fixture.positions[size_t(i)]; }

    QTemporaryDir dir;
    std::vector<FixtureVerse> verses;
    FixtureWork fixture;
    TBibDesc desc;
    QStringList log;
};

TEST_F(Passes, PassFilesLineByLine)
{
    auto werk = openFixturePassWork(dir.path(), &desc, true);
    // The second argument keeps ps1 and ps2 after the run; with false they are removed, as
    // PassSelectionAndFileCleanUp shows.
    werk->MakeBax(QString(), true);
    ASSERT_EQ(HoleFehler(), 0) << GlobalFehlerText.get().toStdString();

    // Pass 1: one line per record, the shared verse has none.
    const QStringList ps1 = {
        line(38, 1, 1, pos(0)),  line(38, 1, 2, pos(1)), line(38, 1, 2, pos(2)),
        line(38, 1, 3, pos(3)),  line(38, 2, 1, pos(4)), line(38, 2, 3, pos(6)),
        line(39, 1, 1, pos(7)),  line(39, 1, 2, pos(8)), line(39, 1, 4, pos(9)),
        line(50, 1, 1, pos(10)), line(50, 1, 2, pos(11))};
    // Of the twelve entries, index 5 is absent because "=" stands for the text of the verse before
    // it.
    EXPECT_EQ(lines(file("ps1")), ps1);
    // Pass 2 sorted: the doubled verse once, missing verses at the position
    // of the verse before.
    const QStringList ps9 = {
        line(38, 1, 1, pos(0)), line(38, 1, 2, pos(1)),  line(38, 1, 3, pos(3)),
        line(38, 2, 1, pos(4)), line(38, 2, 2, pos(4)),  line(38, 2, 3, pos(6)),
        line(39, 1, 1, pos(7)), line(39, 1, 2, pos(8)),  line(39, 1, 3, pos(8)),
        line(39, 1, 4, pos(9)), line(50, 1, 1, pos(10)), line(50, 1, 2, pos(11))};
    // Eleven pass-1 lines, less the second 38 1 2, plus 38 2 2 and 39 1 3, make twelve. Of the two
    // positions for 38 1 2 the first, pos(1), survives.
    EXPECT_EQ(lines(file("ps9")), ps9);
    // The step from 39 to 50 passes in a work without apocrypha.
    EXPECT_EQ(lines(file("ps2")), ps9);

    TBax *bax = werk->MBax();
    ASSERT_NE(bax, nullptr);
    bax->SetStelle(TStelle::Create(1, 38, 2, 2));
    EXPECT_EQ(HoleFehler(), 0);
    // The shared verse leads to the record of 38 2 1, where its text stands.
    EXPECT_EQ(bax->VPos, pos(4));
    bax->SetStelle(TStelle::Create(1, 50, 1, 2));
    EXPECT_EQ(bax->VPos, pos(11));
    // VNr counts from 0, so the last of twelve verses has number 11.
    EXPECT_EQ(bax->VNr, 11);
    EXPECT_TRUE(QFile::exists(file("bax")));

    // The same index as one built straight from the expected pass file.
    QFile expected(dir.path() + QStringLiteral("/expected.ps2"));
    ASSERT_TRUE(expected.open(QIODevice::WriteOnly));
    // The file needs the CRLF line ends and the closing line break of a real pass file, as join
    // only puts breaks between lines.
    expected.write((ps9.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    // Closing flushes the buffered bytes to disk before Generate opens the file by name.
    expected.close();
    TBax direkt;
    direkt.Generate(expected.fileName(), 0);
    direkt.WriteFile(dir.path() + QStringLiteral("/expected.bax"));
    QByteArray a, b;
    ASSERT_TRUE(readFileBytes(file("bax"), a));
    ASSERT_TRUE(readFileBytes(dir.path() + QStringLiteral("/expected.bax"), b));
    // Byte equality shows that the index depends on the pass lines alone and not on the way they
    // came about.
    EXPECT_EQ(a, b);

    // The log names the passes, the doubled and the added verses.
    EXPECT_TRUE(log.contains(QStringLiteral("    Generierung der Indexdatei ") + file("bax")));
    EXPECT_TRUE(log.contains(QStringLiteral("    für Textausgabe Testausgabe Pass")));
    EXPECT_TRUE(log.contains(QStringLiteral("    Durchgang 3")));
    EXPECT_TRUE(log.contains(QString(92, QLatin1Char('-'))));
    EXPECT_TRUE(log.contains(QStringLiteral("[13040420]Der Prophet Sacharja")));
    // A doubled verse is logged with the position that was dropped, pos(2), and an added one with
    // the position it borrowed, pos(4).
    EXPECT_TRUE(log.contains(QStringLiteral("38 1 2 %1 (Sach 1,2) [13040421]").arg(pos(2))));
    EXPECT_TRUE(log.contains(QStringLiteral("38 2 2 %1 (Sach 2,2) [13040422]").arg(pos(4))));
    EXPECT_TRUE(log.contains(QStringLiteral("[13040095]38-50")));
}

TEST_F(Passes, BookJumpIsDroppedInAWorkWithApocrypha)
{
    // The flag changes how pass 1 numbers books: after 39 comes 40, where the plain work goes on
    // with 50.
    desc.Ist.Einschliessen(tis2Apokryphen);
    auto werk = openFixturePassWork(dir.path(), &desc, true);
    // Pass 1 now reads books 38, 39, 40: book 50's text is read as book 40.
    werk->MakeBax(QStringLiteral("12"), true);
    ASSERT_EQ(HoleFehler(), 0);
    QStringList ps1 = lines(file("ps1"));
    ASSERT_EQ(ps1.size(), 11);
    // Entries 0 to 8 belong to books 38 and 39, so entry 9 is the first record of the last book.
    EXPECT_EQ(ps1[9], line(40, 1, 1, pos(10)));

    // A pass-1 file that jumps from 39 to 50 loses book 50 in pass 2.
    ps1[9] = line(50, 1, 1, pos(10));
    ps1[10] = line(50, 1, 2, pos(11));
    QFile f(file("ps1"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write((ps1.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    f.close();
    // Emptied so that the messages checked below can come only from the pass-2 run.
    log.clear();
    werk->MakeBax(QStringLiteral("2"), true);
    ASSERT_EQ(HoleFehler(), 0);
    const QStringList ps2 = lines(file("ps2"));
    // Books 38 and 39 give eight distinct verses and two added ones; 50 1 2 is the eleventh line.
    // The record that makes the jump, 50 1 1, is the one left out.
    EXPECT_EQ(ps2.size(), 11);
    EXPECT_EQ(ps2.last(), line(50, 1, 2, pos(11)));
    EXPECT_FALSE(ps2.contains(line(50, 1, 1, pos(10))));
    // Two messages describe the jump: the last verse before it, then the verse that was refused.
    EXPECT_TRUE(log.contains(QStringLiteral("[13040426]39 1 4 ")));
    EXPECT_TRUE(log.contains(QStringLiteral("[13040427]50 1 1 ")));
}

TEST_F(Passes, PassSelectionAndFileCleanUp)
{
    auto werk = openFixturePassWork(dir.path(), &desc, true);
    // An empty selection leads from the text to the finished index. Without keeping, ps1 and ps2
    // go, while the sorted ps9 stays.
    werk->MakeBax(QString(), false);
    ASSERT_EQ(HoleFehler(), 0);
    EXPECT_TRUE(QFile::exists(file("bax")));
    EXPECT_FALSE(QFile::exists(file("ps1")));
    EXPECT_FALSE(QFile::exists(file("ps2")));
    EXPECT_TRUE(QFile::exists(file("ps9")));

    // "4" alone exports the index as it stands.
    werk->MakeBax(QStringLiteral("4"), true);
    ASSERT_EQ(HoleFehler(), 0);
    // The export has one line for each indexed verse, the two added ones included, in the form of
    // the pass files.
    EXPECT_EQ(lines(file("psx")).size(), 12);
    EXPECT_EQ(lines(file("psx")).first(), line(38, 1, 1, pos(0)));
    EXPECT_FALSE(QFile::exists(file("ps1")));

    // "13" runs passes 1 and 3 only: pass 2's files stay as they were.
    QFile::remove(file("ps9"));
    QFile f(file("ps2"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A single verse with a position of its own makes it visible later that pass 3 read this file.
    f.write("38 1 1 100\r\n");
    f.close();
    werk->MakeBax(QStringLiteral("13"), true);
    ASSERT_EQ(HoleFehler(), 0);
    EXPECT_TRUE(QFile::exists(file("ps1")));
    EXPECT_FALSE(QFile::exists(file("ps9")));
    TBax *bax = werk->MBax();
    bax->SetStelle(TStelle::Create(1, 38, 1, 1));
    // Pass 1 has just written a full ps1, yet the index answers 100 because pass 3 builds from
    // ps2.
    EXPECT_EQ(bax->VPos, 100);
    bax->SetStelle(TStelle::Create(1, 38, 1, 2));
    // 38 1 2 is in ps1 but not in the one-line ps2, so the lookup ends with error 7.
    EXPECT_EQ(HoleFehler(), 7);
    LoescheFehler();
}

TEST_F(Passes, FailedRunKeepsThePreviousIndex)
{
    auto werk = openFixturePassWork(dir.path(), &desc, true);
    werk->MakeBax(QString(), true);
    ASSERT_EQ(HoleFehler(), 0);
    QByteArray vorher;
    ASSERT_TRUE(readFileBytes(file("bax"), vorher));

    // A chapter longer than 64 KiB cannot be indexed.
    QFile f(file("ps2"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Both verses lie in one chapter and are 70000 bytes apart, more than the 65536 bytes of 64
    // KiB.
    f.write("38 1 1 0\r\n38 1 2 70000\r\n");
    f.close();
    log.clear();
    // Pass 3 fails here, which lets the selection "34" also show that pass 4 is then not started.
    werk->MakeBax(QStringLiteral("34"), true);
    EXPECT_EQ(HoleFehler(), 12);
    QByteArray nachher;
    ASSERT_TRUE(readFileBytes(file("bax"), nachher));
    // Comparing the bytes, not just the file's existence, also excludes a partly written index.
    EXPECT_EQ(nachher, vorher);
    EXPECT_FALSE(QFile::exists(file("psx"))); // no pass after the error
    EXPECT_TRUE(log.contains(QStringLiteral("[13040430]12 ") + file("bax")));
    // The work still answers from its previous index.
    LoescheFehler();
    // MBax is asked again after the failed run, and 50 1 2 is a verse that the damaged ps2 does
    // not contain.
    werk->MBax()->SetStelle(TStelle::Create(1, 50, 1, 2));
    EXPECT_EQ(HoleFehler(), 0);

    // A missing text file ends pass 1 with its error and keeps the index.
    QFile::remove(fixture.evt);
    auto neu = openFixturePassWork(dir.path(), &desc, true);
    neu->MakeBax(QString(), false);
    EXPECT_EQ(HoleFehler(), feDateiFehlt);
    ASSERT_TRUE(readFileBytes(file("bax"), nachher));
    EXPECT_EQ(nachher, vorher);
    LoescheFehler();
}

// A work whose records say their own passage: the newer pass 1.
class SelfLabelledWork : public FixturePassWork {
public:
    // St has to carry the passage of the record before, since book and chapter change only where a
    // record names them. Titles lead through the books as 38, 39, 50: the first title keeps the
    // starting book, the second adds one and the third jumps.
    void BAXp1Stelle(TPassDatei &, TStelle &St, TGenBaxData &Daten) override
    {
        if (!Daten.Puffer.HoleAttributText(7).isEmpty()) {
            if (titelGesehen)
                St.B = uint8_t(St.B == 39 ? 50 : St.B + 1);
            titelGesehen = true;
        }
        const QString k = Daten.Puffer.HoleAttributNummer(8);
        // An empty chapter attribute means that the chapter goes on, so K keeps its value.
        if (!k.isEmpty())
            St.K = uint8_t(k.toInt());
        // The verse is read from every record; toInt gives 0 for text that is not a number.
        St.V = uint8_t(Daten.Puffer.HoleAttributText(9).trimmed().toInt());
    }
    // Nothing sets this back to false, so each run of pass 1 needs a new object to keep the first
    // title from advancing the book.
    bool titelGesehen = false;
};

TEST_F(Passes, NewerPassOneAsksTheWorkForEachPassage)
{
    desc.Ist.Einschliessen(tis2NeuBaxP1);
    auto werk = std::make_unique<SelfLabelledWork>();
    // The work is set up by hand because the helper used elsewhere gives no way to choose the
    // class. Create comes before AfterConstruction.
    werk->Create(nullptr, dir.path(), true, &desc);
    werk->AfterConstruction();
    werk->MakeBax(QStringLiteral("1"), true);
    ASSERT_EQ(HoleFehler(), 0);
    const QStringList ps1 = lines(file("ps1"));
    ASSERT_EQ(ps1.size(), 11); // every record
    // In this form a blank and further text follow the position, hence startsWith instead of
    // equality.
    EXPECT_TRUE(ps1[0].startsWith(line(38, 1, 1, pos(0)) + QLatin1Char(' ')));
    EXPECT_TRUE(ps1[10].startsWith(line(50, 1, 2, pos(11)) + QLatin1Char(' ')));
    // After the four numbers come one blank and at most 50 characters.
    EXPECT_LE(ps1[1].size(), line(38, 1, 2, pos(1)).size() + 1 + 50);
}

// The list sorts on insertion by passage, then by position, and keeps equal entries. Position 70
// therefore comes first, as 1 1 9 precedes 1 2 3, followed by 40, 40 and 50.
TEST(PassFiles, ListOrderAndLineReader)
{
    TBaxList l;
    l.AllocInsert({1, 2, 3, 50});
    l.AllocInsert({1, 1, 9, 70});
    l.AllocInsert({1, 2, 3, 40});
    l.AllocInsert({1, 2, 3, 40});
    ASSERT_EQ(l.Count(), 4);
    EXPECT_EQ(l.GetElement(0).K, 1);
    EXPECT_EQ(l.GetElement(1).Pos, 40);
    EXPECT_EQ(l.GetElement(2).Pos, 40);
    EXPECT_EQ(l.GetElement(3).Pos, 50);

    int32_t b = 0, k = 0, v = 0, p = 0;
    // Text after the fourth number is ignored, so the reader accepts the lines of both forms of
    // pass 1. Fewer than four numbers, or a word in place of one, gives false.
    EXPECT_TRUE(LiesPassZeile("38 1 2 123 Text dahinter", b, k, v, p));
    EXPECT_EQ(b, 38);
    EXPECT_EQ(p, 123);
    EXPECT_FALSE(LiesPassZeile("38 1 2", b, k, v, p));
    EXPECT_FALSE(LiesPassZeile("x 1 2 3", b, k, v, p));
}

TEST(FullSizeWork, IndexFromThePassesAlone)
{
    LoescheFehler();
    resetEngineHooks();
    QTemporaryDir dir;
    const std::vector<FixtureVerse> verses = syntheticBible(31102);
    TBibDesc desc = fixtureDescriptor(QStringLiteral("Gross"), 9400, 1, 76);
    FixtureWork fx;
    QString error;
    // With VESK_KEEP set in the environment the files stay on disk and their path is printed, for
    // a look at them after the run.
    ASSERT_TRUE(buildFixtureWorkWithPasses(dir.path(), QStringLiteral("Gross"),
                                           QStringLiteral("Dateiname=gross.evt"), verses, desc, fx,
                                           &error, qEnvironmentVariableIsSet("VESK_KEEP")))
        << error.toStdString();
    // The comma joins both calls into one statement, so both depend on the condition.
    if (qEnvironmentVariableIsSet("VESK_KEEP"))
        dir.setAutoRemove(false), qWarning("%s", qPrintable(dir.path()));
    auto werk = openFixturePassWork(dir.path(), &desc, false);
    TBax *bax = werk->MBax();
    ASSERT_NE(bax, nullptr);
    int buecher = 0;
    // Asks for every number in the descriptor's range of 1 to 76, of which 66 are present. The
    // error is cleared after each query so that none reaches the next one.
    for (int b = 1; b <= 76; ++b) {
        buecher += werk->BuchDa(uint8_t(b)) ? 1 : 0;
        LoescheFehler();
    }
    LoescheFehler();
    EXPECT_EQ(buecher, 66);
    TStelle letzte;
    werk->LastStelle(letzte);
    bax->SetStelle(letzte);
    // Counted from 0, the last of 31102 verses is 31101.
    EXPECT_EQ(bax->VNr, 31101);
    // Steps of 997 take 32 samples, from entry 0 to entry 30907, spread over the whole work.
    for (size_t i = 0; i < verses.size(); i += 997) {
        const FixtureVerse &v = verses[i];
        bax->SetStelle(TStelle::Create(1, v.B, v.K, v.V));
        ASSERT_EQ(HoleFehler(), 0);
        EXPECT_EQ(bax->VPos, fx.positions[i]);
    }
    // The text is read back through the new index.
    auto daten = std::make_unique<TTextAnsi>();
    daten->Init();
    const auto it = std::find_if(verses.begin(), verses.end(), [](const FixtureVerse &v) {
        return v.B == 50 && v.K == 1 && v.V == 1;
    });
    // Must hold before the iterator's distance from the start may serve as an index below.
    ASSERT_NE(it, verses.end());
    werk->HoleStelleInhaltEinzelA(*daten, TStelle::Create(1, 50, 1, 1));
    // records runs parallel to verses, so the same index finds the bytes that were written for
    // this verse.
    EXPECT_EQ(QByteArray(daten->Puffer.data(), daten->Laenge),
              fx.records[size_t(it - verses.begin())]);
}

} // namespace
