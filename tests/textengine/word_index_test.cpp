/*
 * Checks the layout of the word index on disk and the class that reads and changes it. Bytes
 * worked out by hand are compared with what schreibeBawTestIndex writes, and a TBaw then opens
 * such a file and has to give back the words, counts and passages. HandWerk supplies the verse
 * index that packed lists depend on, because it fixes how many bits a book, chapter or verse
 * takes. Other tests drive TBitBuffer alone, damage single bytes, or open a file for writing and
 * compare it after closing. Errors arrive in one global code, so it is cleared between steps that
 * are meant to fail.
 */
#include "tests/support/baw_test_writer.h"
#include "tests/support/hand_made_work.h"
#include "core/vocabulary/last_error.h"
#include "textengine/works/text_work.h"
#include "textengine/format/verse_index.h"
#include "textengine/wordindex/word_index.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <array>

namespace {

// Takes int and casts, so bytes above 127 can be written as 0x80 without a narrowing error.
QByteArray bytes(std::initializer_list<int> codes)
{
    QByteArray r;
    for (int c : codes)
        r.append(char(c));
    return r;
}

// Built with U = 0. Lists read back carry the U that was handed to HoleListe, so the expected
// passages are built with that one.
TStelle bkv(int b, int k, int v) { return TStelle::Create(0, uint8_t(b), uint8_t(k), uint8_t(v)); }

// A work whose verse index is made by hand: book 1 with chapters 1-3
// (10, 20 and 5 verses), book 2 with chapters 1-2 (31 and 7 verses).
class HandWerk : public HandMadeWork {
public:
    // The last number of a TBDaten is the count of chapters before the book. Chapter 2 of book 2
    // is therefore entry 2 + 3 - 1 = 4 of the verse counts, which is 7.
    HandWerk() : HandMadeWork({TBDaten{1, 3, 0, 0}, TBDaten{1, 2, 0, 3}}, {10, 20, 5, 31, 7}) {}
};

// The three words of the golden files and their verses.
std::vector<BawTestWort> dreiWoerter(BawTestWort::Liste liste)
{
    // A count of -1 lets the writer take the number of verses. ABEND shares "ABE" with ABEL, so
    // the shortening of a common beginning is covered, and the verses of GNADE lie in two books.
    return {{"ABEL", {bkv(1, 1, 1)}, -1, liste},
            {"ABEND", {bkv(1, 1, 2), bkv(1, 2, 1)}, -1, liste},
            {"GNADE", {bkv(1, 3, 5), bkv(2, 2, 7)}, -1, liste}};
}

// Head, block info and padding of a one-block index of three words.
QByteArray goldenKopf(uint16_t flags, int listenStart)
{
    // The text line with 0x1A and the "@" filling makes 64 bytes. The head of 88 bytes then ends
    // at 152, where the block infos begin.
    QByteArray g = QByteArray("Bibel-Arbeit-W") + char(0x94)
                   + QByteArray("rter (Konkordanz) Format V5.50");
    g += char(0x1A);
    g += QByteArray(18, '@');
    QByteArray head(88, '\0');
    head[0] = char(flags);
    head[64] = 3; // words
    head[66] = 1; // blocks
    // Positions are stored lowest byte first: block infos from 152 to 187, blocks from 2048, list
    // offsets from 4096, and the lists from listenStart. For three words that is 4096 + 3 * 3 =
    // 4105.
    head[68] = char(152);
    head[72] = char(187);
    head[77] = 0x08; // 2048
    head[81] = 0x10; // 4096
    head[84] = char(listenStart & 0xFF);
    head[85] = char(listenStart >> 8);
    g += head;
    QByteArray info(35, '\0');
    // A block info begins with the length of the block's first word, followed by its letters; the
    // rest of the 35 bytes stays 0.
    info[0] = 4;
    info.replace(1, 4, "ABEL");
    g += info;
    g += QByteArray(2048 - g.size(), '\0');
    return g;
}

class WordIndex : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoescheFehler();
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override { LoescheFehler(); }
    QString pfad(const QString &n) const { return dir.path() + QLatin1Char('/') + n; }
    // Opening with WriteOnly replaces a file of the same name. An index opened earlier under the
    // default name must not be read again once a second one has been written.
    QString schreibe(const QByteArray &daten, const QString &n = QStringLiteral("test.baw"))
    {
        QFile f(pfad(n));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(daten);
        return pfad(n);
    }
    std::unique_ptr<TBaw> oeffne(const QByteArray &daten)
    {
        auto baw = std::make_unique<TBaw>(schreibe(daten), false, &werk, false, false);
        return baw;
    }
    std::vector<TStelle> liste(TBaw &baw, uint32_t nr, int32_t a)
    {
        TOperatorenStellenListe l;
        baw.DateiOeffnen();
        // HoleListe needs the open file, and a TBaw opened for reading has closed it again after
        // loading. The 7 is the U that the entries get.
        baw.HoleListe(nr, a, l, 7);
        std::vector<TStelle> r;
        for (int i = 0; i < l.Count(); ++i)
            r.push_back(l.ItemAddrStelleBereich(i)->Von);
        return r;
    }

    QTemporaryDir dir;
    HandWerk werk;
};

