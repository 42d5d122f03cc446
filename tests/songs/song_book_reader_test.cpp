/*
 * Runs TLiedDatenLeser against a fake song book held in memory. The reader gets its work from
 * GlobalLiedWerkMgr when it is constructed, SetLiedNr then loads the text of one song, and the
 * other calls pick records out of that text by their leading mark and a number counted from 1. The
 * manager pointer, the pending error and LiedDiagnose are program-wide, so they are set before a
 * reader is built and reset after the test.
 */
#include "fake_song_book.h"

#include "songs/model/finished_song.h"
#include "songs/model/song_book_reader.h"

#include "core/vocabulary/last_error.h"

#include <gtest/gtest.h>

namespace {
const std::string R = "\x1D"; // record separator
const std::string S = "\xA7"; // the refrain mark

class SongBookReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoescheFehler();
        LiedDiagnose = 0;
        auto book = std::make_unique<FakeSongBook>();
        // A record is a mark, its text and R. The literals are split after "\x06" and "\x10"
        // because a hex escape swallows every hex digit that follows: "\x06A" would be one
        // character. The last record of song 12 has no R on purpose.
        book->songs = {
            {"1", "\tA" + R + "\t" + S + "xyRef" + R + "\tB" + S + S + R},
            {"12", "\t1. Lob\x01 Gott" + R + "\x0F>lied012" + R + "\x0F>zwei" + R
                       + "\x06"
                         "Anh1"
                       + R
                       + "\x06"
                         "Quelle: x"
                       + R
                       + "\x10"
                         "03=G D A"
                       + R
                       + "\x10"
                         "01 C F"
                       + R + "\tEnde"},
        };
        // Taken before the move, which leaves book empty; fake only watches the object and does
        // not own it.
        fake = book.get();
        mgr.naechstes = std::move(book);
        GlobalLiedWerkMgr = &mgr;
        // The constructor asks the manager for the work, so GlobalLiedWerkMgr must be set by now.
        leser = std::make_unique<TLiedDatenLeser>(QStringLiteral("/daten"), QStringLiteral("LBXY"));
        ASSERT_EQ(HoleFehler(), 0);
    }
    void TearDown() override
    {
        GlobalLiedWerkMgr = nullptr;
        LoescheFehler();
        LiedDiagnose = 0;
    }
    // Declared before leser, so the reader is destroyed first.
    FakeWerkMgr mgr;
    FakeSongBook *fake = nullptr;
    std::unique_ptr<TLiedDatenLeser> leser;
};
} // namespace

TEST_F(SongBookReader, RefrainExample)
{
    leser->SetLiedNr("1");
    ASSERT_EQ(HoleFehler(), 0);
    // Three tab records, but the one starting with the refrain mark is not counted as a verse. It
    // still takes a number: "B" is verse 3 in the calls below.
    EXPECT_EQ(leser->VersAnzahl(), 2u);
    EXPECT_EQ(leser->HoleKehrvers(), S + "<Ref>" + S);
    // The empty pair of marks after B is filled with the refrain, which loses the two characters
    // "xy" behind its mark.
    EXPECT_EQ(leser->HoleStropheMitKehrvers(3), "B" + S + "<Ref>" + S);
    EXPECT_EQ(leser->HoleStrophe(2), S + "xyRef" + R);
    EXPECT_EQ(leser->HoleStropheMitKehrvers(1), "A");
    EXPECT_EQ(fake->DebugString, "CreateWerk /daten#LBXY");
    EXPECT_EQ(mgr.name, "LBXY");
}

TEST_F(SongBookReader, RecordSearches)
{
    leser->SetLiedNr("12|a");
    ASSERT_EQ(HoleFehler(), 0);
    // The part from the bar on is cut off before the work is asked.
    EXPECT_EQ(fake->gefragt.back(), "12");
    EXPECT_EQ(leser->HoleStrophe(1), "1. Lob Gott" + R); // mark 1 removed, separator kept
    EXPECT_EQ(leser->HoleStrophe(2), "Ende" + R);        // the last record without separator
    EXPECT_EQ(leser->HoleStrophe(3), "");
    EXPECT_EQ(leser->VersAnzahl(), 2u);
    EXPECT_EQ(leser->Steuer(1), "lied012");
    EXPECT_EQ(leser->Steuer(2), "zwei");
    EXPECT_EQ(leser->Steuer(3), "");
    EXPECT_EQ(leser->AnhangNr(2), "Quelle: x");
    EXPECT_EQ(leser->AnhangAnzahl(), 2u);
    EXPECT_EQ(leser->AnhangAnfang("Quelle"), "Quelle: x");
    // Found by the number in the record, not by its position: 03 stands before 01. The two digits
    // and the one character after them, "=" or a blank, are dropped.
    EXPECT_EQ(leser->Gitarren(3), "G D A");
    EXPECT_EQ(leser->Gitarren(1), "C F");
    EXPECT_EQ(leser->Gitarren(2), "");
    // The P form returns the whole record, with mark, number and separator.
    EXPECT_EQ(leser->GitarrenP(3), "\x10"
                                   "03=G D A"
                                       + R);
    EXPECT_EQ(leser->HoleStringAnhandAnfang("\t", 2), "\tEnde");
    EXPECT_EQ(leser->HoleStringAnhandAnfang("\x0F>", 2), "\x0F>zwei");
    EXPECT_EQ(leser->HoleStringAnhandAnfangOA("\x0F>", 2), "zwei");
    EXPECT_EQ(leser->HoleLiedNrFuerStelle(), "12");
    EXPECT_EQ(leser->HoleKehrvers(), "");
}

