// Word-index generation: pass files, every index kind, count caps, stop
// lists, book ranges, and queries of a generated index against a scan of the
// verse text.

#include "tests/support/baw_test_writer.h"
#include "tests/support/fixture_works.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "textengine/lists/search_result.h"
#include "textengine/wordindex/word_index.h"
#include "textengine/wordindex/word_index_generation_data.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// The macro has to be a string literal, because it is joined with the literal beside it before
// QStringLiteral takes the whole.
QString datei(const QString &name)
{
    return QStringLiteral(VESK_TEST_DATA "/textengine/bible_work/") + name;
}

// A file that cannot be opened gives an empty array, the same as an empty file. A caller that
// compares two reads therefore has to check that the first is not empty, or two failed reads would
// count as equal.
QByteArray lies(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reduces a list to the keys of its verses. U is set to 0 so that lists read under different U
// compare equal; a verse entered twice counts once, and of a range only its start (Von) is taken.
std::set<uint32_t> alsMenge(TOperatorenStellenListe &sl)
{
    std::set<uint32_t> s;
    for (int i = 0; i < sl.Count(); ++i) {
        TStelle st = sl.ItemAddrStelleBereich(i)->Von;
        st.U = 0;
        s.insert(st.Schluessel());
    }
    return s;
}

// The same reduction for plain passages. The loop takes each TStelle by value, so clearing U
// leaves the caller's vector as it is.
std::set<uint32_t> alsMenge(const std::vector<TStelle> &v)
{
    std::set<uint32_t> s;
    for (TStelle st : v) {
        st.U = 0;
        s.insert(st.Schluessel());
    }
    return s;
}

// Gives each test a temporary folder of its own and a cleared error state. Hooks and error code
// are global, so they are reset both before and after a test; a failed test then does not hand its
// state to the next.
class GenerationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetEngineHooks();
        LoescheFehler();
        ASSERT_TRUE(dir.isValid());
        folder = dir.path();
        // The lambda keeps a pointer to the fixture, so it must not be called once the test object
        // is gone.
        GlobalLog = [this](const QString &z) { logZeilen << z; };
    }
    void TearDown() override
    {
        resetEngineHooks();
        LoescheFehler();
    }

    // Builds the work with the given index descriptions; false with a message.
    bool bauen(const std::vector<FixtureVerse> &verse, std::vector<TKonDesc> kons, uint8_t bmin = 1,
               uint8_t bmax = 2, const QString &name = QStringLiteral("klein"))
    {
        // The descriptor stays in the member desc, which the tests hand to openFixtureBibel later.
        // A second call within one test replaces it.
        desc = fixtureDescriptor(name, 401, bmin, bmax);
        desc.BawAnz = uint8_t(kons.size());
        for (size_t i = 0; i < kons.size(); ++i)
            desc.KonDesc[i] = kons[i];
        QString fehler;
        const bool ok = buildFixtureWorks(folder, QStringLiteral("Dateiname=klein.evt"), verse,
                                          desc, &fehler);
        // Reports the builder's message here and returns the outcome as well, so that the caller
        // can stop with ASSERT_TRUE. The ASSERT macros themselves work only in functions that
        // return void.
        EXPECT_TRUE(ok) << fehler.toStdString();
        return ok;
    }

    std::vector<FixtureVerse> kleinerText()
    {
        QString header;
        std::vector<FixtureVerse> v;
        EXPECT_TRUE(readFixtureText(datei(QStringLiteral("klein.txt")), header, v));
        return v;
    }

    QTemporaryDir dir;
    // Starts as the path of dir, but a test may point it at a folder of its own, as the loop over
    // the index kinds does.
    QString folder;
    TBibDesc desc;
    QStringList logZeilen;
};