TEST_F(WordIndex, GoldenFrontCodedIndexWithPlainLists)
{
    QByteArray g = goldenKopf(0x0005, 4105);
    // A word is stored as the number of letters taken from the word before, the number of new
    // letters, those letters, and the count in two bytes, high byte first. ABEND is 3, 2, "ND", 0,
    // 2: three letters from ABEL, two of its own, two verses.
    QByteArray block = bytes({0, 4, 'A', 'B', 'E', 'L', 0,   1,   3,   2, 'N', 'D',
                              0, 2, 0,   5,   'G', 'N', 'A', 'D', 'E', 0, 2});
    block += QByteArray(2048 - block.size(), char(0xFF));
    g += block;
    // One offset per word, three bytes with the high byte first: 4105, 4108 and 4114. A plain
    // entry takes three bytes, so the one verse of ABEL moves the next list on by 3 and the two of
    // ABEND by 6.
    g += bytes({0x00, 0x10, 0x09, 0x00, 0x10, 0x0C, 0x00, 0x10, 0x12});
    g += bytes({1, 1, 1, 1, 1, 2, 1, 2, 1, 1, 3, 5, 2, 2, 7});

    BawTestOptionen opt;
    opt.flags = 0x0005;
    QString fehler;
    const QByteArray geschrieben = schreibeBawTestIndex(dreiWoerter(BawTestWort::Liste::Plain), opt,
                                                        nullptr, &fehler);
    // Compared as hex text, so that a difference can be read in the failure message.
    ASSERT_EQ(geschrieben.toHex().toStdString(), g.toHex().toStdString()) << fehler.toStdString();

    auto baw = oeffne(g);
    ASSERT_EQ(HoleFehler(), 0);
    EXPECT_EQ(baw->HoleWortAnzahl(), 3u);
    EXPECT_EQ(baw->HoleWBlkInfoErstesWort(0), QByteArray("ABEL"));
    EXPECT_FALSE(baw->DateiOff); // closed after loading
    QByteArray w;
    int32_t a = 0;
    ASSERT_TRUE(baw->HoleWort(w, 1, a));
    EXPECT_EQ(w, QByteArray("ABEND"));
    EXPECT_EQ(a, 2);
    EXPECT_EQ(liste(*baw, 1, 2),
              (std::vector<TStelle>{TStelle::Create(7, 1, 1, 2), TStelle::Create(7, 1, 2, 1)}));
    EXPECT_EQ(liste(*baw, 2, 2),
              (std::vector<TStelle>{TStelle::Create(7, 1, 3, 5), TStelle::Create(7, 2, 2, 7)}));
    EXPECT_EQ(HoleFehler(), 0);
}

TEST_F(WordIndex, GoldenFiveBitIndexWithPackedLists)
{
    QByteArray g = goldenKopf(0x0004, 4105);
    // ABEL: prefix 0, A B | E L (last) and count 1; ABEND: prefix 3, N D and
    // count 2; GNADE: G N | A D E and count 2.
    QByteArray block = bytes(
        {0xA6, 0x00, 0x00, 0xA6, 0x01, 0x48, 0x8E, 0x02, 0x72, 0x01, 0x09, 0x95, 0x02});
    block += QByteArray(2048 - block.size(), char(0xFF));
    g += block;
    // The top bit marks a packed list, the rest is the position. Each list starts on a whole byte:
    // 8, 17 and 15 bits take 1, 3 and 2 bytes, hence 4105, 4106 and 4109.
    g += bytes({0x80, 0x10, 0x09, 0x80, 0x10, 0x0A, 0x80, 0x10, 0x0D});
    // 1:1:1 in 8 bits; 1:1:2, 1:2:1 in 17 bits; 1:3:5, 2:2:7 in 15 bits.
    g += bytes({0x00, 0x10, 0x05, 0x00, 0x48, 0x65});

    BawTestOptionen opt;
    opt.flags = 0x0004;
    QString fehler;
    const QByteArray geschrieben = schreibeBawTestIndex(dreiWoerter(BawTestWort::Liste::Gepackt),
                                                        opt, werk.FBax.get(), &fehler);
    // The writer needs the verse index here, since the bit widths come from it; plain lists are
    // written without one.
    ASSERT_EQ(geschrieben.toHex().toStdString(), g.toHex().toStdString()) << fehler.toStdString();

    auto baw = oeffne(g);
    ASSERT_EQ(HoleFehler(), 0);
    QByteArray w;
    int32_t a = 0;
    const char *erwartet[] = {"ABEL", "ABEND", "GNADE"};
    for (uint32_t nr = 0; nr < 3; ++nr) {
        ASSERT_TRUE(baw->HoleWort(w, nr, a));
        EXPECT_EQ(w, QByteArray(erwartet[nr]));
    }
    EXPECT_EQ(liste(*baw, 0, 1), (std::vector<TStelle>{TStelle::Create(7, 1, 1, 1)}));
    EXPECT_EQ(liste(*baw, 1, 2),
              (std::vector<TStelle>{TStelle::Create(7, 1, 1, 2), TStelle::Create(7, 1, 2, 1)}));
    EXPECT_EQ(liste(*baw, 2, 2),
              (std::vector<TStelle>{TStelle::Create(7, 1, 3, 5), TStelle::Create(7, 2, 2, 7)}));
    EXPECT_EQ(HoleFehler(), 0);
}

TEST_F(WordIndex, FiveBitCountForms)
{
    // One word "A" per block with the counts 127, 128 and 40000.
    for (auto [count, codes] :
         std::vector<std::pair<int, QByteArray>>{{127, bytes({0x7F})},
                                                 {128, bytes({0x80, 0x80})},
                                                 {40000, bytes({0xFF, 0x9C, 0x40})}}) {
        // The count has three forms: one byte up to 127, two bytes with the top bit set from 128,
        // and 0xFF followed by 16 bits for large ones. 40000 is 0x9C40.
        BawTestOptionen opt;
        opt.flags = 0x0004;
        const QByteArray d = schreibeBawTestIndex({{"A", {}, count, BawTestWort::Liste::Keine}},
                                                  opt, nullptr);
        // Group: prefix 0, "A" (5), last.
        EXPECT_EQ(d.mid(2048, 2 + codes.size()), bytes({0xA0, 0x80}) + codes) << count;
        auto baw = oeffne(d);
        QByteArray w;
        int32_t a = 0;
        ASSERT_TRUE(baw->HoleWort(w, 0, a));
        EXPECT_EQ(w, QByteArray("A"));
        EXPECT_EQ(a, count);
    }
}

