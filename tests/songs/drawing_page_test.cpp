// Verse text, chord symbols, header texts and whole pages drawn through the
// recording surface.
#include "tests/songs/drawing_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace drawing_fixture;
using layout_fixture::HandSong;

namespace {

const std::string kTagU = std::string("\x02u\x03");

// The page of a song: layout, then drawing; `einstellen` changes the
// dimensions before the layout.
struct Page {
    RecordingSurface surface;
    TDimensions dims;
    TLiededitDraw d;
    explicit Page(TLiedImFertigFormatUtil &song, bool fonts = false,
                  const std::function<void(TDimensions &)> &einstellen = {})
    {
        dims.InitDimensions(false);
        dims.HoeheFix = false;
        for (int n = 1; fonts && n <= kLiedSchriften; ++n)
            dims.LiedSchrift[std::size_t(n)].IstEin = true;
        if (einstellen)
            einstellen(dims);
        d.Calc(&surface, &dims, &song);
        surface.calls.clear();
        d.Draw(&surface, &dims, &song);
    }
    std::vector<Call> texts(const std::string &t) const { return textsOf(surface, t); }
    std::vector<Call> of(Call::Kind k) const { return callsOf(surface, k); }
};

} // namespace

TEST(SongDrawingVerses, TagsForDrawing)
{
    struct Case {
        const char *in;
        bool keepA;
        std::string out;
    };
    const Case cases[] = {
        {"<u>Lob</u>", false, kTagU + "Lob\x02/u\x03"},
        {"Herr<a>, Gott</a>", false, "Herr"},
        {"Herr<a>, Gott</a>", true, "Herr\x02k\x03, Gott\x02/k\x03"},
        {"<v>@</v>Gott", false, "Gott"},
        {"a<nl>b", false, "a<nl>b"},
        {"<c>K</c>", false,
         "\x02"
         "c\x03K\x02/c\x03"},
        {"x < y", false, "x < y"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TLiededitUtilText::SilbenTagsUmsetzen(c.in, c.keepA), c.out) << c.in;
}

TEST(SongDrawingVerses, SyllablesHyphensAndVerseNumbers)
{
    HandSong song(4, {"1.", "Lo-", "be--", "den"});
    Page p(song);
    const TTextstream &t = *song.TextStreamIn(2);
    const TSteuerStream &ss = *song.SteuerStream();
    // Every character is 194 wide; a syllable is centred on its column.
    auto columnX = [&](int c) {
        int32_t x = t.GetItem(0)->NewLine.Xnow + 436;
        for (int i = 1; i <= c; ++i)
            x += ss.GetItems(i)->xdistleft + (i < c ? ss.GetItems(i)->xdistright : 0);
        return x;
    };
    const int32_t y = t.GetItem(0)->NewLine.Ynow;
    ASSERT_EQ(p.texts("L").size(), 1u);
    EXPECT_EQ(p.texts("L")[0].points[0], (TGdiPoint{columnX(2) - 194, y}));
    EXPECT_EQ(p.texts("1")[0].points[0], (TGdiPoint{columnX(1) - 194, y}));
    // "be--" keeps one hyphen of its own: "be-" is 582 wide, centred on
    // its column, its hyphen the third character.
    ASSERT_EQ(p.texts("-").size(), 2u);
    const auto hyphens = p.texts("-");
    EXPECT_EQ(hyphens[1].points[0].x, columnX(3) - 291 + 2 * 194);
    // The hyphen after "Lo" stands in the middle of the gap to "be-":
    // from columnX(2) + 194 to columnX(3) - 291, the hyphen 194 wide.
    const int32_t gapStart = columnX(2) + 194, gapEnd = columnX(3) - 291;
    EXPECT_EQ(hyphens[0].points[0].x, gapStart + (gapEnd - gapStart - 194) / 2);
    EXPECT_EQ(p.d.StrophenZifferLetzteGemalt, "1.");
}

TEST(SongDrawingVerses, VerseNumberSuppressedStillCounts)
{
    HandSong song(3, {"1.", "Lob", "Gott"});
    Page p(song);
    TLiededitDraw &d = p.d;
    RecordingSurface &s = p.surface;
    EXPECT_EQ(d.StrophenZiffer, "1.");
    // The drawing clears the flag at its start; set it on the item and draw
    // the line alone.
    d.GDI->DC = &s;
    d.SchriftenAnlegen(&s);
    d.GDI->DrawBegin(d.penwidth);
    song.TextStreamIn(2)->Item(1)->KeineStrophenziffer = true;
    s.calls.clear();
    d.TS = song.TextStreamIn(2);
    d.StrophenZeichnen(p.dims.YSize);
    d.GDI->DrawEnd();
    bool one = false;
    for (const Call &c : s.calls)
        one = one || (c.kind == Call::Text && c.text == "1");
    EXPECT_FALSE(one);
    EXPECT_EQ(d.StrophenZiffer, "1.");
}

TEST(SongDrawingVerses, AlternativeTextOnlyAfterTheMusic)
{
    HandSong song(2, {"Herr<a>Gott</a>", "mein"});
    song.addVerse({"Herr<a>Gott</a>", "mein"}, true);
    Page p(song);
    // Under the staff "Herr" alone; after the music "HerrGott" with the
    // "Gott" in the italic verse font.
    EXPECT_EQ(p.texts("G").size(), 1u);
    EXPECT_EQ(p.texts("H").size(), 2u);
    const auto g = p.texts("G");
    ASSERT_EQ(g.size(), 1u);
    EXPECT_GT(g[0].points[0].y, p.texts("H")[0].points[0].y);
}

TEST(SongDrawingVerses, WordAfterTheMusicMovesToANewLine)
{
    std::vector<std::string> words;
    for (int i = 0; i < 40; ++i)
        words.push_back(i == 20 ? "Wei-" : i == 21 ? "se" : "Wort");
    HandSong song(2, {"a", "b"});
    song.addVerse(words, true);
    Page p(song);
    // 40 words of four 194-wide characters do not fit on one line of the
    // page: more than one line, each starting at the left border.
    std::vector<int32_t> rows;
    for (const Call &c : p.texts("W"))
        if (std::find(rows.begin(), rows.end(), c.points[0].y) == rows.end())
            rows.push_back(c.points[0].y);
    EXPECT_GE(rows.size(), 2u);
    for (const Call &c : p.texts("W"))
        EXPECT_LE(c.points[0].x + 4 * 194, p.d.XMaxLineLength);
}

TEST(SongDrawingVerses, UnderlineAndBracketMarks)
{
    HandSong song(2);
    Piece p(song);
    int32_t x = 1000, y = 3000;
    p.d.SilbeAusgeben(TLiededitUtilText::SilbenTagsUmsetzen("<u>ab</u>", false), x, y);
    auto lines = p.of(Call::Line);
    ASSERT_EQ(lines.size(), 1u);
    // From the start to the end of "ab", a quarter line distance low.
    EXPECT_EQ(lines[0].points[0], (TGdiPoint{1000, 3043}));
    EXPECT_EQ(lines[0].points[1], (TGdiPoint{1388, 3043}));
    EXPECT_EQ(x, 1388);
    p.surface.calls.clear();
    x = 1000;
    p.d.SilbeAusgeben(TLiededitUtilText::SilbenTagsUmsetzen("<e>ab</e>", false), x, y);
    lines = p.of(Call::Line);
    // A bracket on one line: from the middle of "a" to the middle of "b",
    // at y + 466 x 3 / 4 = 3349, 87 deep.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].points[0], (TGdiPoint{1097, 3349}));
    EXPECT_EQ(lines[1].points[1], (TGdiPoint{1291, 3436}));
    EXPECT_EQ(lines[2].points[1], (TGdiPoint{1291, 3349}));
}

TEST(SongDrawingChords, SymbolsAboveTheStaff)
{
    auto song = layout_fixture::hymn(1, 1, true);
    Page p(*song);
    const TAkkordStream &a = *song->AkkordStreamIn(1);
    const TAkkordItem &g = *a.GetItem(1);
    const auto drawn = p.texts("G");
    ASSERT_EQ(drawn.size(), 1u);
    // Centred on the column: x - Laenge / 2, baseline AbstandAkkorde above
    // the chord row's line.
    EXPECT_EQ(drawn[0].points[0].y, a.GetItem(0)->NewLine.Ynow - p.dims.AbstandAkkorde);
    EXPECT_EQ(g.Laenge, std::abs(p.d.GDI->AkTxFont.lfHeight) / 2);
}

TEST(SongDrawingChords, OverlongPartEndsTheDrawing)
{
    HandSong song(2);
    Piece p(song);
    std::array<int32_t, kChordBoxTextLength + 1> w{};
    EXPECT_THROW(p.d.AkkordTeilZeichnen(0, 0, w, false, "ABCDEFGHIJK"), ELeDrawWarning);
    try {
        p.d.AkkordTeilZeichnen(0, 0, w, false, "ABCDEFGHIJK");
    } catch (const ELeDrawWarning &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Akkord-Teil gr\u00f6\u00dfer 10"));
    }
}

TEST(SongDrawingPage, RightAlignedTitleOfTwoLines)
{
    HandSong song(2);
    // A forced break, which the layout marks with a pilcrow.
    song.Titel = "Lobe den Herren\x1D"
                 "den K\xF6nig";
    const Page p(song, false, [](TDimensions &dims) {
        dims.LiedSchrift[4].IstEin = true;
        dims.LiedSchrift[4].Lage = 2;
    });
    std::vector<Call> title;
    for (const Call &c : p.surface.calls)
        if (c.kind == Call::Text && (c.text == "Lobe den Herren" || c.text == "den K\xF6nig"))
            title.push_back(c);
    ASSERT_EQ(title.size(), 2u);
    for (const Call &c : title) {
        EXPECT_EQ(c.points[0].x, p.d.XMaxLineLength);
        EXPECT_EQ(c.align, kTaRight | kTaTop);
    }
    EXPECT_EQ(title[1].points[0].y - title[0].points[0].y, p.dims.yHoehe[4]);
}

TEST(SongDrawingPage, HymnPageFromClefToLastBarline)
{
    auto song = layout_fixture::hymn(4, 4, true);
    Page p(*song, true);
    TNotenStream &n = *song->NotenStreamIn(2);
    const TNotenItem &first = n.At(0);
    const int32_t top = first.NewLine.Ynow, left = first.NewLine.Xnow;
    // Clef "A" one step in, on the second line from below; the 4/4 digits
    // at 87 + 349 + 175 on the second and fourth line from the top.
    const auto clefs = p.texts("A");
    ASSERT_GE(clefs.size(), 1u);
    EXPECT_EQ(clefs[0].points[0], (TGdiPoint{left + 87, top + 525}));
    const auto fours = p.texts("4");
    ASSERT_GE(fours.size(), 2u);
    EXPECT_EQ(fours[0].points[0], (TGdiPoint{left + 611, top + 522}));
    EXPECT_EQ(fours[1].points[0], (TGdiPoint{left + 611, top + 174}));
    // Five staff lines per system, from the left edge.
    int systems = 0;
    for (int c = 0; c < n.Count(); ++c)
        systems += n.At(c).NewLine.Now ? 1 : 0;
    int staffLines = 0;
    for (const Call &c : p.of(Call::Line))
        staffLines += c.points[0].x == left && c.points[0].y == c.points[1].y ? 1 : 0;
    EXPECT_EQ(staffLines, 5 * systems);
    // Four verses: each drew its syllables; the final barline is thin and
    // thick.
    EXPECT_EQ(p.texts("L").size() + p.texts("l").size() > 0, true);
    EXPECT_GE(p.of(Call::Rect).size(), 4u);
    // Everything the drawing made is released again.
    EXPECT_EQ(p.surface.liveObjects(), 0);
    EXPECT_EQ(p.d.GDI->ObjektZaehler, 0);
}

TEST(SongDrawingPage, StartRepeatAtTheHeadOfALine)
{
    HandSong song(8);
    song.st(4).Taktstrich.TsTyp = 5; // at the end of column 4
    const Page p(song, false, [](TDimensions &d) { d = layout_fixture::narrowPage(2600); });
    // The line breaking moved the repeat to the head of the line at column
    // 5: after the clef (x 87 + 349 = 436) a thick rule at 436 - 60, a thin
    // one at 436 + 26 and the dots at 436 + 131.
    ASSERT_TRUE(song.st(5).NewLine.Now);
    EXPECT_EQ(song.st(5).TaktstrichDavor.TsTyp, 5);
    const int32_t top = song.note(5).NewLine.Ynow;
    std::vector<Call> rects, dots;
    for (const Call &c : p.surface.calls) {
        if (c.kind == Call::Rect)
            rects.push_back(c);
        if (c.kind == Call::Polygon)
            dots.push_back(c);
    }
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].points[0], (TGdiPoint{351, top}));
    EXPECT_EQ(rects[0].points[1], (TGdiPoint{402, top + 700}));
    EXPECT_EQ(rects[1].points[0], (TGdiPoint{454, top}));
    EXPECT_EQ(rects[1].points[1], (TGdiPoint{471, top + 700}));
    ASSERT_EQ(dots.size(), 2u);
    EXPECT_EQ(dots[0].points[0], (TGdiPoint{567, top + 3 * 87 + 26}));
}

