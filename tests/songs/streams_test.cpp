/*
 * Checks the helpers and containers that carry a song: rounding, note durations, the splitting of
 * verse text into syllables, and the control, note, text and chord streams. Durations are whole
 * numbers with 5765760 for a whole note. CreatePChar yields the syllables, and NoteNimmtSilbe
 * tells for a note stream which notes take one. The streams own their items, and how they answer a
 * wrong index differs from stream to stream, which callers have to know.
 */
#include "songs/model/rounding.h"
#include "songs/model/song_streams.h"

#include <gtest/gtest.h>

// Only exact halves go to the even neighbour: 2.5 gives 2, while 2.5001 gives 3.
TEST(RoundHalfEven, HalvesGoToEven)
{
    EXPECT_EQ(roundHalfEven(0.5), 0);
    EXPECT_EQ(roundHalfEven(1.5), 2);
    EXPECT_EQ(roundHalfEven(2.5), 2);
    EXPECT_EQ(roundHalfEven(-0.5), 0);
    EXPECT_EQ(roundHalfEven(-1.5), -2);
    EXPECT_EQ(roundHalfEven(-2.5), -2);
    EXPECT_EQ(roundHalfEven(2.4999), 2);
    EXPECT_EQ(roundHalfEven(2.5001), 3);
    EXPECT_EQ(roundHalfEven(-2.6), -3);
}

TEST(NotenDauer, Table)
{
    struct Row {
        // laenge halves the whole note that many times: 2 is a quarter, 5765760 / 4 = 1441440, and
        // one dot makes it 2162160. A divisor of 0 means no tuplet.
        uint8_t laenge, punkte, divisor;
        // Bar length in the same units, 3 * 1441440 = 4324320 for 3/4. It counts only for an
        // undotted whole rest.
        int32_t takt;
        bool pause;
        // Multiplied in before the divisor: an eighth is 720720, times 2 / 3 gives 480480. With a
        // divisor set, factor 0 makes the result 0.
        uint8_t faktor;
        int32_t erwartet;
    } rows[] = {
        {2, 1, 0, 0, false, 0, 2162160},             // dotted quarter
        {1, 2, 0, 0, false, 0, 5045040},             // double-dotted half
        {3, 0, 3, 0, false, 2, 480480},              // eighth in a triplet
        {0, 0, 0, 4324320, true, 0, 4324320},        // whole rest fills a 3/4 bar
        {0, 0, 0, TaktOhneLaenge, true, 0, 5765760}, // whole rest, bar without length
        {0, 0, 0, 4324320, false, 0, 5765760},       // a whole note is no bar filler
        {0, 1, 0, 4324320, true, 0, 8648640},        // a dotted whole rest is no filler
        {8, 0, 0, 0, false, 0, 22522},
        {3, 0, 2, 0, false, 0, 0}, // factor 0 gives nothing
    };
    for (const Row &r : rows)
        EXPECT_EQ(NotenDauer(r.laenge, r.punkte, r.divisor, r.takt, r.pause, r.faktor), r.erwartet)
            << int(r.laenge) << "/" << int(r.punkte);
}

namespace {
std::vector<std::string> silben(const TTextstream &s)
{
    std::vector<std::string> out;
    for (int i = 0; i < s.Count(); ++i)
        out.push_back(s.GetString(i));
    return out;
}
} // namespace

// Any text that is not empty gets an empty item 0, so the label or first word is item 1. A "$" at
// the start is stored as "%", an underscore becomes a blank inside the token, and two blanks in a
// row leave an empty token between them. One blank at the end adds nothing.
TEST(CreatePChar, SplitsAtSingleBlanks)
{
    using V = std::vector<std::string>;
    // The brackets around V{...} are needed: the macro would otherwise split its arguments at the
    // commas.
    EXPECT_EQ(silben(*TTextstream::CreatePChar("1. A B C")), (V{"", "1.", "A", "B", "C"}));
    EXPECT_EQ(silben(*TTextstream::CreatePChar("$ x")), (V{"", "%", "x"}));
    EXPECT_EQ(silben(*TTextstream::CreatePChar("1. a_b c")), (V{"", "1.", "a b", "c"}));
    EXPECT_EQ(silben(*TTextstream::CreatePChar("1. Gott  Herr")),
              (V{"", "1.", "Gott", "", "Herr"}));
    EXPECT_EQ(silben(*TTextstream::CreatePChar("1. A ")), (V{"", "1.", "A"}));
    EXPECT_EQ(TTextstream::CreatePChar("")->Count(), 0);
    // The text ends at its zero byte; a "$" later is no label.
    EXPECT_EQ(silben(*TTextstream::CreatePChar(std::string("2. x $\0rest", 11))),
              (V{"", "2.", "x", "$"}));
    // A one-token verse keeps its last character.
    EXPECT_EQ(silben(*TTextstream::CreatePChar("Amen")), (V{"", "Amen"}));
}