// Five words in blocks of two: [AA AB] [BA BB] [CA].
class WordIndexBlocks : public WordIndex, public ::testing::WithParamInterface<uint16_t> {
protected:
    // Word number n has the single verse 1:1:n+1, so a passage tells which word it belongs to. Two
    // words a block make three blocks, the last one half full.
    std::unique_ptr<TBaw> fuenf()
    {
        BawTestOptionen opt;
        opt.flags = GetParam();
        opt.worteJeBlock = 2;
        std::vector<BawTestWort> w;
        int i = 1;
        for (const char *s : {"AA", "AB", "BA", "BB", "CA"})
            w.push_back({s, {bkv(1, 1, i++)}, -1, BawTestWort::Liste::Plain});
        auto baw = oeffne(schreibeBawTestIndex(w, opt, nullptr));
        EXPECT_EQ(HoleFehler(), 0);
        EXPECT_EQ(baw->HoleWortBlockAnzahl(), 3);
        return baw;
    }
};

TEST_P(WordIndexBlocks, SucheWortFindsWordsAndInsertionPoints)
{
    auto baw = fuenf();
    struct Fall {
        const char *wort;
        bool gefunden;
        uint32_t nr;
    };
    // For a word that is not there, nr is the number it would get. AC sorts behind all of the
    // first block and so gives 2, the first number of the second; BAA falls between BA and BB and
    // gives 3; ZZ gives 5, the number of words.
    for (const Fall &f :
         {Fall{"AA", true, 0}, Fall{"AB", true, 1}, Fall{"BA", true, 2}, Fall{"BB", true, 3},
          Fall{"CA", true, 4}, Fall{"A", false, 0}, Fall{"0", false, 0}, Fall{"AC", false, 2},
          Fall{"BAA", false, 3}, Fall{"BC", false, 4}, Fall{"ZZ", false, 5}, Fall{"", false, 0}}) {
        int32_t a = -1;
        // Starts at a number that no case expects, so a lookup that left nr alone would be
        // noticed.
        uint32_t nr = 99;
        EXPECT_EQ(baw->SucheWort(f.wort, a, nr), f.gefunden) << f.wort;
        EXPECT_EQ(nr, f.nr) << f.wort;
        if (f.gefunden) {
            EXPECT_EQ(a, 1) << f.wort;
        }
    }
    EXPECT_EQ(HoleFehler(), 0);
}

TEST_P(WordIndexBlocks, TheWalkGoesOnAfterTheWordALookupStoppedAt)
{
    auto baw = fuenf();
    struct Fall {
        const char *wort;
        // After a miss this depends on where the search stopped. AC runs to the end of its block
        // without meeting a greater word, so BA comes next. BAA stops at BB, which counts as read,
        // so CA comes next and not BB.
        const char *danach; // the next word of the walk; "" at the end
    };
    // Twice, so that the second round meets the blocks decoded already.
    for (int runde = 0; runde < 2; ++runde) {
        for (const Fall &f :
             {Fall{"AA", "AB"}, Fall{"AB", "BA"}, Fall{"AC", "BA"}, Fall{"BAA", "CA"},
              Fall{"BB", "CA"}, Fall{"CA", ""}, Fall{"ZZ", ""}}) {
            int32_t a = 0;
            uint32_t nr = 0;
            baw->SucheWort(f.wort, a, nr);
            QByteArray w;
            const bool weiter = baw->HoleNextWort(w, a);
            EXPECT_EQ(weiter, *f.danach != 0) << f.wort;
            EXPECT_EQ(w, QByteArray(weiter ? f.danach : "")) << f.wort;
        }
    }
    EXPECT_EQ(HoleFehler(), 0);
}

TEST_P(WordIndexBlocks, HoleWortAndWalkAcrossBlocks)
{
    auto baw = fuenf();
    QByteArray w;
    int32_t a = 0;
    ASSERT_TRUE(baw->HoleWort(w, 3, a));
    EXPECT_EQ(w, QByteArray("BB"));
    // A number past the last word is answered with false and sets no error, as the check of
    // HoleFehler further down shows.
    EXPECT_FALSE(baw->HoleWort(w, 5, a));
    // Puts the walk at the first word; HoleNextWort goes on from the word read last.
    ASSERT_TRUE(baw->HoleWort(w, 0, a));
    QByteArrayList alle{w};
    while (baw->HoleNextWort(w, a))
        alle.append(w);
    EXPECT_EQ(alle, (QByteArrayList{"AA", "AB", "BA", "BB", "CA"}));
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(liste(*baw, 4, 1), (std::vector<TStelle>{TStelle::Create(7, 1, 1, 5)}));

    // Blocks are numbered from 0 to 2. Unlike a word number past the end, a block number past the
    // end is an error.
    baw->SetzeWortBlk(3);
    EXPECT_EQ(HoleFehler(), feUngueltigerIndex);
}

// 0x0005 has front-coded words, 0x0004 words in 5-bit letters, and 0x000D is the front-coded form
// with long block infos.
INSTANTIATE_TEST_SUITE_P(BothCodings, WordIndexBlocks,
                         ::testing::Values(uint16_t(0x0005), uint16_t(0x0004), uint16_t(0x000D)));

TEST_F(WordIndex, BlockInfoWordsInCodePage850AndLongForm)
{
    // "ÄRGER" (CP1252 0xC4) is stored as 0x8E in a CP850 block info.
    const QByteArray aerger = QByteArray(1, char(0xC4)) + "RGER";
    for (uint16_t flags : {uint16_t(0x0001), uint16_t(0x0009), uint16_t(0x0000)}) {
        BawTestOptionen opt;
        opt.flags = flags;
        const QByteArray d = schreibeBawTestIndex({{aerger, {}, 1, BawTestWort::Liste::Keine}}, opt,
                                                  nullptr);
        ASSERT_FALSE(d.isEmpty());
        // Byte 152 is the length in the first block info and 153 its first letter. That holds for
        // the long form too, since only the size of a block info differs.
        EXPECT_EQ(uint8_t(d[153]), 0x8E) << flags;
        auto baw = oeffne(d);
        ASSERT_EQ(HoleFehler(), 0);
        // The word comes back in CP1252. Without that conversion, a search for a word beginning
        // with an umlaut would compare it with the wrong first letter of the block.
        EXPECT_EQ(baw->HoleWBlkInfoErstesWort(0), aerger);
        int32_t a = 0;
        uint32_t nr = 0;
        EXPECT_TRUE(baw->SucheWort(aerger, a, nr)) << flags;
    }
}