TEST(SongDrawingPage, VoltaAcrossALineBreak)
{
    HandSong song(8);
    song.st(2).VKlammer.vpStart = true;
    song.st(2).VKlammer.Text = "1.";
    song.st(6).VKlammer.vpStop = true;
    const Page p(song, false, [](TDimensions &d) { d = layout_fixture::narrowPage(2600); });
    // The bracket stands Round(3.2 x 175) = 560 above each line's staff.
    std::vector<int32_t> heights;
    heights.push_back(song.note(0).NewLine.Ynow - 560);
    for (int c = 2; c <= 8; ++c)
        if (song.st(c).NewLine.Now)
            heights.push_back(song.note(c).NewLine.Ynow - 560);
    ASSERT_GE(heights.size(), 2u);
    int level = 0, hooks = 0, starts = 0;
    for (const Call &c : p.of(Call::Line)) {
        const TGdiPoint a = c.points[0], b = c.points[1];
        const bool atBracket = std::find(heights.begin(), heights.end(), a.y) != heights.end();
        if (a.y == b.y && atBracket)
            ++level;
        // The end hook goes down from the bracket, the start line up to it.
        if (a.x == b.x && atBracket && b.y == a.y + 560 - 175)
            ++hooks;
        if (a.x == b.x && std::find(heights.begin(), heights.end(), b.y) != heights.end()
            && a.y == b.y + 560 - 175)
            ++starts;
    }
    // One piece of the bracket per column 2 to 6, across the break; one
    // start line and one end hook.
    EXPECT_EQ(level, 5);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(hooks, 1);
    EXPECT_EQ(p.texts("1.").size(), 1u);
}