TEST(CreatePChar, TokensAreShortStrings)
{
    auto s = TTextstream::CreatePChar("1. " + std::string(300, 'x'));
    ASSERT_EQ(s->Count(), 3);
    // The 45 characters beyond 255 are dropped; they do not start another token.
    EXPECT_EQ(s->GetString(2).size(), 255u);
}

TEST(Streams, OutOfRangeReadsGiveDefaultsOrTheLastItem)
{
    TSteuerStream st;
    // Compares addresses: callers get the shared default item itself, not a copy.
    EXPECT_EQ(st.GetItems(-1), &StandardSteuerItem);
    EXPECT_EQ(st.GetItems(5)->Tonart, 255);
    EXPECT_EQ(st.GetItems(0)->Takt.NotationTyp[4], 3);

    TNotenStream ns;
    EXPECT_EQ(ns.StimmeNachAuswahl, -1);
    // An empty note stream has no last item to fall back on, so it throws.
    EXPECT_THROW(ns.GetItems(0), std::out_of_range);
    TNotenItem a = StandardNotenItem;
    a.NotenAnzahl = 1;
    ns.Add(a);
    // Has NotenAnzahl 0. NextItem and PrevItem pass over it, so item 0 leads to item 2 and back.
    TNotenItem b = StandardNotenItem;
    ns.Add(b);
    TNotenItem c = StandardNotenItem;
    c.NotenAnzahl = 2;
    ns.Add(c);
    EXPECT_EQ(ns.GetItems(9), ns.Last());
    EXPECT_EQ(ns.NextItem(2), ns.Last());
    EXPECT_EQ(ns.NextItem(0)->NotenAnzahl, 2);
    EXPECT_EQ(ns.PrevItem(0), ns.Last()); // not the first
    EXPECT_EQ(ns.PrevItem(2)->NotenAnzahl, 1);

    TStringStream ss;
    EXPECT_EQ(ss.GetString(0), "");
    EXPECT_EQ(ss.GetItem(3), &StandardTextItem);
    // Reading past the end gives a default, but writing and deleting there throw.
    EXPECT_THROW(ss.SetString(0, "x"), std::out_of_range);
    TAkkordStream as;
    EXPECT_EQ(as.GetItem(0), &StandardAkkordItem);
    EXPECT_THROW(as.Delete(0), std::out_of_range);
}

TEST(Streams, DefaultItems)
{
    // Not 0, since NotenDauer takes length 0 as a whole note.
    EXPECT_EQ(StandardNotenItem.NotenLaenge, 255);
    EXPECT_EQ(StandardNotenItem.Schluessel.SchlTyp, 255);
    EXPECT_TRUE(StandardNotenItem.NIole.Klammer);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(StandardSteuerItem.Takt.Nenner[i], 255);
        EXPECT_EQ(StandardSteuerItem.Takt.Zaehler[i], 255);
        EXPECT_EQ(StandardSteuerItem.Takt.ZeigeTakt[i], 1);
    }
}

TEST(Streams, SetItemsHandsBackTheOldItem)
{
    TNotenStream ns;
    ns.Add(StandardNotenItem);
    auto neu = std::make_unique<TNotenItem>(StandardNotenItem);
    neu->NotenAnzahl = 3;
    // The stream takes over the new item and hands ownership of the old one to the caller.
    auto alt = ns.SetItems(0, std::move(neu));
    EXPECT_EQ(alt->NotenAnzahl, 0);
    EXPECT_EQ(ns.GetItems(0)->NotenAnzahl, 3);
}

TEST(Streams, NoteItemCopiesOwnTheirTexts)
{
    TNotenItem a;
    auto t = std::make_unique<TGrafText>();
    t->TextInhalt = "p";
    a.AddText(std::move(t));
    auto t2 = std::make_unique<TGrafText>();
    t2->TextInhalt = "f";
    a.AddText(std::move(t2));
    TNotenItem b = a;
    // Changed after the copy: b must keep "p" and the "f" chained behind it, in the order they
    // were added.
    a.TextElement->TextInhalt = "x";
    ASSERT_EQ(b.TextCount(), 2);
    EXPECT_EQ(b.TextElement->TextInhalt, "p");
    EXPECT_EQ(b.TextElement->PNext->TextInhalt, "f");
    TNotenStream ns;
    ns.Add(b);
    // Frees the stream's own texts. If the copies shared one chain, b would release it a second
    // time at the end of the test.
    ns.Delete(0);
    EXPECT_EQ(ns.Count(), 0);
}