TEST_F(GenerationTest, PassFileOfATinyTextMatchesTheHandComputedOne)
{
    const auto verse = kleinerText();
    desc = fixtureDescriptor(QStringLiteral("klein"), 401, 1, 2);
    desc.BawAnz = 1;
    desc.KonDesc[0] = fixtureKonDesc();
    FixtureWork fw;
    ASSERT_TRUE(buildFixtureWork(folder, desc.Kompname, QStringLiteral("x"), verse, fw));
    QString fehler;
    auto werk = openFixtureBibel(folder, desc, true, &fehler);
    ASSERT_TRUE(werk) << fehler.toStdString();
    // The second argument is true only here in this file, and only here is the ".ps2" read after
    // the run.
    werk->GenBaw(1, true);
    ASSERT_EQ(HoleFehler(), 0) << GlobalFehlerText.get().toStdString();
    // Each line is the count right-aligned in five columns, a blank, the word in capitals and
    // CRLF, sorted by word. The ten lines match the ten words that the log and HoleWortAnzahl give
    // below.
    const QByteArray erwartet =
        "    3 DAS\r\n    1 DER\r\n    2 FINSTERNIS\r\n    3 GOTT\r\n    4 LICHT\r\n"
        "    1 SAH\r\n    1 SCHIED\r\n    1 SIEHE\r\n    3 UND\r\n    1 VON\r\n";
    EXPECT_EQ(lies(folder + QStringLiteral("/klein.baw.ps2")), erwartet);
    // Books 1 and 2 give one pass-1 file, copied to the ".ps2" in round 1.
    EXPECT_TRUE(logZeilen.filter(QStringLiteral("$001-002.ps1")).size() >= 1);
    // The pass-1 file is gone when the run has ended, so its name can be checked only in the log.
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/$001-002.ps1")));
    // The layout of the index as logged, each value after its own text:
    // words, blocks, where the block infos begin, 35-byte block infos, and
    // the block info of the one block.
    for (const char *zeile : {"[13040470]10", "[13040471]1", "[13040472]152", "[13040473]187",
                              "[13040474]2048", "[13040475]4096", "[13040476]4126",
                              "[13040477]35", "0:0 0:DAS"})
        EXPECT_TRUE(logZeilen.contains(QString::fromLatin1(zeile))) << zeile;
    // The index holds every word with its verses.
    TKonkordanz *kon = werk->GetKon(1);
    ASSERT_TRUE(kon);
    EXPECT_EQ(kon->HoleWortAnzahl(), 10u);
    TOperatorenStellenListe sl;
    int32_t a = 0;
    kon->Wort2Liste("UND", 1, sl, true, a);
    // Three occurrences but only two verses below: one verse holds the word twice, and alsMenge
    // counts it once.
    EXPECT_EQ(a, 3);
    EXPECT_EQ(alsMenge(sl), (std::set<uint32_t>{TStelle::Create(0, 1, 1, 2).Schluessel(),
                                                TStelle::Create(0, 1, 2, 1).Schluessel()}));
}

TEST_F(GenerationTest, EveryIndexKindAnswersLikeAScanOfTheVerseText)
{
    struct Fall {
        const char *name;
        uint32_t flags;
    };
    // Against the first row, the second drops 0x0001 and so gets 5-bit letters, the third adds
    // 0x0200 for plain lists, and the fourth adds 0x0008 for long words.
    const Fall faelle[] = {
        {"front-coded, packed lists", 0x0001},
        {"5-bit letters, packed lists", 0x0000},
        {"front-coded, plain lists", 0x0201},
        {"long words, 73-byte block infos", 0x0009},
    };
    const auto verse = syntheticBible(150, 7);
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        // Declared before werk, so at the end of a round the work is destroyed first and the
        // folder is deleted after it.
        QTemporaryDir d;
        folder = d.path();
        ASSERT_TRUE(bauen(verse, {fixtureKonDesc(f.flags)}, 1, 76, QStringLiteral("syn")));
        auto werk = openFixtureBibel(folder, desc);
        ASSERT_TRUE(werk);
        std::vector<TStelle> alle;
        for (const FixtureVerse &v : verse)
            alle.push_back(TStelle::Create(1, v.B, v.K, v.V));
        // The reference for the rest of the round: the words of the text with their passages,
        // gathered from the verses and not from the index.
        const auto scan = sammleIndexWoerter(*werk, alle, 1);
        TKonkordanz *kon = werk->GetKon(1);
        ASSERT_TRUE(kon);
        // Word lists are read from the open file, as a query does.
        kon->DateiOeffnen();
        // Only words of the scan are looked up below, so a surplus word in the index would show up
        // here and not there.
        EXPECT_EQ(kon->HoleWortAnzahl(), uint32_t(scan.size()));
        // No row asks for 0x0004, yet the head that was loaded has to carry it.
        EXPECT_EQ(bool(kon->Head.Flags & 0x0004), true);
        int geprueft = 0;
        for (const auto &[wort, stellen] : scan) {
            // Looks up every seventh word of the scan, which keeps the round short.
            if (++geprueft % 7 != 0)
                continue;
            TOperatorenStellenListe sl;
            int32_t a = 0;
            kon->Wort2Liste(wort, 1, sl, true, a);
            ASSERT_EQ(HoleFehler(), 0) << wort.constData();
            EXPECT_EQ(alsMenge(sl), alsMenge(stellen)) << wort.constData();
        }
        // Masks against the scan.
        for (const QByteArray &maske : {QByteArray("A*"), QByteArray("?E*"), QByteArray("*EN")}) {
            // A new result for each mask, so that hits of one mask cannot pass for hits of the
            // next.
            std::shared_ptr<IErgebnis> erg = std::make_shared<TErgebnisClass>();
            kon->AltAngabe2Liste(maske, 1, erg, true);
            ASSERT_EQ(HoleFehler(), 0);
            // The union of the verses of all words that fit the mask. A verse with two such words
            // is expected once, which is also how alsMenge gives it for the index.
            std::set<uint32_t> erwartet;
            for (const auto &[wort, stellen] : scan)
                if (MaskePasst(wort, maske))
                    for (const uint32_t s : alsMenge(stellen))
                        erwartet.insert(s);
            EXPECT_EQ(alsMenge(*erg->GetListe()), erwartet) << maske.constData();
        }
    }
}

