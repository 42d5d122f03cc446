/*
 * Checks how chord text is turned into items, transposed and spelled, and how key names are
 * transposed. Most tests send a line through TransponiereAkkordStream and compare the resulting
 * items, either directly or as the flat string that zeile builds; eins does this for a single
 * token. The flags bs and kreuze go in as spelling preferences and come back changed, so table
 * rows start from fresh values. Symbols that influence their successors are tested within one
 * stream.
 */
#include "songs/assembly/chord_symbols.h"
#include "songs/model/finished_song.h"

#include <gtest/gtest.h>

namespace {
// The hex escape ends at Q because that is no hex digit; a letter from A to F here would be
// swallowed into it.
const std::string Q = "\xA2Q"; // flat sign of the chord font
const std::string S = "\xA2S"; // sharp sign

// The texts of one item as "row1: p1.vorne|p1.oben|p1.unten / p2.vorne / p3.vorne".
std::string zeile(const TAkkordItem &it, int r = 0)
{
    // In the second part vorne and oben are joined without a separator and unten is left out, so
    // the string can't tell a raised extension there from a plain one.
    const auto &z = it.Inhalt[std::size_t(r)];
    return z[0].vorne + "|" + z[0].oben + "|" + z[0].unten + " / " + z[1].vorne + z[1].oben + " / "
           + z[2].vorne;
}

// Transposes one token and returns a copy of its item. The added blank ends the token, without
// which it would not be used. Items 0 and 1 come before the first chord, hence the count of 3 and
// index 2. bs and kreuze are parameters by value, so what the call decides about them is lost to
// the caller.
TAkkordItem eins(const std::string &token, TAkkordModeFlags m = {}, int32_t halb = 0,
                 bool kreuze = false, bool bs = false, TAkkModeOutB out = BbH,
                 TAkkModeFuerB fuer = SingleBIsBb)
{
    TAkkordStream s;
    TransponiereAkkordStream("", token + " ", halb, s, bs, kreuze, m, out, fuer);
    EXPECT_EQ(s.Count(), 3) << token;
    return *s.GetItem(2);
}
} // namespace

TEST(ChordLine, TheExampleLine)
{
    TAkkordStream s;
    bool bs = false, kreuze = false;
    TransponiereAkkordStream("Capo: III", "4/4,1*d,g a7 d ", 0, s, bs, kreuze, {}, BbH,
                             SingleBIsBb);
    // Two leading items, one beat for "d" before the first full bar, then three bars of four: 2 +
    // 1 + 12 = 15. A blank fills up the bar with empty items, the comma after "d" does not.
    ASSERT_EQ(s.Count(), 15);
    EXPECT_EQ(s.Nenner, 4);
    EXPECT_EQ(s.GetItem(0)->Inhalt[0][0].vorne, "Capo: III");
    // Root and extension sit in separate parts, so both are joined to read "A7".
    std::vector<std::string> vorne;
    for (int i = 0; i < s.Count(); ++i)
        vorne.push_back(s.GetItem(i)->Inhalt[0][0].vorne + s.GetItem(i)->Inhalt[0][1].vorne);
    EXPECT_EQ(vorne, (std::vector<std::string>{"Capo: III", "", "D", "G", "", "", "", "A7", "", "",
                                               "", "D", "", "", ""}));
    EXPECT_TRUE(kreuze);
    EXPECT_FALSE(bs);
}

TEST(ChordLine, HeaderAndBars)
{
    struct Row {
        const char *text;
        int count;
        uint16_t nenner;
    } rows[] = {
        {"d g a ", 5, 0},          // no header: no bars, every token one item
        {"3/4*d g ", 8, 4},        // each blank fills the bar
        {"3/4*d,,g ", 5, 4},       // two commas: an empty beat
        {"3/4*d, g ", 8, 4},       // "d," then an empty token filling the bar
        {"2/2,1*d g", 3, 2},       // characters after the last separator are not used
        {"1000000000/4*d ", 3, 4}, // an absurd bar length counts as none
        {"", 2, 0},
    };
    // The counts include the two leading items: "3/4*d g " gives 2 + 3 + 3 = 8, while "3/4*d,,g "
    // gives 2 + 3 = 5. The oversized bar keeps its Nenner of 4 although nothing is filled up.
    for (const Row &r : rows) {
        TAkkordStream s;
        bool bs = false, kreuze = false;
        TransponiereAkkordStream("", r.text, 0, s, bs, kreuze, {}, BbH, SingleBIsBb);
        EXPECT_EQ(s.Count(), r.count) << r.text;
        EXPECT_EQ(s.Nenner, r.nenner) << r.text;
    }
}

