/*
 * Builds finished songs by placing streams straight into numbered slots, then checks what the song
 * derives from them. The order matters: slots are filled first, SetzeSpezialstreams then collects
 * the streams by kind and groups the staves into lines, and SetzeKlammerTaktAngabe sets the
 * brackets from that result. Slots count from 1 while the collected lists count from 0, so slot 1
 * is NotenStreams[0].
 */
#include "songs/model/finished_song.h"
#include "songs/model/song_utilities.h"

#include <gtest/gtest.h>

namespace {
// stimme decides the pairing: 1 followed by 2 shares one line, and 0 is a staff with a single
// voice. The item count can serve to tell streams apart.
std::unique_ptr<TNotenStream> notenStream(int stimme, int items = 3)
{
    auto s = std::make_unique<TNotenStream>();
    s->Stimme = stimme;
    for (int i = 0; i < items; ++i)
        s->Add(StandardNotenItem);
    return s;
}

std::unique_ptr<TSteuerStream> steuerStream(int items)
{
    auto s = std::make_unique<TSteuerStream>();
    for (int i = 0; i < items; ++i)
        s->Add(StandardSteuerItem);
    return s;
}
} // namespace

TEST(FinishedSong, NoNoteStreams)
{
    TLiedImFertigFormat lied;
    lied.SetzeSteuerStream(steuerStream(2));
    lied.Streams[1] = TTextstream::CreatePChar("1. a b");
    lied.SetzeSpezialstreams();
    EXPECT_EQ(lied.NotenStreams.Count(), 0);
    EXPECT_EQ(lied.TextStreams.Count(), 1);
    EXPECT_EQ(lied.NotenZeilen.Count, 0);
    lied.SetzeKlammerTaktAngabe();
    EXPECT_FALSE(lied.MehrSysteme);
}

TEST(FinishedSong, NoteLinesPairVoices)
{
    TLiedImFertigFormat lied;
    lied.Streams[1] = notenStream(1);
    lied.Streams[2] = notenStream(2);
    lied.SetzeSpezialstreams();
    // Voices 1 and 2 share one staff, so first and last are 0 and 1, and a single staff needs no
    // ktiLinie.
    ASSERT_EQ(lied.NotenZeilen.Count, 1);
    EXPECT_EQ(lied.NotenZeilen.Items[0].first, 0);
    EXPECT_EQ(lied.NotenZeilen.Items[0].last, 1);
    lied.SetzeKlammerTaktAngabe();
    EXPECT_FALSE(lied.MehrSysteme);
    EXPECT_FALSE(lied.NotenStreams[0]->KlammerTaktAngabe.Start.has(ktiLinie));

    // A lower voice after a one-voice staff is a staff of its own; an upper
    // voice at the end forms a line by itself.
    TLiedImFertigFormat b;
    b.MusicTyp.d = mtCap;
    b.Streams[1] = notenStream(0);
    b.Streams[2] = notenStream(2);
    b.Streams[3] = notenStream(1);
    b.SetzeSpezialstreams();
    // The voices 0, 2, 1 contain no upper voice directly followed by a lower one, so nothing pairs
    // and each stream is a line of its own.
    ASSERT_EQ(b.NotenZeilen.Count, 3);
    EXPECT_EQ(b.NotenZeilen.Items[2].first, 2);
    EXPECT_EQ(b.NotenZeilen.Items[2].last, 2);
    b.SetzeKlammerTaktAngabe();
    EXPECT_TRUE(b.MehrSysteme);
    EXPECT_TRUE(b.NotenStreams[0]->KlammerTaktAngabe.Start.has(ktiLinie));
    // The line opens on the first staff and closes on the last, index 2.
    EXPECT_TRUE(b.NotenStreams[2]->KlammerTaktAngabe.ktaStop.has(ktiLinie));
    EXPECT_TRUE(b.NotenStreams[0]->KlammerTaktAngabe.Start.has(ktiBalken));
    EXPECT_FALSE(b.NotenStreams[1]->KlammerTaktAngabe.Start.has(ktiBalken));
}

TEST(FinishedSong, MusicXmlKeepsPartGroupBrackets)
{
    TLiedImFertigFormat lied;
    lied.MusicTyp.d = mtXml;
    auto a = notenStream(0);
    a->KlammerTaktAngabe.Start.add(ktiBalken);
    lied.Streams[1] = std::move(a);
    auto b = notenStream(0);
    b->KlammerTaktAngabe.Start.add(ktiBalken);
    lied.Streams[2] = std::move(b);
    lied.SetzeSpezialstreams();
    lied.SetzeKlammerTaktAngabe();
    // With mtXml the start set by hand on the second staff survives, whereas the mtCap song above
    // has none on its second staff.
    EXPECT_TRUE(lied.NotenStreams[1]->KlammerTaktAngabe.Start.has(ktiBalken));
    EXPECT_EQ(lied.KlammerBeginn(2, ktiBalken), 2);
    EXPECT_EQ(lied.KlammerBeginn(1, ktiLinie), 1);
    // Results count from 1, which leaves 0 free to mean that no start was found, as for the kind
    // 9.
    EXPECT_EQ(lied.KlammerBeginn(2, 9), 0);
}

TEST(FinishedSong, HiddenStreamsAreRemovedAndCompacted)
{
    TLiedImFertigFormat lied;
    lied.SetzeSteuerStream(steuerStream(3));
    // Slot i gets i items, so a count later tells which slot a stream came from.
    for (int i = 1; i <= 5; ++i)
        lied.Streams[i] = notenStream(0, i);
    lied.Streams[3]->Unsichtbar = true;
    // The two voice values differ on purpose: after the removal this stream sits in slot 3 and its
    // Stimme must be 0, taken from StimmeNachAuswahl.
    static_cast<TNotenStream *>(lied.Streams[4].get())->StimmeNachAuswahl = 0;
    static_cast<TNotenStream *>(lied.Streams[4].get())->Stimme = 1;
    lied.UnsichtbareLoeschen();
    EXPECT_EQ(lied.Streams[3]->Count(), 4);
    EXPECT_EQ(lied.Streams[4]->Count(), 5);
    EXPECT_FALSE(lied.Streams[5]);
    EXPECT_EQ(lied.NotenStreamIn(3)->Stimme, 0);
    EXPECT_NE(lied.SteuerStream(), nullptr);
}

TEST(FinishedSong, StreamIsAndTheFirstEmptySlot)
{
    TLiedImFertigFormat lied;
    lied.Streams[1] = TTextstream::CreateStream();
    lied.Streams[3] = notenStream(0); // behind an empty slot: never read
    EXPECT_TRUE(lied.StreamIs(1, LiedStreamArt::Text));
    EXPECT_TRUE(lied.StreamIs(1, LiedStreamArt::String));
    EXPECT_FALSE(lied.StreamIs(1, LiedStreamArt::Noten));
    // Slot numbers outside the range answer false instead of throwing, unlike GetItems below.
    EXPECT_FALSE(lied.StreamIs(101, LiedStreamArt::Noten));
    EXPECT_FALSE(lied.StreamIs(-1, LiedStreamArt::Noten));
    lied.SetzeSpezialstreams();
    EXPECT_EQ(lied.NotenStreams.Count(), 0);
    EXPECT_THROW(lied.NotenStreams.GetItems(0), std::out_of_range);
    // The destructor frees slot 3 all the same (checked by the leak checker).
}