TEST_F(WordIndex, ListOffsetsAndEmptyList)
{
    BawTestOptionen opt;
    auto w = dreiWoerter(BawTestWort::Liste::Plain);
    w[0].liste = BawTestWort::Liste::Keine;
    // ABEND has two verses but a count of 4, so its list has room for two more entries that hold
    // no passage yet.
    w[1].anzahl = 4; // two free triples at the end
    auto baw = oeffne(schreibeBawTestIndex(w, opt, nullptr));
    baw->DateiOeffnen();
    // Filled beforehand, to show that a word without a list leaves the caller's list alone instead
    // of emptying it.
    TOperatorenStellenListe l(TStelle::Create(1, 9, 9, 9));
    baw->HoleListe(0, 1, l, 7);
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(l.Count(), 1); // untouched
    uint32_t off = 0;
    bool komp = true;
    baw->GetListOffset(1, off, false, komp);
    EXPECT_FALSE(komp);
    EXPECT_GT(off, 0u);
    // Generation reads the 24 bits as a plain position; a large index adds 2^24 below 886142.
    baw->KomprimierungNichtAuswerten = true;
    uint32_t off2 = 0;
    baw->GetListOffset(1, off2, true, komp);
    EXPECT_EQ(off2, off + 16777216u);
    baw->KomprimierungNichtAuswerten = false;
    baw->HoleListe(1, 4, l, 7);
    EXPECT_EQ(HoleFehler(), 0);
    // The count decides how much is read: the two free triples are returned as entries as well.
    EXPECT_EQ(l.Count(), 4);
    EXPECT_EQ(l.ItemAddrStelleBereich(1)->Von, TStelle::Create(7, 1, 2, 1));
}

TEST_F(WordIndex, BitBufferCountsAndValues)
{
    // The width is that of the number of values itself, not of the highest distance. A range of 4
    // values thus takes 3 bits, although its distances 0 to 3 would fit in 2, and a single value
    // still takes 1.
    const std::pair<int, int> faelle[] = {{0, 0},  {1, 1},   {2, 2},   {3, 2},  {4, 3},  {7, 3},
                                          {8, 4},  {15, 4},  {16, 5},  {31, 5}, {32, 6}, {63, 6},
                                          {64, 7}, {127, 7}, {128, 8}, {255, 8}};
    for (auto [size, bits] : faelle)
        EXPECT_EQ(TBitBuffer::CalcBitCnt(uint8_t(size)), bits) << size;
    TBitBuffer b;
    b.PutWert(7, 3, 12);  // 4 in 4 bits
    b.PutWert(9, 0, 300); // range above 255: nothing
    b.PutBit(true);
    EXPECT_EQ(b.Anz, 5);
    EXPECT_EQ(b.GetByteAnzahl(), 1);
    // Bits are filled from the lowest up: the distance 4 in the first four bits and the set bit
    // above it as 0x10 give 0x14.
    EXPECT_EQ(b.Dat[0], 0x14);
    EXPECT_EQ(b.GetWert(3, 12), 7);
    // A range of more than 255 values takes no bits in either direction; reading gives the lower
    // bound.
    EXPECT_EQ(b.GetWert(0, 300), 0);
    EXPECT_TRUE(b.GetBit());
    // Reading past the last bit gives false and sets Erschoepft. It does not set the global error.
    EXPECT_FALSE(b.GetBit());
    EXPECT_TRUE(b.Erschoepft);
}

TEST_F(WordIndex, PackedListOfOneChapterUsesTwoSetBitsAndDistance)
{
    TOperatorenStellenListe sl;
    // The three verses lie in one chapter, so after the first one only distances are stored.
    for (int v : {2, 3, 7})
        sl.PutLastEinzel(TStelle::Create(1, 2, 1, uint8_t(v)));
    TBitBuffer b;
    b.PutListe(sl, *werk.FBax);
    ASSERT_EQ(HoleFehler(), 0);
    // Book 2 (2 bits), chapter 1 (2 bits), verse 2 of 31 (5 bits); then
    // per verse the bits 1, 1 and the distance to the previous verse.
    TBitBuffer r;
    r.Laden(b.Dat.data(), b.GetByteAnzahl());
    EXPECT_EQ(r.GetWert(1, 2), 2);
    EXPECT_EQ(r.GetWert(1, 2), 1);
    EXPECT_EQ(r.GetWert(1, 31), 2);
    EXPECT_TRUE(r.GetBit());
    EXPECT_TRUE(r.GetBit());
    EXPECT_EQ(r.GetWert(2, 31), 3); // distance 1 in the bits of 30 values
    EXPECT_TRUE(r.GetBit());
    EXPECT_TRUE(r.GetBit());
    // Each distance counts from the verse before, and the range begins there as well: 7 is 4 above
    // 3, within 29 values.
    EXPECT_EQ(r.GetWert(3, 31), 7);

    TOperatorenStellenListe zurueck;
    // Loading again puts the read position back to the start.
    r.Laden(b.Dat.data(), b.GetByteAnzahl());
    r.GetListe(zurueck, 3, 5, *werk.FBax);
    ASSERT_EQ(zurueck.Count(), 3);
    EXPECT_EQ(zurueck.ItemAddrStelleBereich(2)->Von, TStelle::Create(5, 2, 1, 7));
}

TEST_F(WordIndex, PackedListThatWouldPassTheBufferIsRefused)
{
    // 200,000 entries of 1:1:1 need 2 + 4 bits each beyond the first: more
    // than the buffer holds. The positions must not wrap.
    TOperatorenStellenListe sl;
    // The first entry takes 8 bits and each repeat 6, which comes to 8 + 299,999 * 6 = 1,800,002
    // bits.
    for (int i = 0; i < 300000; ++i)
        sl.PutLastEinzel(TStelle::Create(1, 1, 1, 1));
    TBitBuffer b;
    b.PutListe(sl, *werk.FBax);
    EXPECT_EQ(HoleFehler(), feUngueltigerIndex);
    EXPECT_TRUE(b.Ueberlauf);
    // Writing stops exactly at the last bit of the buffer, so Anz never points behind it.
    EXPECT_EQ(b.Anz, kBitBufferGroesse * 8);
}