// Three words with three outcomes. JA stands 70 times in each of 1000 verses, 70,000 in all, and
// is capped at 65,535; UND is on the stop list; BROT, once a verse, keeps its list of 1000
// entries.
TEST_F(GenerationTest, CountsAreCappedAndFrequentAndStopWordsGetNoList)
{
    std::vector<FixtureVerse> verse;
    QString viele;
    for (int i = 0; i < 70; ++i)
        viele += QStringLiteral("ja ");
    // Ten chapters of 100 verses: i = 0 is 1:1:1 and i = 999 is 1:10:100.
    for (int i = 0; i < 1000; ++i)
        verse.push_back(
            {1, uint8_t(1 + i / 100), uint8_t(1 + i % 100), viele + QStringLiteral("und Brot")});
    // Written before bauen, because bauen generates the index and the stop list has to be there by
    // then. It bears the name of the work and has the line layout of the pass file: count in five
    // columns, word, CRLF.
    QFile stop(folder + QStringLiteral("/klein.stw"));
    ASSERT_TRUE(stop.open(QIODevice::WriteOnly));
    stop.write("    1 UND\r\n");
    stop.close();
    ASSERT_TRUE(bauen(verse, {fixtureKonDesc()}, 1, 1));
    auto werk = openFixtureBibel(folder, desc);
    ASSERT_TRUE(werk);
    TKonkordanz *kon = werk->GetKon(1);
    ASSERT_TRUE(kon);
    kon->DateiOeffnen();
    int32_t a = 0;
    uint32_t nr = 0;
    ASSERT_TRUE(kon->SucheWort("JA", a, nr));
    EXPECT_EQ(a, 65535);
    // Starts at 1, so the 0 expected below, which means that the word has no list, must come from
    // GetListOffset.
    uint32_t offset = 1;
    bool komprimiert = false;
    kon->GetListOffset(nr, offset, false, komprimiert);
    EXPECT_EQ(offset, 0u);
    ASSERT_TRUE(kon->SucheWort("UND", a, nr));
    // A stop word loses its list only; the word itself and its full count stay in the index.
    EXPECT_EQ(a, 1000);
    kon->GetListOffset(nr, offset, false, komprimiert);
    EXPECT_EQ(offset, 0u);
    ASSERT_TRUE(kon->SucheWort("BROT", a, nr));
    TOperatorenStellenListe sl;
    kon->Wort2Liste("BROT", 1, sl, true, a);
    EXPECT_EQ(sl.Count(), 1000);
}