namespace {
TNotenItem note(int anzahl, TSMSType bogen = tpNone, uint8_t halte = 0, TSMSType balken = tpNone)
{
    TNotenItem n = StandardNotenItem;
    n.NotenAnzahl = anzahl;
    n.BBow.Kind = bogen;
    n.HBow.Kind = halte;
    n.Bars.Kind = balken;
    return n;
}

// One z, set to 0 just once, is handed to the calls in item order from the first note to the last.
std::vector<bool> silbenFolge(TNotenStream &s, bool mehr)
{
    uint8_t z = 0;
    std::vector<bool> out;
    for (int i = 0; i < s.Count(); ++i)
        out.push_back(NoteNimmtSilbe(s, z, i, mehr));
    return out;
}
} // namespace

TEST(NoteNimmtSilbe, SlursTiesAndBeams)
{
    using B = std::vector<bool>;
    TNotenStream slur;
    slur.Add(note(1, tpStart));
    // Carries no slur mark itself, yet gets no syllable because it lies between start and stop.
    slur.Add(note(1));
    slur.Add(note(1, tpStop));
    slur.Add(note(1));
    EXPECT_EQ(silbenFolge(slur, false), (B{true, false, false, true}));

    TNotenStream beam;
    beam.Add(note(1, tpNone, 0, tpStart));
    beam.Add(note(1, tpNone, 0, tpMiddle));
    beam.Add(note(1, tpNone, 0, tpStop));
    EXPECT_EQ(silbenFolge(beam, false), (B{true, false, false}));
    // With mehr set, a beam no longer holds the syllable, and each of its notes takes one.
    EXPECT_EQ(silbenFolge(beam, true), (B{true, true, true}));

    TNotenStream tie;
    tie.Add(note(1, tpNone, 1));
    tie.Add(note(1, tpNone, 4));
    // An item without note heads takes no syllable, and neither does the one with ZusammenRuecken
    // after it.
    tie.Add(note(0));
    auto close = note(1);
    close.ZusammenRuecken = true;
    tie.Add(close);
    EXPECT_EQ(silbenFolge(tie, false), (B{true, false, false, false}));

    uint8_t z = 0;
    // An index past the end counts as taking a syllable.
    EXPECT_TRUE(NoteNimmtSilbe(tie, z, 99, false));
}

TEST(TaktGleich, ComparesAllFiveSlots)
{
    TTakt a = StandardSteuerItem.Takt, b = a;
    EXPECT_TRUE(TaktGleich(a, b));
    // Changes just the fifth slot, which a loop ending too early would miss.
    b.ZeigeTakt[4] = 0;
    EXPECT_FALSE(TaktGleich(a, b));
}

TEST(NotenSortieren, HighestFirstAndStable)
{
    std::array<TNote, MaxNotenKoepfe> n{};
    int hoehen[] = {1, 5, 3, 5, -2};
    for (int i = 0; i < 5; ++i) {
        n[std::size_t(i)].TonHoehe = hoehen[i];
        // Pitch 5 occurs at places 1 and 3; the offsets must come out in that order.
        n[std::size_t(i)].XKopfOffset = i; // marks the original order
    }
    // The upper index is included, so 0 to 4 covers all five heads.
    NotenSortieren(0, 4, n);
    int erwartet[] = {5, 5, 3, 1, -2};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(n[std::size_t(i)].TonHoehe, erwartet[i]);
    EXPECT_EQ(n[0].XKopfOffset, 1);
    EXPECT_EQ(n[1].XKopfOffset, 3);
    NotenSortieren(0, 40, n); // a range past the room is cut to it
}

TEST(Streams, LayoutExceptionsShareTheProgramBase)
{
    try {
        throw ELeCalcWarning("Kein Umbruch im Lied!");
    } catch (const ELiededitException &e) {
        EXPECT_STREQ(e.what(), "Kein Umbruch im Lied!");
    }
    // The inner brackets keep the comma between the template arguments from splitting the macro
    // call.
    EXPECT_TRUE((std::is_base_of_v<ETavroException, ELeDrawWarning>));
}