// Each row shows where the pieces of a token land. With ZusatzHoch the 7 of "c7/e" moves up into
// the first part while "/E" stays in the second. "~" starts the lower extension, and without
// raising the two are joined by a comma. "_" sends the rest to the third part, and a token without
// a note, like "x7", goes wholly into the second. The "m" of "cmaj^7" is read as part of the root,
// which leaves "aj7".
TEST(ChordSymbols, Formatting)
{
    TAkkordModeFlags hoch;
    hoch.ZusatzHoch = true;
    TAkkordModeFlags lang;
    lang.AlterationLang = true;
    TAkkordModeFlags langKlein = lang;
    langKlein.MollKlein = true;
    TAkkordModeFlags altHoch;
    altHoch.AlterationHoch = true;
    TAkkordModeFlags bassKlein;
    bassKlein.BasstonKlein = true;
    struct Row {
        const char *token;
        TAkkordModeFlags m;
        std::string erwartet;
    } rows[] = {
        {"c7/e", {}, "C|| / 7/E / "},
        {"c7/e", hoch, "C|7| / /E / "},
        {"fism", lang, "Fism|| /  / "},
        {"fism", langKlein, "fis|| /  / "},
        {"es", lang, "Es|| /  / "},
        {"as", lang, "As|| /  / "},
        {"des", lang, "Des|| /  / "},
        {"es", {}, "E" + Q + "|| /  / "},
        {"es", altHoch, "E|" + Q + "| /  / "},
        {"(c)", {}, "(C|| /  / )"},
        {"g/fis", bassKlein, "G|| / /f" + S + " / "},
        {"d~4-3", hoch, "D||4-3 /  / "},
        {"d4~3", hoch, "D|4|3 /  / "},
        {"d4~3", {}, "D|| / 4,3 / "},
        {"d~sus", {}, "D|| / sus / "},
        {"a\xB3", {}, "A|| / \xA2\xEE / "},
        {"a7_x", {}, "A|| / 7 / x"},
        {"cmaj^7", {}, "Cm|| / aj7 / "},
        {"c-", {}, "C|| /  / -"},
        {"x7", {}, "|| / x7 / "},
        {"hm", {}, "Hm|| /  / "},
    };
    for (const Row &r : rows)
        EXPECT_EQ(zeile(eins(r.token, r.m)), r.erwartet) << r.token;
    // The lower row keeps its notes as written.
    TAkkordItem zwei = eins("d\\fis", {}, 2);
    // The two half tones turn the upper d into E, whereas the lower fis would have become G sharp
    // had it been moved too.
    EXPECT_EQ(zeile(zwei, 0), "E|| /  / ");
    EXPECT_EQ(zeile(zwei, 1), "F" + S + "|| /  / ");
    // Ten characters at most in every part.
    EXPECT_EQ(eins("c" + std::string(20, '9')).Inhalt[0][1].vorne.size(), 10u);
}

TEST(ChordSymbols, RaisedContinuationAndParentheses)
{
    TAkkordModeFlags hoch;
    hoch.ZusatzHoch = true;
    TAkkordStream s;
    bool bs = false, kreuze = false;
    // The two "c-4" are identical on purpose: directly after "7~9" the "-4" goes to the lower
    // place, one symbol later it goes to the upper. This needs one stream, since eins would start
    // afresh each time.
    TransponiereAkkordStream("", "c7~9 c-4 c-4 ", 0, s, bs, kreuze, hoch, BbH, SingleBIsBb);
    ASSERT_EQ(s.Count(), 5);
    EXPECT_EQ(zeile(*s.GetItem(2)), "C|7|9 /  / ");
    EXPECT_EQ(zeile(*s.GetItem(3)), "C||-4 /  / ");
    EXPECT_EQ(zeile(*s.GetItem(4)), "C|-4| /  / ");

    // A parenthesis opened in one symbol lets ")" belong to a later extension.
    TAkkordStream p;
    // The bracket opened at "(9" is closed by the "9)" of the second symbol, so the last ")" finds
    // none open and goes to the third part.
    TransponiereAkkordStream("", "c7(9 d9) e) ", 0, p, bs, kreuze, {}, BbH, SingleBIsBb);
    ASSERT_EQ(p.Count(), 5);
    EXPECT_EQ(zeile(*p.GetItem(2)), "C|| / 7(9 / ");
    EXPECT_EQ(zeile(*p.GetItem(3)), "D|| / 9) / ");
    EXPECT_EQ(zeile(*p.GetItem(4)), "E|| /  / )");
}