// WORT stands in books 1 and 201 alone, once in each counting range. Both verses come back only if
// the entries of the two ranges end up under one word.
TEST_F(GenerationTest, BooksBeyondTwoHundredAreCountedInTwoRangesAndMerged)
{
    std::vector<FixtureVerse> verse;
    for (int b = 1; b <= 250; ++b)
        verse.push_back(
            {uint8_t(b), 1, 1,
             (b == 1 || b == 201) ? QStringLiteral("Wort und Text") : QStringLiteral("Text")});
    ASSERT_TRUE(bauen(verse, {fixtureKonDesc()}, 1, 250, QStringLiteral("weit")));
    EXPECT_FALSE(logZeilen.filter(QStringLiteral("$001-200.ps1")).isEmpty());
    EXPECT_FALSE(logZeilen.filter(QStringLiteral("$201-250.ps1")).isEmpty());
    auto werk = openFixtureBibel(folder, desc);
    ASSERT_TRUE(werk);
    TOperatorenStellenListe sl;
    int32_t a = 0;
    werk->GetKon(1)->DateiOeffnen();
    werk->GetKon(1)->Wort2Liste("WORT", 1, sl, true, a);
    EXPECT_EQ(alsMenge(sl), (std::set<uint32_t>{TStelle::Create(0, 1, 1, 1).Schluessel(),
                                                TStelle::Create(0, 201, 1, 1).Schluessel()}));
}

TEST_F(GenerationTest, LongWordsAreCutToTheirIndexLength)
{
    const QString lang = QStringLiteral("Abcdefghijklmnopqrstuvwxyzabcdefgh"); // 34 letters
    std::vector<FixtureVerse> verse = {{1, 1, 1, lang}};
    // The same text goes into two indexes. Without 0x0008 the 34 letters are cut to 28, with it
    // they are kept whole.
    ASSERT_TRUE(bauen(verse, {fixtureKonDesc(0x0001), fixtureKonDesc(0x0009)}, 1, 1));
    auto werk = openFixtureBibel(folder, desc);
    ASSERT_TRUE(werk);
    QByteArray w;
    int32_t a = 0;
    // The text is a single word, so it has number 0 in both indexes.
    ASSERT_TRUE(werk->GetKon(1)->HoleWort(w, 0, a));
    EXPECT_EQ(w, lang.toUpper().left(28).toLatin1());
    ASSERT_TRUE(werk->GetKon(2)->HoleWort(w, 0, a));
    EXPECT_EQ(w, lang.toUpper().toLatin1());
    // The second index of a work lies in a file of its own, with "bw1" in place of "baw".
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/klein.bw1")));
}

TEST_F(GenerationTest, MoreThanSixtyFiveThousandWordsKeepTheirVerses)
{
    // 70,000 different words, 100 a verse, each once: "B" + the number in letters.
    auto wortNr = [](int n) {
        // Four base-26 digits, lowest first: 27 gives "Bbbaa". 26 to the fourth is 456,976, so
        // 70,000 numbers stay distinct. With the lowest digit in front, words of neighbouring
        // numbers lie far apart in the alphabet, and n is not the word's number in the sorted
        // index.
        QString w = QStringLiteral("B");
        for (int i = 0; i < 4; ++i, n /= 26)
            w += QChar(u'a' + n % 26);
        return w;
    };
    std::vector<FixtureVerse> verse;
    for (int v = 0; v < 700; ++v) {
        QStringList woerter;
        for (int i = 0; i < 100; ++i)
            woerter << wortNr(v * 100 + i);
        // v runs through 7 books of 10 chapters with 10 verses each, so every verse gets a passage
        // of its own.
        verse.push_back({uint8_t(1 + v / 100), uint8_t(1 + (v / 10) % 10), uint8_t(1 + v % 10),
                         woerter.join(QLatin1Char(' '))});
    }
    // Long-word blocks: 32-bit word numbers and room for the blocks.
    ASSERT_TRUE(bauen(verse, {fixtureKonDesc(0x0009)}, 1, 7, QStringLiteral("viele")));
    auto werk = openFixtureBibel(folder, desc);
    ASSERT_TRUE(werk);
    TKonkordanz *kon = werk->GetKon(1);
    ASSERT_TRUE(kon);
    kon->DateiOeffnen();
    EXPECT_EQ(kon->HoleWortAnzahl(), 70000u);
    // The first and the last word, and three around 65,535, the largest 16-bit number.
    for (const int n : {0, 65534, 65535, 65536, 69999}) {
        const QByteArray w = wortNr(n).toUpper().toLatin1();
        TOperatorenStellenListe sl;
        int32_t a = 0;
        kon->Wort2Liste(w, 1, sl, true, a);
        ASSERT_EQ(HoleFehler(), 0) << w.constData();
        // Goes back from the word to its verse the way the text was built: 65,536 / 100 is 655,
        // and that is book 1 + 6, chapter 1 + 5, verse 1 + 5.
        const int v = n / 100;
        EXPECT_EQ(alsMenge(sl), (std::set<uint32_t>{TStelle::Create(0, uint8_t(1 + v / 100),
                                                                    uint8_t(1 + (v / 10) % 10),
                                                                    uint8_t(1 + v % 10))
                                                        .Schluessel()}))
            << w.constData();
    }
}