// With the verse number repeated on every line, each verse's number stands
// again left of the first syllable of the next line, one staff space more to
// the left at a line start; without it, only at the verse's start.
TEST(SongDrawingVerses, VerseNumberRepeatedOnEveryLine)
{
    for (bool everyLine : {true, false}) {
        const int n = 40;
        std::vector<std::string> first(n, "ab"), second(n, "cd");
        first[0] = "1.";
        second[0] = "2.";
        HandSong song(n, first);
        song.addVerse(second);
        song.StrophenziffernHozizontal();
        song.MitRandIst = true; // a left border of 2000
        const Page p(song, false,
                     [&](TDimensions &dims) { dims.StrophenZifferJedeZeile = everyLine; });
        // The second line starts at the first column after column 1 that
        // starts a line.
        int c2 = 2;
        while (c2 <= n && !song.st(c2).NewLine.Now)
            ++c2;
        ASSERT_LE(c2, n) << "the song must take two lines";
        for (int slot : {2, 3}) {
            const std::string digit = slot == 2 ? "1" : "2";
            const auto numbers = p.texts(digit);
            ASSERT_EQ(numbers.size(), everyLine ? 2u : 1u) << digit;
            if (!everyLine)
                continue;
            const TTextItem &start = *song.TextStreamIn(slot)->Item(c2);
            const int32_t x = start.NewLine.Xnow + 436 + song.st(c2).xdistleft;
            EXPECT_EQ(start.NewLine.Xnow, 2000);
            EXPECT_EQ(numbers[1].points[0],
                      (TGdiPoint{x - song.st(c2).xdleft - 2 * 175, start.NewLine.Ynow}))
                << digit;
        }
    }
}