// A single "b" counts as tone 10 or 11 depending on fuer, so two half tones up give C or C sharp.
// "c" moved by -13 wraps round to 11, written H.
TEST(ChordSymbols, TranspositionAndSpelling)
{
    struct Row {
        const char *token;
        int32_t halb;
        bool kreuze, bs;
        TAkkModeOutB out;
        TAkkModeFuerB fuer;
        std::string erwartet;
    } rows[] = {
        {"b", 2, false, true, BbH, SingleBIsBb, "C"},
        {"b", 2, true, false, BbH, SingleBIsH, "C" + S},
        {"h", 0, true, false, BbB, SingleBIsBb, "B"},
        {"b", 0, false, true, BbH, SingleBIsBb, "B" + Q},
        {"b", 0, false, true, BH, SingleBIsBb, "B"},
        {"b", 0, true, false, BbH, SingleBIsBb, "A" + S},
        {"h", 0, false, true, BbB, SingleBIsBb, "B"},
        {"c", -13, false, false, BbH, SingleBIsBb, "H"},
        {"c", 1, false, true, BbH, SingleBIsBb, "D" + Q},
        {"c", 1, true, true, BbH, SingleBIsBb, "C" + S}, // both set: sharps win
    };
    for (const Row &r : rows) {
        TAkkordItem it = eins(r.token, {}, r.halb, r.kreuze, r.bs, r.out, r.fuer);
        EXPECT_EQ(it.Inhalt[0][0].vorne, r.erwartet) << r.token << " " << r.halb;
    }
    // The first decisive note sets the preference.
    bool bs = false, kreuze = false;
    // Both flags start unset and the shift is 0, so the tone itself must switch bs on. This
    // function takes kreuze before bs, the stream function bs before kreuze; both are bool, so the
    // compiler would not notice a swap.
    TAkkordTon t{'e', 1};
    AkkordTonTransponieren(t, 0, SingleBIsBb, kreuze, bs, BbH);
    EXPECT_TRUE(bs);
    EXPECT_FALSE(kreuze);

    // Cleared first so that the check sees this call's bit alone, and again at the end so that
    // nothing carries over into other tests. A capital "Am" is passed through untransposed despite
    // the shift of 2.
    LiedDiagnose = 0;
    TAkkordItem am = eins("Am", {}, 2);
    EXPECT_EQ(am.Inhalt[0][0].vorne, "Am");
    EXPECT_EQ(LiedDiagnose, 0x10u);
    LiedDiagnose = 0;
}

// The result pairs the bare key with the name including its suffix. Shifts wrap at the octave: D
// at 2 minus 13 lands on 1, Cis, and 1200 changes nothing. An unknown name counts as 0, so
// "a-moll" plus 3 gives Dis but keeps "-moll".
TEST(KeyNames, Transposition)
{
    struct Row {
        const char *name;
        int32_t halb;
        bool bsIn, kreuzeIn;
        std::string bare, full;
        bool bsOut, kreuzeOut;
    } rows[] = {
        {"Es-Dur", 2, false, false, "F", "F-Dur", true, false},
        {"H", 0, true, false, "Ces", "Ces", true, false},
        {"D", -13, false, false, "Cis", "Cis", false, false},
        {"Fis-Moll", 0, false, false, "Fis", "Fis-Moll", false, true},
        {"a-moll", 3, false, false, "Dis", "Dis-moll", false, false}, // unknown: counts as C
        {"G", 5, true, true, "C", "C", false, true},
        {"E", 1200, false, false, "E", "E", false, false},
        {"", 3, false, false, "", "", false, false},
    };
    for (const Row &r : rows) {
        // Copies, because the call overwrites both flags: with both set on input, G comes back
        // with kreuze alone.
        bool bs = r.bsIn, kreuze = r.kreuzeIn;
        auto [bare, full] = TransponiereAkkordName(r.name, r.halb, bs, kreuze);
        EXPECT_EQ(bare, r.bare) << r.name;
        EXPECT_EQ(full, r.full) << r.name;
        EXPECT_EQ(bs, r.bsOut) << r.name;
        EXPECT_EQ(kreuze, r.kreuzeOut) << r.name;
    }
}
