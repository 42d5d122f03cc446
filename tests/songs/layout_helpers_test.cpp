/*
 * Calls the layout helpers one at a time on the fixed-width surface, without running a whole
 * layout. Renderer creates the fonts and distances, but state that a full run would supply, such
 * as clef, key, xkeylength or XHalfNote, is set by hand before the call that reads it. Some
 * helpers return their result, while others write it into the calculator or into the item passed
 * in, so several checks read fields after the call.
 */
#include "tests/songs/layout_fixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace layout_fixture;

namespace {

using Helpers = Renderer;

// Entries beyond the given lists stay at 255, which marks them as unused; takt({3}, {4}) therefore
// has one part. Neither list may be longer than its array.
TTakt takt(std::initializer_list<uint16_t> z, std::initializer_list<uint16_t> n,
           uint8_t notation = 3)
{
    TTakt t;
    t.Zaehler.fill(255);
    t.Nenner.fill(255);
    t.NotationTyp.fill(notation);
    std::copy(z.begin(), z.end(), t.Zaehler.begin());
    std::copy(n.begin(), n.end(), t.Nenner.begin());
    return t;
}

// Heads keep the order given, and the helpers that shift heads are fed from the highest to the
// lowest.
TNotenItem chord(std::initializer_list<int32_t> heads, uint8_t value = 2)
{
    TNotenItem it = StandardNotenItem;
    it.NotenLaenge = value;
    for (int32_t h : heads)
        it.Note[std::size_t(it.NotenAnzahl++)].TonHoehe = h;
    return it;
}

// The text of the layout warning that f raises, empty when none.
QString warningOf(const std::function<void()> &f)
{
    // Only the layout warning is turned into text; any other exception passes through and fails
    // the test.
    try {
        f();
    } catch (const ELeCalcWarning &e) {
        return e.Message();
    }
    return {};
}

} // namespace

// 11 pt text, notes at 90 %: text 388 high, staff lines 175, step 87, pen 17.
TEST(SongLayoutHelpers, FontsAndDistances)
{
    Helpers h;
    const TGDI &g = *h.calc.GDI;
    EXPECT_EQ(g.TextFont.lfHeight, 388);
    EXPECT_EQ(g.SmallTextFont.lfHeight, 194);
    EXPECT_EQ(g.NotenFont.lfHeight, -698); // four staff-line distances
    EXPECT_EQ(g.NotenFont.lfFaceName, "capella");
    EXPECT_EQ(g.NotenFont.lfCharSet, kSymbolCharset);
    EXPECT_EQ(g.ArialFont.lfFaceName, "Segoe UI");
    EXPECT_EQ(g.AkTxFont.lfWeight, 700); // font 2 is bold
    EXPECT_EQ(g.ZusatzFont.lfItalic, true);
    EXPECT_EQ(g.TitelFont.lfHeight, 564);
    EXPECT_TRUE(g.TextKursivFont.lfItalic);
    EXPECT_EQ(g.TextKursivFont.lfHeight, 388);
    EXPECT_EQ(h.calc.ylinedist, 175);
    EXPECT_EQ(h.calc.ytonedist, 87);
    EXPECT_EQ(h.calc.penwidth, 17);
    EXPECT_EQ(h.calc.xnotedist, 349);
    // Half of 349 is 174.5 and is expected as 175, while the half head XHalfNote is 174, so the
    // two are not interchangeable.
    EXPECT_EQ(h.calc.xhalfnotedist, 175);
    // 1.2 times the text height: 388 x 1.2 = 465.6, rounded to 466.
    EXPECT_EQ(h.calc.TextDist, 466);
    EXPECT_EQ(h.calc.AkkordDist, 3u * 388);
    EXPECT_EQ(h.calc.FirstTextDist, 8u * 388);
    EXPECT_EQ(h.calc.LastTextDist, 4u * 388);
}

TEST(SongLayoutHelpers, StateOfTheColumns)
{
    Helpers h;
    h.song.st(0).Tonart = 255; // no key
    h.calc.ZustandAnfang(1);
    EXPECT_EQ(h.calc.Tonart, 0);
    EXPECT_TRUE(h.calc.Taktwechsel);
    // Keys are stored with 7 added: 5 - 7 = -2 here, and 9 - 7 = 2 in column 2. The value 255
    // stands apart and gives 0.
    h.song.st(0).Tonart = 5; // two flats
    h.song.st(2).Tonart = 9;
    h.song.st(2).NeueTonart = true;
    h.calc.ZustandAnfang(1);
    EXPECT_EQ(h.calc.Tonart, -2);
    h.calc.ZustandSpalte(1, 2);
    EXPECT_EQ(h.calc.Tonart, 2);
    EXPECT_TRUE(h.calc.Tonartwechsel);
    // Column 4 was left at its default, so the 0 shows that the key is read from that column and
    // not carried over from column 2.
    h.calc.ZustandSpalte(1, 99); // limited to the last column
    EXPECT_EQ(h.calc.Tonart, 0);
    // A numerator of 255 means no time signature, hence no change to draw.
    h.song.st(0).Takt = takt({255}, {255});
    h.calc.ZustandAnfang(1);
    EXPECT_FALSE(h.calc.Taktwechsel);
}