// A work that loses a word between counting and entering: the passed-over
// errors make the run fail, and the old index stays.
class VerlierendeBibel : public TFixtureBibel {
public:
    // Only counting is changed, not entering. GOTT never reaches the count, so the run builds an
    // index without it, and each later attempt to enter a verse for it fails.
    void WortZaehlen(QByteArray &Wort) override
    {
        if (Wort != "GOTT")
            TFixtureBibel::WortZaehlen(Wort);
    }
};

TEST_F(GenerationTest, AFailedRunReportsItsErrorsAndKeepsTheOldIndex)
{
    ASSERT_TRUE(bauen(kleinerText(), {fixtureKonDesc()}));
    const QByteArray alt = lies(folder + QStringLiteral("/klein.baw"));
    // Guards the comparisons below, since lies gives an empty array for a missing file too.
    ASSERT_FALSE(alt.isEmpty());

    VerlierendeBibel werk;
    // Set up by hand and not through openFixtureBibel, because the run has to go through the
    // WortZaehlen of this class.
    werk.Create(nullptr, folder, true, &desc);
    werk.AfterConstruction();
    LoescheFehler();
    werk.GenBaw(1, false);
    EXPECT_EQ(HoleFehler(), feUngueltigerIndex);
    // GOTT stands three times in the small text, as the pass file of the first test shows, which
    // makes three failed entries.
    EXPECT_EQ(werk.GenBawFehlerAnzahl(), 3);
    EXPECT_TRUE(GlobalFehlerText.get().contains(QLatin1String("3")));
    EXPECT_EQ(lies(folder + QStringLiteral("/klein.baw")), alt);
    // Otherwise the error of the failed run would still be pending when the cancelled run is
    // judged.
    LoescheFehler();

    // A cancelled run leaves the old index as well.
    GlobalAbbruch = true;
    auto w2 = openFixtureBibel(folder, desc, true);
    ASSERT_TRUE(w2);
    w2->GenBaw(1, false);
    EXPECT_EQ(HoleFehler(), feAbgebrochen);
    EXPECT_EQ(lies(folder + QStringLiteral("/klein.baw")), alt);
    // GlobalAbbruch outlives the body of this test, so it is put back for whatever runs next.
    GlobalAbbruch = false;
}

// A work that notes the passage the run records while it counts and enters
// words.
class StellenMerkendeBibel : public TFixtureBibel {
public:
    void WortZaehlen(QByteArray &Wort) override
    {
        // Noted before the base method runs, so this is the passage the run had set when it handed
        // the word over.
        gezaehlt.insert(BawData->Stelle.Schluessel());
        TFixtureBibel::WortZaehlen(Wort);
    }
    void WortStelleEintragen(const TStelle &St, QByteArray &Wort) override
    {
        // St is the passage to be entered, BawData->Stelle the one the run has recorded. At this
        // moment the two must have the same key.
        if (BawData->Stelle.Schluessel() != St.Schluessel())
            ++abweichend;
        eingetragen.insert(St.Schluessel());
        TFixtureBibel::WortStelleEintragen(St, Wort);
    }
    std::set<uint32_t> gezaehlt, eingetragen;
    int abweichend = 0;
};