TEST_F(WordIndex, DecodingStopsAtAPassageTheIndexLacks)
{
    TBitBuffer b;
    b.PutWert(1, 1, 2);
    b.PutWert(1, 1, 3);
    b.PutWert(4, 1, 10);
    b.PutBit(false);
    // Book 3 can be written at all because two books take 2 bits, which hold distances up to 3.
    // The reader therefore has to check each passage it decodes against the verse index.
    b.PutWert(3, 1, 2); // book 3: not in the index
    TOperatorenStellenListe l;
    TBitBuffer r;
    r.Laden(b.Dat.data(), b.GetByteAnzahl());
    // Five entries are asked for; the one before the bad passage is kept.
    r.GetListe(l, 5, 1, *werk.FBax);
    EXPECT_EQ(l.Count(), 1);
}

TEST_F(WordIndex, Errors)
{
    BawTestOptionen opt;
    const QByteArray gut = schreibeBawTestIndex(dreiWoerter(BawTestWort::Liste::Plain), opt,
                                                nullptr);

    // A missing file cannot be opened: 12 with the file name.
    {
        TBaw baw(pfad(QStringLiteral("fehlt.baw")), false, &werk, false, false);
        // The constructor reports through the global error code, so the object exists even though
        // no index was loaded.
        EXPECT_EQ(HoleFehler(), feUngueltigerIndex);
        EXPECT_TRUE(GlobalFehlerText.get().endsWith(QStringLiteral("fehlt.baw")));
    }
    // Copies the good index and overwrites bytes of its head, which begins at 64. The numbers used
    // below are thus the same as in goldenKopf.
    auto mitHead = [&](int at, std::initializer_list<int> b) {
        QByteArray d = gut;
        int i = 0;
        for (int c : b)
            d[64 + at + i++] = char(c);
        return d;
    };
    struct Fall {
        const char *was;
        QByteArray daten;
        int32_t fehler;
    };
    // Row by row: the infos end at 16, before their start at 152; they end at 0x10000000, past the
    // file; three blocks are announced but there is room for one info; the blocks start at 65536.
    // 25,502 blocks (0x639E) get enough bytes appended for their infos, so that the limit on
    // blocks answers and not the size check. 100 bytes end in the middle of the head.
    const Fall faelle[] = {
        {"negative block-info size", mitHead(72, {0x10, 0, 0, 0}), feDateiDefekt},
        {"block info past the end", mitHead(72, {0, 0, 0, 0x10}), feDateiDefekt},
        {"more blocks than the info holds", mitHead(66, {3, 0}), feDateiDefekt},
        {"blocks past the end", mitHead(76, {0, 0, 1, 0}), feDateiDefekt},
        {"more blocks than provided for", mitHead(66, {0x9E, 0x63}) + QByteArray(30000 * 35, '\0'),
         feUngueltigerIndex},
        {"more words than 16-bit block infos number", mitHead(62, {1, 0}), feUngueltigerIndex},
        {"short head", gut.left(100), feDateiDefekt},
    };
    for (const Fall &f : faelle) {
        LoescheFehler();
        QByteArray d = f.daten;
        // This row needs a second field of the head, the end of the block infos, to agree with its
        // number of blocks: 152 + 25502 * 35 = 892,722.
        if (QByteArray(f.was) == "more blocks than provided for") {
            // BegGap1 large enough for 25,502 entries.
            const int gap = 152 + 25502 * 35;
            for (int i = 0; i < 4; ++i)
                d[64 + 72 + i] = char((gap >> (8 * i)) & 0xFF);
        }
        TBaw baw(schreibe(d, QStringLiteral("kaputt.baw")), false, &werk, false, false);
        EXPECT_EQ(HoleFehler(), f.fehler) << f.was;
    }

    // A list offset past the end of the file is a read error.
    LoescheFehler();
    QByteArray d = gut;
    // The first byte of the first word's offset. The top bit stays clear, so it is still read as a
    // plain list, at 0x7F1009, far behind the end of the file.
    d[4096] = 0x7F;
    auto baw = oeffne(d);
    baw->DateiOeffnen();
    TOperatorenStellenListe l;
    baw->HoleListe(0, 1, l, 1);
    EXPECT_EQ(HoleFehler(), feLesefehler);
    // A list too long to decode.
    LoescheFehler();
    auto gepackt = dreiWoerter(BawTestWort::Liste::Gepackt);
    // The length is checked before decoding; 65531 is already refused.
    gepackt[0].anzahl = 65531;
    auto baw2 = oeffne(schreibeBawTestIndex(gepackt, opt, werk.FBax.get()));
    baw2->DateiOeffnen();
    baw2->HoleListe(0, 65531, l, 1);
    EXPECT_EQ(HoleFehler(), feUngueltigerIndex);
    // A packed list without a verse index.
    LoescheFehler();
    TBaw ohne(schreibe(schreibeBawTestIndex(dreiWoerter(BawTestWort::Liste::Gepackt), opt,
                                            werk.FBax.get()),
                       QStringLiteral("ohne.baw")),
              false, nullptr, false, false);
    // Opened without a work. The file loads all the same, and the missing verse index is noticed
    // only when a packed list is read.
    ohne.DateiOeffnen();
    ohne.HoleListe(1, 2, l, 1);
    EXPECT_EQ(HoleFehler(), feIndexNichtGeoeffnet);
    // A damaged word (prefix longer than the word before) is error 17.
    LoescheFehler();
    d = gut;
    // The first byte of the block, the number of letters taken over. The first word has none
    // before it, so 9 cannot be right.
    d[2048] = 9;
    auto baw3 = oeffne(d);
    QByteArray w;
    int32_t a = 0;
    EXPECT_FALSE(baw3->HoleWort(w, 0, a));
    EXPECT_EQ(HoleFehler(), feDateiDefekt);
    // A lookup that reaches the damaged word says so; one that stops
    // before it does not.
    for (int runde = 0; runde < 2; ++runde) {
        LoescheFehler();
        uint32_t nr = 0;
        EXPECT_FALSE(baw3->SucheWort("ZZZ", a, nr));
        EXPECT_EQ(HoleFehler(), feDateiDefekt);
    }
}