TEST(SongLayoutHelpers, StaffStepsAndLineStart)
{
    Helpers h;
    h.calc.xkeylength = 349;
    struct Case {
        uint8_t clef;
        int32_t position, step;
    };
    // For clef 0 the step is 3 minus the position: -1 gives 4 and 3 gives 0. Clef 2 puts position
    // -1 two steps further down, at 6.
    for (const Case c : {Case{0, -1, 4}, Case{0, 3, 0}, Case{2, -1, 6}, Case{4, 0, 3}}) {
        h.calc.Schluessel.SchlTyp = c.clef;
        EXPECT_EQ(h.calc.Linienschritt(c.position), c.step) << int(c.clef);
    }
    // Clef 4 without a key takes no room at all, not even the staff step before a clef.
    h.calc.Schluessel.SchlTyp = 4;
    h.calc.Tonart = 0;
    EXPECT_EQ(h.calc.Vorspann(2), 0);
    h.calc.Schluessel.SchlTyp = 0;
    EXPECT_EQ(h.calc.Vorspann(2), 87 + 349);
    h.calc.Tonart = -3;
    // Three flats add 875 to the 436 of step and clef, 1311 together; the time signature below
    // adds 350 more.
    EXPECT_EQ(h.calc.Vorspann(2), 87 + 349 + 5 * 175);
    h.calc.Tempo = takt({3}, {4});
    EXPECT_EQ(h.calc.Vorspann(3), 87 + 349 + 5 * 175 + 2 * 175);
}

TEST(SongLayoutHelpers, TimeSignatureGlyphs)
{
    using namespace std::string_literals;
    struct Case {
        TTakt t;
        std::string numerator, denominator;
    };
    // The s suffix keeps the closing zero byte in the expected string, since a plain literal would
    // end before it. With notation 1 the sign stands in the numerator text alone and the
    // denominator holds just the zero.
    const Case cases[] = {
        {takt({3}, {4}), "3\0"s, "4\0"s},      {takt({6, 2}, {8, 8}), "62\0"s, "88\0"s},
        {takt({13}, {1}), "263\0"s, "242\0"s}, {takt({29}, {1}), "69\0"s, "88\0"s},
        {takt({12}, {1}), "\0"s, "\0"s},       {takt({2}, {2}, 1), ";\0"s, "\0"s},
        {takt({4}, {4}, 1), ":\0"s, "\0"s},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TLiededitDrawUtil::TaktZaehlerText(c.t), c.numerator);
        EXPECT_EQ(TLiededitDrawUtil::TaktNennerText(c.t), c.denominator);
    }
}

TEST(SongLayoutHelpers, ChordWidths)
{
    Helpers h;
    TGDI &g = *h.calc.GDI;
    g.CalcBegin(false);
    const int32_t text = std::abs(g.AkTxFont.lfHeight) / 2;
    const int32_t sign = std::abs(g.AkCaFont.lfHeight) / 2;
    const int32_t small = std::abs(g.AkTxSmFont.lfHeight) / 2;
    std::array<int32_t, kChordBoxTextLength + 1> w{};
    // Filled with a wrong value so that entries the call fails to clear show up. Index 0 receives
    // the total and index 1 onwards the width of each byte; the byte A2 has no width itself but
    // switches the font for the next one.
    w.fill(99);
    // "F" and the flat, measured in the chord notation font.
    h.calc.AkkordTeilBreite(w, std::string("F\xA2Q"), false);
    EXPECT_EQ(w[1], text);
    EXPECT_EQ(w[2], 0);
    EXPECT_EQ(w[3], sign);
    EXPECT_EQ(w[4], 0);
    EXPECT_EQ(w[10], 0);
    EXPECT_EQ(w[0], text + sign);

    // On the heap: clang 14 fails on this aggregate as a local with sanitizers.
    auto owned = std::make_unique<TAkkordItem>();
    TAkkordItem &a = *owned;
    a.Inhalt[0][0].vorne = "C";
    a.Inhalt[0][0].oben = "7";
    a.Inhalt[0][1].vorne = "Am";
    // C, A and m count in full size and the raised 7 in the small font. The width is also stored
    // in the item's Laenge.
    EXPECT_EQ(h.calc.AkkordBreite(a), 3 * text + small);
    EXPECT_EQ(a.Laenge, 3 * text + small);
    EXPECT_TRUE(TLiededitDrawUtil::AkkordZeileLeer(a, 2));
    EXPECT_EQ(h.calc.AkkordHoehe(a), Round32(std::abs(g.AkTxFont.lfHeight) * 1.2));
    // Text in any box of the second row is enough to double the height, from 1.2 to 2.4 font
    // heights.
    a.Inhalt[1][2].unten = "b";
    EXPECT_EQ(h.calc.AkkordHoehe(a), Round32(std::abs(g.AkTxFont.lfHeight) * 2.4));

    // These 13 characters exceed the limit of 10. The warning is caught inside warningOf, so
    // CalcEnd still runs and the object count returns to 0.
    EXPECT_EQ(warningOf([&] { h.calc.AkkordTeilBreite(w, "Cmaj7sus4add9", false); }),
              QStringLiteral("Akkord-Teil gr\u00f6\u00dfer 10"));
    g.CalcEnd();
    EXPECT_EQ(g.ObjektZaehler, 0);
}