TEST_F(GenerationTest, TheRunRecordsThePassageBeingIndexed)
{
    ASSERT_TRUE(bauen(kleinerText(), {fixtureKonDesc()}));
    const QByteArray alt = lies(folder + QStringLiteral("/klein.baw"));
    StellenMerkendeBibel werk;
    werk.Create(nullptr, folder, true, &desc);
    werk.AfterConstruction();
    LoescheFehler();
    werk.GenBaw(1, false);
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(werk.abweichend, 0);
    // The next check needs this one: an empty set is contained in any other and would pass.
    EXPECT_FALSE(werk.eingetragen.empty());
    // Every verse whose words were entered was recorded while counting.
    EXPECT_TRUE(std::includes(werk.gezaehlt.begin(), werk.gezaehlt.end(), werk.eingetragen.begin(),
                              werk.eingetragen.end()));
    // The undefined passage would turn up here if a word were counted before the run had set its
    // verse.
    EXPECT_EQ(werk.gezaehlt.count(kStelleUndefiniert.Schluessel()), 0u);
    // Recording the passage leaves the index as it was.
    EXPECT_EQ(lies(folder + QStringLiteral("/klein.baw")), alt);
}

// The words the generator takes from verse text (Windows-1252 bytes): runs
// of letters of all lengths around the eight-byte steps of the reader,
// umlauts inside words, letters right after script and format codes, control
// codes ending words, length limits, and the table with digits.
struct Worttrennung {
    // Becomes part of the gtest name, so it may hold only letters, digits and underscores and must
    // differ from row to row.
    const char *name;
    QByteArray text;
    // The longest word handed out. The rest of a longer run of letters is skipped and not returned
    // as a further word: with 5, "Wunderbarerweise" gives WUNDE, and the next word is GUT.
    int maxLen;
    bool ziffern; // the letter table with digits
    // In the order of the text and in Windows-1252 capitals: 0xF6 becomes 0xD6, while 0xDF stays
    // as it is.
    std::vector<QByteArray> woerter;
};

class WortLesen : public ::testing::TestWithParam<Worttrennung> {};

TEST_P(WortLesen, TakesTheWordsOfTheText)
{
    const Worttrennung &f = GetParam();
    TFixtureBibel werk;
    // First with the plain table, so that a change of table is seen.
    werk.BawBuchstabenTab = nullptr;
    {
        TTextAnsi t;
        t.AnsiStringAnhaengen("Vorweg");
        int pos = 0;
        QByteArray w;
        werk.BawHoleNextWortA(t, pos, 255, w);
        ASSERT_EQ(w, "VORWEG");
    }
    // nullptr stands for the table without digits, in which "144000" is no word.
    werk.BawBuchstabenTab = f.ziffern ? BuchstabenTabMitZiffern() : nullptr;
    TTextAnsi text;
    text.AnsiStringAnhaengen(f.text);
    // Once into a buffer kept from word to word (as the generator reads),
    // once into a new one each time.
    for (const bool wiederverwendet : {true, false}) {
        SCOPED_TRACE(wiederverwendet ? "reused buffer" : "new buffer");
        std::vector<QByteArray> gelesen;
        QByteArray puffer;
        puffer.reserve(1024);
        int pos = 0;
        while (pos < text.Laenge) {
            QByteArray neu;
            QByteArray &w = wiederverwendet ? puffer : neu;
            const int vorher = pos;
            werk.BawHoleNextWortA(text, pos, f.maxLen, w);
            // Each call has to move pos on, even when it finds no word; otherwise this loop would
            // never end.
            ASSERT_GT(pos, vorher);
            // A call may come back without a word, and that is not an error. The bytes are copied
            // out because a plain QByteArray copy would share the buffer, and the next write would
            // then have to detach from it instead of using it again.
            if (!w.isEmpty())
                gelesen.push_back(QByteArray(w.constData(), w.size()));
        }
        EXPECT_EQ(gelesen, f.woerter);
    }
}

// A buffer kept from word to word whose front the caller cuts off between
// words (as keyword indexes drop their "!"): each word still comes whole,
// and nothing is written outside the buffer.
TEST(WortLesenPuffer, ABufferShortenedAtItsFrontTakesTheNextWordWhole)
{
    TFixtureBibel werk;
    werk.BawBuchstabenTab = nullptr;
    const QByteArray lang(kWortMax, 'a');
    TTextAnsi text;
    text.AnsiStringAnhaengen(lang);
    QByteArray w;
    w.reserve(kWortPuffer);
    for (int i = 0; i < 40; ++i) {
        int pos = 0;
        werk.BawHoleNextWortA(text, pos, 255, w);
        ASSERT_EQ(w, lang.toUpper()) << i;
        // Where Qt drops the first byte by moving the start of the data on, the room behind it
        // shrinks by one byte a turn, 39 bytes before the last read.
        w.remove(0, 1);
    }
}