TEST_F(WordIndex, ReadWriteModeWritesBackOnClose)
{
    BawTestOptionen opt;
    const QString datei = schreibe(
        schreibeBawTestIndex(dreiWoerter(BawTestWort::Liste::Plain), opt, nullptr));
    {
        TBaw baw(datei, false, &werk, false, true);
        ASSERT_EQ(HoleFehler(), 0);
        // Opened for writing, the file stays open after loading, unlike in reading mode.
        EXPECT_TRUE(baw.DateiOff);
        // Offset 0 means that the word has no list.
        baw.PutListOffset(2, 0, false);
        EXPECT_EQ(HoleFehler(), 0);
        // 0x800000 is the bit that marks a packed list, so a position must stay below it.
        baw.PutListOffset(2, 0x800000, true);
        EXPECT_EQ(HoleFehler(), feUngueltigerIndex);
        LoescheFehler();
    }
    TBaw baw(datei, false, &werk, false, false);
    baw.DateiOeffnen();
    TOperatorenStellenListe l(TStelle::Create(1, 9, 9, 9));
    baw.HoleListe(2, 2, l, 1);
    // The change was written when the first TBaw was destroyed at the end of its block; this
    // second one reads it from the file.
    EXPECT_EQ(l.Count(), 1); // no list any more: untouched
    EXPECT_EQ(HoleFehler(), 0);
}

TEST_F(WordIndex, ExportsWordAndOffsetLists)
{
    BawTestOptionen opt;
    auto baw = oeffne(schreibeBawTestIndex(dreiWoerter(BawTestWort::Liste::Plain), opt, nullptr));
    baw->ExportWortliste(pfad(QStringLiteral("w.txt")));
    baw->ExportOffsetliste(pfad(QStringLiteral("o.txt")));
    EXPECT_EQ(HoleFehler(), 0);
    QFile w(pfad(QStringLiteral("w.txt"))), o(pfad(QStringLiteral("o.txt")));
    ASSERT_TRUE(w.open(QIODevice::ReadOnly));
    ASSERT_TRUE(o.open(QIODevice::ReadOnly));
    // The count is right-aligned in five columns, as in the pass files of generation. The offset
    // list has the word number in that place, counted from 0.
    EXPECT_EQ(w.readAll(), QByteArray("    1 ABEL\r\n    2 ABEND\r\n    2 GNADE\r\n"));
    EXPECT_EQ(o.readAll(), QByteArray("    0 4105\r\n    1 4108\r\n    2 4114\r\n"));
}

TEST_F(WordIndex, GenerationFillsPlainListsAndCompressesThem)
{
    // The index as generation leaves it before the lists are filled: every
    // list all free triples.
    auto voll = dreiWoerter(BawTestWort::Liste::Plain);
    auto leer = voll;
    for (BawTestWort &w : leer) {
        // Has to come before the passages are cleared: with -1 the writer would count the empty
        // list and leave no room.
        w.anzahl = int32_t(w.stellen.size());
        w.stellen.clear();
    }
    // Added after the loop and behind GNADE, because the words of an index must be in sorted
    // order.
    leer.push_back({"LIEBE", {}, 0, BawTestWort::Liste::Keine}); // a stop word
    voll.push_back(leer.back());
    BawTestOptionen opt;
    const QString datei = schreibe(schreibeBawTestIndex(leer, opt, nullptr));
    {
        TBaw baw(datei, false, &werk, false, true);
        ASSERT_EQ(HoleFehler(), 0);
        for (const BawTestWort &w : voll)
            for (const TStelle &st : w.stellen)
                baw.WortHinzu(st, w.wort);
        // A word without a list is passed over silently, as is right for a stop word.
        baw.WortHinzu(bkv(1, 1, 1), "LIEBE");
        EXPECT_EQ(HoleFehler(), 0);
        // The one triple of ABEL was filled above, so a second verse is an error; the list does
        // not grow.
        baw.WortHinzu(bkv(1, 1, 3), "ABEL");
        EXPECT_EQ(HoleFehler(), feUngueltigerIndex); // no free triple
        LoescheFehler();
        baw.WortHinzu(bkv(1, 1, 3), "HOFFNUNG");
        // A word the index lacks gets another code than a full list, so the two can be told apart.
        EXPECT_EQ(HoleFehler(), feUngueltigeMaske);
        LoescheFehler();
    }
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Filling the lists one verse at a time has to give the same bytes as writing the index
    // complete.
    EXPECT_EQ(f.readAll().toHex().toStdString(),
              schreibeBawTestIndex(voll, opt, nullptr).toHex().toStdString());
    // Closed before the next TBaw opens the same file for writing.
    f.close();

    // Packing in place gives the bytes the writer gives for packed lists.
    {
        TBaw baw(datei, false, &werk, false, true);
        baw.Kompress();
        EXPECT_EQ(HoleFehler(), 0);
    }
    for (BawTestWort &w : voll)
        if (w.liste == BawTestWort::Liste::Plain)
            w.liste = BawTestWort::Liste::Gepackt;
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The whole file is compared, its length included: the lists shrink from 15 bytes to 1 + 3 + 2
    // = 6, and nothing may be left behind them.
    EXPECT_EQ(f.readAll().toHex().toStdString(),
              schreibeBawTestIndex(voll, opt, werk.FBax.get()).toHex().toStdString());
}