TEST(SongLayoutHelpers, StemsAndAccidentals)
{
    Helpers h;
    h.calc.Schluessel.SchlTyp = 0;
    h.calc.Tonart = 0;
    EXPECT_EQ(h.calc.Halsrichtung(chord({-1}), 0), 2); // on the middle line: down
    EXPECT_EQ(h.calc.Halsrichtung(chord({-2}), 0), 1); // below it: up
    EXPECT_EQ(h.calc.Halsrichtung(chord({-2}), 2), 2); // the lower voice
    TNotenItem up = chord({5});
    // An explicit stem direction wins over both the voice and the high position, which would each
    // point down.
    up.ExplHals = 1;
    EXPECT_EQ(h.calc.Halsrichtung(up, 2), 1);
    TNotenItem it = chord({0, 2});
    EXPECT_FALSE(TLiededitDrawUtil::HatAlteration(it));
    // One altered head is enough, even if it is not the first.
    it.Note[1].Alteration = -1;
    EXPECT_TRUE(TLiededitDrawUtil::HatAlteration(it));
}

TEST(SongLayoutHelpers, HeadOffsets)
{
    Helpers h;
    // A shifted head moves by two half heads, 2 x 174 = 348.
    h.calc.XHalfNote = 174;
    // C-D-E, heads from the highest: D moves, C stays (D has moved).
    TNotenItem c = chord({2, 1, 0});
    h.calc.SekundenVersetzen(c, 2);
    EXPECT_EQ(c.Note[0].XKopfOffset, 0);
    EXPECT_EQ(c.Note[1].XKopfOffset, 348);
    EXPECT_EQ(c.Note[2].XKopfOffset, 0);
    EXPECT_EQ(c.XHalsOffset, 348); // stem down moves with the head
    // Unison of a half note over a quarter: the lower head moves one head.
    h.song.MusicTyp.d = mtCap;
    // A half and a quarter note cannot share one head, so the unison has to be split; equal
    // values, as in the last case, can.
    TNotenItem upper = chord({0}, 1), lower = chord({0}, 2);
    h.calc.StimmenVersetzen(upper, lower, 2);
    EXPECT_EQ(lower.Note[0].XKopfOffset, 348);
    // A second between the voices.
    TNotenItem u2 = chord({1}), l2 = chord({0});
    h.calc.StimmenVersetzen(u2, l2, 1);
    EXPECT_EQ(l2.Note[0].XKopfOffset, 348);
    // Only the head moves here; the stem offset stays 0, unlike in the stem-down chord above.
    EXPECT_EQ(l2.XHalsOffset, 0);
    // Same value, no dots: a unison stays.
    TNotenItem u3 = chord({0}), l3 = chord({0});
    h.calc.StimmenVersetzen(u3, l3, 2);
    EXPECT_EQ(l3.Note[0].XKopfOffset, 0);
}

TEST(SongLayoutHelpers, SyllableTags)
{
    struct Case {
        const char *in;
        bool keepA;
        const char *out;
    };
    // Most tags go and their text stays, but g loses its text too. With keepA false each a part is
    // dropped whole; with true the first is unwrapped and the second keeps its tags.
    for (const Case c :
         {Case{"<k>Herr</k>", false, "Herr"}, Case{"<v>@</v>Gott", false, "Gott"},
          Case{"a<a>b</a>c<a>d</a>", false, "ac"}, Case{"a<a>b</a>c<a>d</a>", true, "abc<a>d</a>"},
          Case{"<e>x</e><r>y</r><g>z</g><c>w</c><u>v</u>", false, "xyzwv"}})
        EXPECT_EQ(TLiededitUtilText::SilbenTagsEntfernen(c.in, c.keepA), c.out) << c.in;
}

TEST(SongLayoutHelpers, StreamSlots)
{
    // The song starts with notes in slot 1, so the two verses land in slots 2 and 3.
    Helpers h;
    h.song.addVerse({"a", "b"});
    h.song.addVerse({"c"}, true);
    EXPECT_EQ(h.calc.ErsterNotenStream(), 1);
    EXPECT_EQ(h.calc.LetzterNotenStream(), 1);
    EXPECT_EQ(h.calc.ErsterTextStream(), 2);
    EXPECT_TRUE(h.calc.StreamIst(2, LiedStreamArt::String));
    EXPECT_FALSE(h.calc.StreamIst(101, LiedStreamArt::Noten));
}