// Literals are split after some \x escapes because a following letter such as "e" or "b" would be
// read as a further hex digit. In "codes", 0x1E and 0x1F each take the next character with them,
// so "X" and the first "b" are lost, while 0x01 and 0x1D only end a word. In "overlong", 300
// letters give one word of 255 and the other 45 are dropped.
INSTANTIATE_TEST_SUITE_P(
    VerseText, WortLesen,
    ::testing::Values(
        Worttrennung{"plain", "Und Gott sprach", 255, false, {"UND", "GOTT", "SPRACH"}},
        Worttrennung{
            "aroundEightBytes",
            "abcdefg abcdefgh abcdefghi abcdefghijklmnop abcdefghijklmnopq z",
            255,
            false,
            {"ABCDEFG", "ABCDEFGH", "ABCDEFGHI", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOPQ", "Z"}},
        Worttrennung{"umlauts",
                     "Stra\xDF"
                     "enbahnh\xF6"
                     "fe \xC4pfel gr\xFC\xDF"
                     "en",
                     255,
                     false,
                     {"STRA\xDF"
                      "ENBAHNH\xD6"
                      "FE",
                      "\xC4PFEL",
                      "GR\xDC\xDF"
                      "EN"}},
        Worttrennung{"codes",
                     "\x1EXwort \x1F"
                     "bbreit Vers\x01"
                     "ende\x1D"
                     "neu",
                     255,
                     false,
                     {"WORT", "BREIT", "VERS", "ENDE", "NEU"}},
        Worttrennung{
            "digitsAreNoLetters", "3 K\xF6nige, 144000 Mann", 255, false, {"K\xD6NIGE", "MANN"}},
        Worttrennung{"digitsTable",
                     "Psalm 23a7 und abcdefgh12345678x",
                     255,
                     true,
                     {"PSALM", "23A7", "UND", "ABCDEFGH12345678X"}},
        Worttrennung{"limit", "Wunderbarerweise gut", 5, false, {"WUNDE", "GUT"}},
        Worttrennung{"overlong",
                     QByteArray(300, 'a') + " Ende",
                     255,
                     false,
                     {QByteArray(255, 'A'), "ENDE"}}),
    [](const ::testing::TestParamInfo<Worttrennung> &i) { return std::string(i.param.name); });

// A 16-bit work whose text has letters outside the code page: "#" reads as
// alpha, "~" as a combining small e, and the work's letter mapping gives
// alpha the index letter "A" and lets the mark continue a word unstored.
class TGriechischeBibel : public TFixtureBibel {
public:
    void HoleStelleInhaltEinzelU(TTextUni &Daten, const TStelle &St) override
    {
        TFixtureBibel::HoleStelleInhaltEinzelU(Daten, St);
        QString t = Daten.AlsString();
        t.replace(QLatin1Char('#'), QChar(0x03B1));
        t.replace(QLatin1Char('~'), QChar(0x0364));
        // Emptied first, since StringAnhaengen appends: without this the verse would stand there
        // twice, once with "#" and "~" still in it.
        Daten.Leeren();
        Daten.StringAnhaengen(t);
    }
    // Three outcomes: a letter to be stored, the code 1 for a mark that neither ends the word nor
    // is stored, and the base mapping for the rest. So "Mu~tter" is indexed as MUTTER and "#b#" as
    // ABA.
    QChar BawUpBuchst(QChar C) override
    {
        if (C.unicode() == 0x03B1)
            return QLatin1Char('A');
        if (C.unicode() == 0x0364)
            return QChar(char16_t(1));
        return TFixtureBibel::BawUpBuchst(C);
    }
};

TEST_F(GenerationTest, SixteenBitWorksAreSplitIntoWordsByTheirOwnLetters)
{
    std::vector<FixtureVerse> verse = {{1, 1, 1, QStringLiteral("#b# Mu~tter")},
                                       {1, 1, 2, QStringLiteral("Mutter und #b#")}};
    desc = fixtureDescriptor(QStringLiteral("uni"), 401, 1, 1);
    // Makes this a 16-bit work, whose verses come through HoleStelleInhaltEinzelU, so the
    // replacement made there reaches the index.
    desc.Ist.Einschliessen(tisUnicode);
    desc.BawAnz = 1;
    desc.KonDesc[0] = fixtureKonDesc();
    FixtureWork fw;
    ASSERT_TRUE(buildFixtureWork(folder, desc.Kompname, QStringLiteral("x"), verse, fw));
    TGriechischeBibel werk;
    werk.Create(nullptr, folder, true, &desc);
    LoescheFehler();
    werk.GenBaw(1, false);
    ASSERT_EQ(HoleFehler(), 0) << GlobalFehlerText.get().toStdString();
    TKonkordanz *kon = werk.GetKon(1);
    ASSERT_TRUE(kon);
    kon->DateiOeffnen();
    struct Fall {
        QByteArray wort;
        std::set<uint32_t> verse;
    };
    const uint32_t v1 = TStelle::Create(0, 1, 1, 1).Schluessel();
    const uint32_t v2 = TStelle::Create(0, 1, 1, 2).Schluessel();
    // MU and TTER are expected nowhere; they would be in the index if the mark had ended the word.
    for (const Fall &f : {Fall{"ABA", {v1, v2}}, Fall{"MUTTER", {v1, v2}}, Fall{"UND", {v2}},
                          Fall{"MU", {}}, Fall{"TTER", {}}}) {
        TOperatorenStellenListe sl;
        int32_t a = 0;
        kon->Wort2Liste(f.wort, 1, sl, true, a);
        // A word that is not found may leave an error, which must not carry over to the next one.
        LoescheFehler();
        EXPECT_EQ(alsMenge(sl), f.verse) << f.wort.constData();
    }
}

TEST_F(GenerationTest, AFontMarkedConcordanceIndexesTheWordsOfItsFonts)
{
    // Greek in font "9" between ordinary words; type 15 indexes it alone, the
    // other types everything else, each word whole, also where a font change
    // stands right before it.
    const QChar f(kCodeSchrift);
    // The font code takes one character with it, "9" or "0", and neither belongs to a word.
    std::vector<FixtureVerse> verse = {
        {1, 1, 1,
         QStringLiteral("Wort ") + f + QStringLiteral("9logos") + f + QStringLiteral("0Ende")}};
    struct Fall {
        uint8_t typ;
        // OGOS and NDE are what the index would hold if the reader took one letter too many along
        // with the font change.
        std::vector<const char *> drin, draussen;
    };
    for (const Fall &fall : {Fall{15, {"LOGOS"}, {"WORT", "ENDE", "OGOS"}},
                             Fall{0, {"WORT", "ENDE"}, {"LOGOS", "NDE"}}}) {
        SCOPED_TRACE(int(fall.typ));
        // Bit 11 works together with TTyp: with type 15 the index keeps the words in font 9, with
        // type 0 the others.
        TKonDesc k = fixtureKonDesc(0x0001 | (1u << 11));
        k.TTyp = fall.typ;
        ASSERT_TRUE(bauen(verse, {k}, 1, 1));
        auto werk = openFixtureBibel(folder, desc, true);
        ASSERT_TRUE(werk);
        LoescheFehler();
        werk->GenBaw(1, false);
        ASSERT_EQ(HoleFehler(), 0) << GlobalFehlerText.get().toStdString();
        TKonkordanz *kon = werk->GetKon(1);
        ASSERT_TRUE(kon);
        kon->DateiOeffnen();
        // The words kept are in the one verse, the others nowhere.
        auto stellen = [&](const char *w) {
            // Gives the number of entries, 0 for a word the index lacks, and drops the error such
            // a miss may leave.
            TOperatorenStellenListe sl;
            int32_t a = 0;
            kon->Wort2Liste(QByteArray(w), 1, sl, true, a);
            LoescheFehler();
            return sl.Count();
        };
        for (const char *w : fall.drin)
            EXPECT_EQ(stellen(w), 1) << w;
        for (const char *w : fall.draussen)
            EXPECT_EQ(stellen(w), 0) << w;
    }
}

TEST_F(GenerationTest, MissingConcordanceIsErrorTwo)
{
    ASSERT_TRUE(bauen(kleinerText(), {fixtureKonDesc()}));
    auto werk = openFixtureBibel(folder, desc, true);
    ASSERT_TRUE(werk);
    werk->GenBaw(2, false);
    // The work has one index, so number 2 is past the last one.
    EXPECT_EQ(HoleFehler(), feKonNrUngueltig);
}

} // namespace