TEST_F(WordIndex, SchreibeNextStelleKeepsBitSeven)
{
    BawTestOptionen opt;
    auto w = dreiWoerter(BawTestWort::Liste::Plain);
    // Sets bit 7 in the first byte of the first triple, which is what the next write has to
    // preserve.
    w[0].stellen = {TStelle::Create(0, 0x81, 1, 1)};
    const QString datei = schreibe(schreibeBawTestIndex(w, opt, nullptr));
    TBaw baw(datei, false, &werk, false, true);
    baw.Position = 4105;
    // Book 2 goes in as 0x82, with the old top bit kept. The call returns true where that bit was
    // set and false for the next triple, where it was not, yet both triples are written.
    EXPECT_TRUE(baw.SchreibeNextStelle(bkv(2, 3, 4)));
    EXPECT_EQ(baw.Position, 4108);
    EXPECT_FALSE(baw.SchreibeNextStelle(bkv(5, 6, 7)));
    // One byte before the end there is no room for three.
    baw.Position = baw.groesse() - 1;
    EXPECT_FALSE(baw.SchreibeNextStelle(bkv(5, 6, 7)));
    baw.DateiSchliessen();
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().mid(4105, 6), bytes({0x82, 3, 4, 5, 6, 7}));
}

// Values of 1 to 8 bits after every number of bits already taken, so each
// lies at every place across a byte edge; compared with a bit string packed
// by hand (lowest bit first).
TEST_F(WordIndex, BitBufferValuesAcrossByteEdges)
{
    // Up to 15 bits in front shift the same values through all places within a byte and over its
    // edge.
    for (int vorn = 0; vorn < 16; ++vorn) {
        std::vector<bool> bits;
        std::vector<std::pair<uint8_t, int>> werte;
        TBitBuffer b;
        for (int i = 0; i < vorn; ++i) {
            b.PutBit(i % 3 == 0);
            bits.push_back(i % 3 == 0);
        }
        for (int n = 1; n <= 8; ++n)
            for (unsigned w : {0xFFu, 0x55u, 0xAAu, 0x00u, 1u, 1u << (n - 1)}) {
                // Cuts the pattern down to n bits, so the value read back can be compared with the
                // one put in.
                const uint8_t v = uint8_t(w & ((1u << n) - 1u));
                werte.push_back({v, n});
                b.PutBits(v, n);
                // The reference string is built bit by bit, independent of how the buffer joins
                // its bytes.
                for (int k = 0; k < n; ++k)
                    bits.push_back((v >> k) & 1u);
            }
        ASSERT_EQ(b.Anz, int32_t(bits.size()));
        for (size_t k = 0; k < bits.size(); ++k)
            ASSERT_EQ(bool((b.Dat[k / 8] >> (k % 8)) & 1u), bool(bits[k])) << vorn << " " << k;

        TBitBuffer r;
        r.Laden(b.Dat.data(), b.GetByteAnzahl());
        for (int i = 0; i < vorn; ++i)
            ASSERT_EQ(r.GetBit(), i % 3 == 0);
        int cnt = vorn;
        for (auto [v, n] : werte) {
            ASSERT_EQ(r.GetBits(n), v) << vorn << " " << n;
            cnt += n;
            ASSERT_EQ(r.Cnt, cnt);
        }
        EXPECT_FALSE(r.Erschoepft);
    }

    // Ranges of every size with their lowest, middle and highest value.
    TBitBuffer b;
    std::vector<std::array<int, 3>> werte;
    for (int size = 1; size <= 255; size += 3)
        for (int v : {0, size / 2, size - 1}) {
            // Moves the lower bound about, which must not change the width. Size 4 gives the range
            // 28 to 31, with 28, 30 and 31 written in 3 bits each.
            const int min = size * 7 % 50;
            werte.push_back({min + v, min, min + size - 1});
            b.PutWert(min + v, min, min + size - 1);
        }
    TBitBuffer r;
    r.Laden(b.Dat.data(), b.GetByteAnzahl());
    for (const auto &w : werte)
        ASSERT_EQ(r.GetWert(w[1], w[2]), w[0]) << w[1] << "-" << w[2];
    EXPECT_FALSE(r.Erschoepft);
}

TEST_F(WordIndex, BitBufferReadsAtTheEndOfTheData)
{
    const uint8_t daten[] = {0xA5, 0x3C};
    // The two bytes as one number with the first byte lowest, which is the order in which the
    // buffer gives its bits.
    const unsigned wort = 0x3CA5;
    TBitBuffer r;
    r.Laden(daten, 2);
    EXPECT_EQ(r.GetBits(0), 0);
    EXPECT_EQ(r.Cnt, 0);
    EXPECT_EQ(r.GetBits(5), wort & 0x1F);
    EXPECT_EQ(r.GetBits(12), (wort >> 5) & 0xFF); // at most eight bits
    EXPECT_EQ(r.Cnt, 13);
    EXPECT_FALSE(r.Erschoepft);
    // Three bits left: they are given, the rest of the value is 0.
    EXPECT_EQ(r.GetBits(8), (wort >> 13) & 0x7);
    EXPECT_TRUE(r.Erschoepft);
    EXPECT_EQ(r.Cnt, 16);
    EXPECT_EQ(r.GetBits(3), 0);
    // With no bits left the distance reads as 0, so the result is the lower bound.
    EXPECT_EQ(r.GetWert(5, 20), 5);

    // The last bits of a full buffer: no byte after it is read.
    std::vector<uint8_t> voll(size_t(kBitBufferGroesse), 0);
    voll.back() = 0xC0;
    // Sets only the top bit of the last byte but one; the last byte has its two top bits set. The
    // nine bits read below are thus 1, six zeros, 1 and 1.
    voll[voll.size() - 2] = 0x80;
    TBitBuffer g;
    g.Laden(voll.data(), int32_t(voll.size()));
    ASSERT_EQ(g.Anz, kBitBufferGroesse * 8);
    g.Cnt = g.Anz - 9;
    EXPECT_EQ(g.GetBits(8), 0x81); // bit 7 of the last but one byte, then the last byte's low bits
    EXPECT_EQ(g.GetBits(1), 1);
    EXPECT_FALSE(g.Erschoepft);
    EXPECT_FALSE(g.GetBit());
    EXPECT_TRUE(g.Erschoepft);
    g.Cnt = g.Anz - 2;
    EXPECT_EQ(g.GetBits(2), 3);
    g.Cnt = g.Anz - 2;
    // Four values take 3 bits, but only two are left. The missing one reads as 0, which gives 3
    // all the same.
    EXPECT_EQ(g.GetWert(0, 3), 3);
}

