#include "songs/assembly/song_merger.h"
#include "songs/model/musicxml_streams.h"
#include "tests/songs/layout_fixture.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace layout_fixture;

namespace {

// A merged song from one of the checked-in scores, with a verse.
struct ScoreSong : TLiedImFertigFormatMischer {
    explicit ScoreSong(const char *file)
    {
        QFile f(QStringLiteral(VESK_TEST_DATA "/songs/") + QLatin1String(file));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file;
        TXmlScore score;
        score.CreateBytes(f.readAll(), {mtXml, mtxFinale, mtxfNone});
        MusicTyp = score.MusicTyp;
        SetzeSteuerStream(TXmlSteuerStream::CreateStream(score));
        const TNotenStream *before = nullptr;
        int slot = 1;
        for (int staff = 1; staff <= score.getStavesCount() && slot < 20; ++staff) {
            auto n = TXmlNotenStream::CreateStream(uint8_t(staff), score, before);
            before = n.get();
            Streams[std::size_t(slot++)] = std::move(n);
        }
        Streams[std::size_t(slot)] = TTextstream::CreatePChar("1. Lo-bet den Herrn, al-le Hei-den");
        SetzeSpezialstreams();
        Mischer();
        UnsichtbareLoeschen();
        SetzeSpezialstreams();
        SetzeKlammerTaktAngabe();
        LeerItemsEntfernen();
    }
};

} // namespace

// Each score lays out on a narrow picture: every line but the last fills
// it, each line ends where a line may end (or bit 256 says it could not),
// and every graphics object is released.
TEST(SongLayoutScores, CheckedInScoresLayOut)
{
    for (const char *file : {"clefs_keys.xml", "metronome_words.xml", "repeats_voltas.xml",
                             "tuplets.xml", "two_voices.xml", "voices_gap.xml"}) {
        ScoreSong song(file);
        ASSERT_NE(song.SteuerStream(), nullptr) << file;
        TDimensions dims = narrowPage(5000);
        dims.Umbruch.LetzteZeile = TLetzteZeile::nein;
        LiedDiagnose = 0;
        Layout l;
        ASSERT_NO_THROW(l.run(song, dims)) << file;
        EXPECT_EQ(l.calc.GDI->ObjektZaehler, 0) << file;
        const int n = song.SteuerStream()->Count();
        std::vector<int> starts;
        for (int c = 0; c < n; ++c)
            if (song.SteuerStream()->GetItems(c)->NewLine.Now)
                starts.push_back(c);
        ASSERT_FALSE(starts.empty()) << file;
        EXPECT_EQ(starts.front(), 0) << file;
        for (std::size_t k = 0; k + 1 < starts.size(); ++k)
            EXPECT_EQ(song.SteuerStream()->GetItems(starts[k])->NewLine.Xend, 5000) << file;
        for (std::size_t k = 1; k < starts.size(); ++k)
            EXPECT_TRUE(l.calc.UmbruchErlaubt(starts[k] - 1)
                        || (LiedDiagnose & LiedDiagnoseKeinUmbruch) != 0)
                << file << " " << starts[k];
        // The staves of later lines stand lower than those of earlier ones.
        TNotenStream *first = song.NotenStreamIn(l.calc.ErsterNotenStream());
        ASSERT_NE(first, nullptr) << file;
        int32_t y = -1;
        for (int s : starts) {
            const TNewLine &nl = first->GetItems(s)->NewLine;
            EXPECT_TRUE(nl.Now) << file << " " << s;
            EXPECT_GT(nl.Ynow, y) << file << " " << s;
            y = nl.Ynow;
        }
        EXPECT_GT(dims.YSize, y) << file;
    }
}