TEST_F(SongBookReader, UnknownNumberKeepsThePreviousSong)
{
    leser->SetLiedNr("12");
    leser->SetLiedNr("99|x");
    // The error names the number without "|x", and the text of song 12 stays loaded.
    EXPECT_EQ(HoleFehler(), feZahlUngueltig);
    EXPECT_EQ(GlobalFehlerText.get(), "99");
    EXPECT_EQ(leser->Steuer(1), "lied012");
}

TEST_F(SongBookReader, NumbersAreNormalisedByTheWork)
{
    leser->SetLiedNr("1 2");
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(fake->gefragt.back(), "12");
    leser->SetLiedNr("\xC4"
                     "B");
    EXPECT_EQ(fake->gefragt.back(), "\xE4"
                                    "b"); // 8-bit lower case
}

TEST_F(SongBookReader, MovesThatFailAreRecordedNotReported)
{
    EXPECT_EQ(leser->FirstNr(), "1");
    EXPECT_EQ(leser->NextNr(), "12");
    // There is no song after 12, so the number stays and only a bit in LiedDiagnose tells of the
    // failed move.
    EXPECT_EQ(leser->NextNr(), "12");
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(LiedDiagnose, 0x1u);
    EXPECT_EQ(leser->PrevNr(), "1");
    leser->SetStueckNr("0000-01");
    EXPECT_EQ(leser->Steuer(1), "lied012");
}

TEST(SongBookReaderCreate, Failures)
{
    LoescheFehler();
    FakeWerkMgr mgr;
    GlobalLiedWerkMgr = &mgr;
    {
        TLiedDatenLeser leer(QStringLiteral("/x"), QStringLiteral("NIX")); // no work comes back
        EXPECT_EQ(HoleFehler(), feKeinSpeicher);
        EXPECT_EQ(leer.VersAnzahl(), 0u);
        EXPECT_EQ(leer.HoleStrophe(1), "");
        leer.SetLiedNr("1");
    }
    // A pending error: nothing is created.
    mgr.naechstes = std::make_unique<FakeSongBook>();
    {
        TLiedDatenLeser l(QStringLiteral("/x"), QStringLiteral("LBXY"));
        EXPECT_FALSE(l.Werk);
        EXPECT_TRUE(mgr.naechstes);
    }
    LoescheFehler();
    mgr.fehlerBeimErzeugen = feIndexNichtGeoeffnet; // error 8 is cleared
    {
        TLiedDatenLeser l(QStringLiteral("/x"), QStringLiteral("LBXY"));
        EXPECT_EQ(HoleFehler(), 0);
        EXPECT_TRUE(l.Liedwerk);
        EXPECT_TRUE(l.VText);
    }
    // mgr is local and would leave a dangling pointer behind.
    GlobalLiedWerkMgr = nullptr;
    LoescheFehler();
}

TEST(SongBookRecords, LongRecordsAndBufferRoom)
{
    LoescheFehler();
    FakeWerkMgr mgr;
    auto book = std::make_unique<FakeSongBook>();
    book->songs = {{"1", "\t" + std::string(300, 'a') + "\x1D\t" + std::string(5000, 'b')}};
    mgr.naechstes = std::move(book);
    GlobalLiedWerkMgr = &mgr;
    TLiedDatenLeser l(QStringLiteral("/x"), QStringLiteral("LBXY"));
    l.SetLiedNr("1");
    // Tab and 300 letters make 301 characters, cut to 255. HoleStrophe is not bound to that limit:
    // it drops the tab, keeps the separator and returns all 301.
    EXPECT_EQ(l.HoleStringAnhandAnfang("\t", 1).size(), 255u);
    EXPECT_EQ(l.HoleStringAnhandAnfangP("\t", 2).size(), LiedPufferGroesse - 1);
    EXPECT_EQ(l.HoleStrophe(1).size(), 301u);
    GlobalLiedWerkMgr = nullptr;
}