// Packed lists written by the test writer and decoded by the index: every
// verse, single verses at the edges of books and chapters, repeated verses,
// far jumps.
TEST_F(WordIndex, PackedListsReadBackAsWritten)
{
    const TBax &bax = *werk.FBax;
    std::vector<TStelle> alle;
    for (int b = 1; b <= 2; ++b) {
        const TBDaten &d = bax.PB[size_t(b - 1)];
        for (int k = d.KMin; k <= d.KMax; ++k) {
            // VorKapitel counts the chapters of the earlier books, so PK holds the chapters of all
            // books in one row.
            const TKDaten &kd = bax.PK[size_t(k + d.VorKapitel - d.KMin)];
            for (int v = kd.VMin; v <= kd.VMax; ++v)
                alle.push_back(bkv(b, k, v));
        }
    }
    // 10 + 20 + 5 + 31 + 7 verses.
    ASSERT_EQ(alle.size(), 73u);
    std::vector<TStelle> jedeDritte;
    for (size_t i = 0; i < alle.size(); i += 3)
        jedeDritte.push_back(alle[i]);
    const std::vector<std::vector<TStelle>> listen = {
        alle,
        {bkv(1, 1, 1)},
        {bkv(2, 2, 7)},
        {bkv(1, 1, 10), bkv(1, 2, 1), bkv(1, 2, 20), bkv(1, 3, 1), bkv(1, 3, 5), bkv(2, 1, 1),
         bkv(2, 1, 31), bkv(2, 2, 1)},
        {bkv(1, 2, 5), bkv(1, 2, 5), bkv(1, 2, 5), bkv(1, 2, 6), bkv(1, 2, 6)},
        {bkv(1, 1, 1), bkv(2, 2, 7)},
        {bkv(1, 3, 5), bkv(2, 1, 1)},
        jedeDritte,
    };
    std::vector<BawTestWort> woerter;
    // The names run from WA to WH, already in the sorted order the index needs, so list i belongs
    // to word i.
    for (size_t i = 0; i < listen.size(); ++i)
        woerter.push_back(
            {QByteArray("W") + char('A' + i), listen[i], -1, BawTestWort::Liste::Gepackt});
    BawTestOptionen opt;
    opt.flags = 0x0004;
    QString fehler;
    const QByteArray d = schreibeBawTestIndex(woerter, opt, &bax, &fehler);
    ASSERT_FALSE(d.isEmpty()) << fehler.toStdString();
    auto baw = oeffne(d);
    ASSERT_EQ(HoleFehler(), 0);
    for (size_t i = 0; i < listen.size(); ++i) {
        std::vector<TStelle> erwartet;
        for (const TStelle &s : listen[i])
            erwartet.push_back(TStelle::Create(7, s.B, s.K, s.V));
        EXPECT_EQ(liste(*baw, uint32_t(i), int32_t(listen[i].size())), erwartet) << i;
        ASSERT_EQ(HoleFehler(), 0) << i;
    }

    // Decoded straight from the buffer: the same entries and the same sorted
    // state as appending them one by one gives.
    for (const auto &l : listen) {
        TOperatorenStellenListe sl, einzeln;
        for (const TStelle &s : l) {
            sl.PutLastEinzel(s);
            // Built with the U that GetListe is given below, so both lists can be compared whole.
            einzeln.PutLastEinzel(TStelle::Create(3, s.B, s.K, s.V));
        }
        TBitBuffer b;
        b.PutListe(sl, *werk.FBax);
        ASSERT_EQ(HoleFehler(), 0);
        TBitBuffer r;
        r.Laden(b.Dat.data(), b.GetByteAnzahl());
        TOperatorenStellenListe zurueck;
        zurueck.PutLastEinzel(bkv(2, 2, 2)); // emptied first
        r.GetListe(zurueck, int(l.size()), 3, *werk.FBax);
        ASSERT_EQ(zurueck.Count(), einzeln.Count());
        EXPECT_TRUE(zurueck.Equ(einzeln));
        EXPECT_EQ(zurueck.SLSorted(), einzeln.SLSorted());
        EXPECT_FALSE(zurueck.ModeBereich());
        // Asking for more entries than were written stops at the end of the data.
        r.Laden(b.Dat.data(), b.GetByteAnzahl());
        r.GetListe(zurueck, int(l.size()) + 50, 3, *werk.FBax);
        // Only a lower limit: the bits that fill up the last byte may still read as an entry. The
        // entries that were written must stand unchanged in front.
        EXPECT_GE(zurueck.Count(), einzeln.Count());
        for (int i = 0; i < einzeln.Count(); ++i)
            ASSERT_EQ(zurueck.GetAlsEinzel(i), einzeln.GetAlsEinzel(i));
        EXPECT_EQ(HoleFehler(), 0);
    }

    // An error already pending: nothing is appended.
    TOperatorenStellenListe sl;
    sl.PutLastEinzel(bkv(1, 1, 2));
    TBitBuffer b;
    b.PutListe(sl, *werk.FBax);
    TBitBuffer r;
    r.Laden(b.Dat.data(), b.GetByteAnzahl());
    // Set after PutListe, so the buffer holds a good list and the pending error alone keeps
    // GetListe from appending.
    SetzeFehler(feUngueltigerIndex);
    TOperatorenStellenListe leer;
    r.GetListe(leer, 1, 3, *werk.FBax);
    EXPECT_EQ(leer.Count(), 0);
    LoescheFehler();
}

} // namespace
