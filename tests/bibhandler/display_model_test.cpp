// The display model's line layout: line breaking with fixed-width metrics
// (every character 10 px, height 16, ascent 12), block ends, hidden kinds,
// paragraph spacing, and the line table of a whole result («Ps 23»).

#include "tests/bibhandler/display_fixture.h"

#include "bibhandler/display/display_model.h"

namespace {

constexpr char16_t c31 = 31;

// Lays out a given display text without works: the text stands in
// AnzDaten, so the layout reads no passage until it is used up.
class Zeilen : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoescheFehler();
        canvas = std::make_unique<ZehnPixelCanvas>();
        fonts = std::make_unique<TMyFonts>();
        fonts->SetCanvas(canvas.get());
        a = std::make_unique<TAnzObj>();
        a->SetFonts(fonts.get());
    }
    void TearDown() override { LoescheFehler(); }

    struct Zeile {
        int start;
        int laenge;
        int dp;
        int hoehe;
    };
    std::vector<Zeile> layout(const QString &Text, int Breite, uint32_t Arten = 1, int Max = 10)
    {
        TStil s;
        s.Arten = Arten;
        a->SetStil(s);
        a->Textbreite = Breite;
        a->AnzDaten.SetzeString(Text);
        a->RohDaten.SetzeString(Text);
        a->AktZ = TEZInfo();
        TGetObj::TextBeschreibungClear(a->YAktTB);
        std::vector<Zeile> r;
        while (a->AnzDaten.Laenge > 0 && int(r.size()) < Max) {
            a->LineCalc();
            r.push_back({a->AktZ.StartDPos, a->AktZ.EzLaenge, a->AktDP, a->AktZ.Hoehe});
            a->LineToNext();
        }
        return r;
    }
    std::unique_ptr<ZehnPixelCanvas> canvas;
    std::unique_ptr<TMyFonts> fonts;
    std::unique_ptr<TAnzObj> a;
};

QString t(const char16_t *s) { return QString::fromUtf16(s); }

TEST_F(Zeilen, AWordLongerThanTheLineBreaksAtTheLastCharacterThatFits)
{
    const auto z = layout(t(u"\x01"
                            u"abcdefghijklmno"),
                          100);
    ASSERT_EQ(z.size(), 2u);
    EXPECT_EQ(z[0].laenge, 9); // reaching the width exactly is overflow
    EXPECT_EQ(z[1].laenge, 6);
    EXPECT_EQ(z[1].start, 10);
}

TEST_F(Zeilen, ACharacterWiderThanTheLineStaysAloneOnIt)
{
    const auto z = layout(t(u"\x01"
                            u"ab"),
                          5);
    ASSERT_EQ(z.size(), 2u);
    EXPECT_EQ(z[0].laenge, 1);
    EXPECT_EQ(z[1].laenge, 1);
}

TEST_F(Zeilen, BreakOpportunities)
{
    const struct {
        const char16_t *text;
        int ersteZeile;
    } faelle[] = {
        {u"\x01"
         u"abcdef-ghijkl",
         7}, // after a hyphen
        {u"\x01"
         u"abcdef->ghijkl",
         9}, // not before ">"
        {u"\x01"
         u"abcd /efghij",
         6}, // not between a blank and "/", after "/"
        {u"\x01"
         u"abcd efgh   ijkl",
         5}, // a line broken at a blank keeps it
    };
    for (const auto &f : faelle) {
        const auto z = layout(t(f.text), 100);
        ASSERT_FALSE(z.empty());
        EXPECT_EQ(z[0].laenge, f.ersteZeile) << QString::fromUtf16(f.text).toStdString();
    }
    EXPECT_TRUE(ZeilenumbruchMoeglich(16, u'x'));
    EXPECT_TRUE(ZeilenumbruchMoeglich(u'/', u'x'));
    EXPECT_TRUE(ZeilenumbruchMoeglich(u' ', u'x'));
    EXPECT_FALSE(ZeilenumbruchMoeglich(u' ', u'/'));
    EXPECT_FALSE(ZeilenumbruchMoeglich(u'-', u'>'));
    EXPECT_FALSE(ZeilenumbruchMoeglich(u'a', u' '));
    EXPECT_FALSE(ZeilenumbruchMoeglich(0, 0));
}

TEST_F(Zeilen, ALineBeginsWithTheFirstNonBlank)
{
    const auto z = layout(t(u"\x01"
                            u"ab\x1D   cd"),
                          100);
    ASSERT_EQ(z.size(), 2u);
    EXPECT_EQ(z[0].laenge, 2);
    EXPECT_EQ(z[1].start, 7);
    EXPECT_EQ(z[1].laenge, 2);
}

TEST_F(Zeilen, BlockEndsRulesAndEmptyLines)
{
    // Code 28 ends a line at once and stays on it.
    auto z = layout(t(u"\x01"
                      u"ab\x1C"
                      u"cd"),
                    100);
    ASSERT_EQ(z.size(), 2u);
    EXPECT_EQ(z[0].dp, 4);
    EXPECT_EQ(z[1].laenge, 2);
    // Two codes 29 in a row give an empty line.
    z = layout(t(u"\x01"
                 u"ab\x1D\x1D"
                 u"cd"),
               100);
    ASSERT_EQ(z.size(), 3u);
    EXPECT_EQ(z[1].laenge, 0);
    EXPECT_EQ(z[2].laenge, 2);
    // A style change after a block end begins the new line.
    z = layout(t(u"\x01"
                 u"ab\x1D\x02"
                 u"cd"),
               100, 3);
    ASSERT_EQ(z.size(), 2u);
    EXPECT_EQ(z[0].dp, 4);
    EXPECT_EQ(z[1].start, 4);
    // The pair 31 + '¬' ends a block as well.
    z = layout(QString(QChar(1)) + QStringLiteral("ab") + QChar(c31) + QChar(0xAC)
                   + QStringLiteral("cd"),
               100);
    ASSERT_EQ(z.size(), 2u);
    EXPECT_EQ(z[1].laenge, 2);
    // A bold switch after a block end begins the new line; the toggle is
    // read once, on the new line.
    z = layout(QString(QChar(1)) + QStringLiteral("ab") + QChar(29) + QChar(c31)
                   + QStringLiteral("bcd"),
               100);
    ASSERT_EQ(z.size(), 2u);
    EXPECT_EQ(z[1].start, 4);
    EXPECT_EQ(a->AktZ.TB.XbAtr, 0);
}

TEST_F(Zeilen, HiddenKindsTakeNoWidthButCountForHighlights)
{
    const auto z = layout(t(u"\x01"
                            u"ab\x06"
                            u"hidden\x01"
                            u"cd"),
                          100, 1);
    ASSERT_EQ(z.size(), 1u);
    EXPECT_EQ(z[0].laenge, 4);
    EXPECT_EQ(a->AktHP, 10);
    // Labels (kind 12) are shown but do not count.
    layout(t(u"\x0C"
             u"Ps 1\x01"
             u"ab"),
           200, 1 | ArtMaske(12));
    EXPECT_EQ(a->AktHP, 2);
}

TEST_F(Zeilen, MetricsOfTheLine)
{
    auto z = layout(t(u"\x01"
                      u"abc"),
                    100);
    EXPECT_EQ(z[0].hoehe, 16);
    EXPECT_EQ(a->AktZ.Ascent, 12);
    EXPECT_EQ(a->AktZ.Descent, 4);
    // A paragraph mark before the next shown character: half the ascent more.
    z = layout(QString(QChar(1)) + QStringLiteral("abc") + QChar(c31) + QChar(0xA7), 100);
    EXPECT_EQ(z[0].hoehe, 22);
    EXPECT_EQ(a->AktZ.AscentA, 12);
    // Two underline bits need room below the text: 12/8 + 2*2 + 1.
    z = layout(QString(QChar(1)) + QChar(c31) + u'0' + QChar(c31) + u'1' + QStringLiteral("ab"),
               100);
    EXPECT_EQ(a->AktZ.Descent, 6);
    // A dot under the run counts as three lines.
    z = layout(QString(QChar(1)) + QChar(c31) + u'.' + QStringLiteral("ab"), 100);
    EXPECT_EQ(a->AktZ.Descent, 8);
    // A line that shows nothing takes the height of the font at its start.
    z = layout(t(u"\x06"
                 u"hidden"),
               100, 1, 1);
    EXPECT_EQ(a->AktZ.Hoehe, 16);
}

TEST_F(Zeilen, FontKeyOfADescription)
{
    TTextBeschreibung tb;
    TGetObj::TextBeschreibungSetArt(tb, 9);
    tb.XbAtr = 3;
    tb.XbSchA = 'G';
    tb.XbLage = slHoch;
    TSchrift s;
    TAnzObj::TextBeschreibung2Schrift(tb, s);
    EXPECT_EQ(s.Nr, 9);
    EXPECT_EQ(s.SStil, 3);
    EXPECT_EQ(s.Art, saSilGreek);
    EXPECT_EQ(s.SLage, slHoch);
    EXPECT_EQ(s.Nummer(), SchriftNummer(9, 3, uint8_t(saSilGreek), 1));
    const std::pair<char, TSchriftArt> karte[] = {
        {'1', saGrie},     {'2', saUmsch},   {'3', saFixed},     {'4', saTovel},
        {'5', saBaltic},   {'6', saOlbGrk},  {'7', saOlbHeb},    {'8', saOlbRus},
        {'9', saSilGreek}, {'H', saSilHebr}, {'g', saSilGreekT}, {'X', saSilGreekX},
        {'h', saSilHebrT}, {'T', saTransT},  {'x', saVeskSp1},   {'W', saWingdings},
        {'S', saSblGreek}, {'L', saLeipzig}, {'0', saNormal},    {'F', saNormal},
    };
    for (const auto &[c, art] : karte) {
        tb.XbSchA = c;
        TAnzObj::TextBeschreibung2Schrift(tb, s);
        EXPECT_EQ(s.Art, art) << c;
    }
}

TEST_F(Zeilen, CursorIsClampedToTheLines)
{
    a->Size = TPoint{255, 3};
    a->ZInfo[1].EzLaenge = 4;
    a->SetC(10, 1);
    EXPECT_EQ(a->Curs[ctMarke], (TPoint{4, 1}));
    a->SetC(-3, 9);
    EXPECT_EQ(a->Curs[ctMarke], (TPoint{0, 2}));
    EXPECT_TRUE(a->ToCursor);
}

// --- A result laid out -------------------------------------------------------------

class Anzeige : public DisplayTest {};

TEST_F(Anzeige, Psalm23IsLaidOutIntoLines)
{
    TStil s;
    s.Arten = 1;
    s.Vers = kVersStelle | kVersListOnly;
    a->SetStil(s);
    a->TakeList(*ergebnis({{ps(23, 1), ps(23, 6)}}));
    ASSERT_EQ(HoleFehler(), 0);
    a->Textbreite = 200;
    const int n = a->Layout(TPoint{255, 30});
    ASSERT_EQ(n, 30);
    struct Erwartet {
        TStelle st;
        int start;
        int laenge;
        int nrASt;
    };
    // "<12>Ps 23,1<29><1>Der HERR ist mein Hirte, mir wird nichts mangeln."
    const Erwartet e[] = {
        {ps(23, 1), 0, 7, 0},   // the label; the block end sends the text on
        {ps(23, 1), 9, 18, 1},  // "Der HERR ist mein " (code 1 and 18 shown)
        {ps(23, 1), 28, 16, 2}, // "Hirte, mir wird "
        {ps(23, 1), 44, 15, 3}, // "nichts mangeln."
        {ps(23, 2), 0, 7, 0},   // every passage starts on a new line
        {ps(23, 2), 9, 19, 1},  // "Er weidet mich auf "
    };
    for (size_t i = 0; i < std::size(e); ++i) {
        const TEZInfo &z = a->ZInfo[i];
        EXPECT_EQ(z.Stelle, e[i].st) << i;
        EXPECT_EQ(z.SLNr, 0) << i;
        EXPECT_EQ(z.StartDPos, e[i].start) << i;
        EXPECT_EQ(z.EzLaenge, e[i].laenge) << i;
        EXPECT_EQ(z.NrASt, e[i].nrASt) << i;
        EXPECT_EQ(z.Hoehe, 16) << i;
        EXPECT_EQ(z.Ascent, 12) << i;
        EXPECT_EQ(z.Descent, 4) << i;
    }
    // The label line counts no highlight characters, the text lines do.
    EXPECT_EQ(a->ZInfo[1].StartHPos, 0);
    EXPECT_EQ(a->ZInfo[2].StartHPos, 14); // "DerHERRistmein"
    EXPECT_EQ(a->LineCnt, 4);
    // Every line fits the width; all six verses come, then empty lines.
    TStelle letzte;
    for (int i = 0; i < n; ++i) {
        EXPECT_LE(a->ZInfo[size_t(i)].EzLaenge * 10, 200);
        if (a->ZInfo[size_t(i)].NrASt == 0)
            letzte = a->ZInfo[size_t(i)].Stelle;
    }
    EXPECT_EQ(letzte, ps(23, 6));
    EXPECT_EQ(a->Size.Y, 30);
    EXPECT_FALSE(a->ToDraw);
}

TEST_F(Anzeige, TheFirstVerseOfAListedRangeIsItsBeginning)
{
    TStil s;
    s.Arten = 1;
    a->SetStil(s);
    a->TakeList(*ergebnis({{ps(23, 2), ps(23, 4)}}));
    a->Textbreite = 2000;
    a->DrawInitSettings();
    a->LineCalc();
    EXPECT_EQ(a->AktZ.Stelle, ps(23, 2));
    EXPECT_EQ(a->MStatus1, anfang);
    a->LineToNext();
    a->LineCalc();
    EXPECT_EQ(a->AktZ.Stelle, ps(23, 3));
    EXPECT_EQ(a->MStatus1, mitte);
}

TEST_F(Anzeige, ZOffsetSkipsLinesAndTheLastLineMarker)
{
    TStil s;
    s.Arten = 1;
    s.Vers = kVersStelle;
    a->SetStil(s);
    a->TakeList(*ergebnis({{ps(23, 1), ps(23, 6)}}));
    a->Textbreite = 200;
    a->ZOffset = 2;
    a->Layout(TPoint{255, 5});
    EXPECT_EQ(a->ZInfo[0].NrASt, 2);
    EXPECT_EQ(a->ZInfo[0].StartDPos, 28);
    a->ZOffset = kZOffsetLetzteZeile;
    a->Layout(TPoint{255, 5});
    EXPECT_EQ(a->ZOffset, 3);
    EXPECT_EQ(a->ZInfo[0].NrASt, 3);
    EXPECT_EQ(a->ZInfo[1].Stelle, ps(23, 2));
}

TEST_F(Anzeige, APassageThatShowsNothingGivesNoLineOfItsOwn)
{
    TStil s;
    s.Arten = ArtMaske(9); // verse labels only: only Ps 22,2 has one
    s.Vers = kVersListOnly;
    a->SetStil(s);
    a->TakeList(*ergebnis({{ps(22, 1), ps(22, 3)}}));
    a->Textbreite = 200;
    a->Layout(TPoint{255, 2});
    EXPECT_EQ(a->ZInfo[0].Stelle, ps(22, 2));
    EXPECT_EQ(a->ZInfo[0].EzLaenge, 1);
}

TEST_F(Anzeige, StoredStateComesBack)
{
    TStil s;
    s.Arten = 1;
    a->SetStil(s);
    a->TakeList(*ergebnis({{ps(23, 1), ps(23, 6)}}));
    a->ZOffset = 7;
    a->Size = TPoint{255, 12};
    a->Curs[ctMarke] = TPoint{3, 4};
    a->MarkStart(true, ps(23, 2), 0, TMousePos{5, 5, 4});
    a->MarkDazu(ps(23, 3), TMousePos{9, 9, 8}, 0);
    auto b = std::make_unique<TAnzObj>();
    geladen(*b, gespeichert(*a));
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_EQ(b->ZOffset, 7);
    EXPECT_EQ(b->Size, (TPoint{255, 12}));
    EXPECT_EQ(b->Curs[ctMarke], (TPoint{3, 4}));
    EXPECT_TRUE(b->Mark.SubTextMode);
    EXPECT_TRUE(b->Mark.IstMarkiert);
    EXPECT_EQ(b->Mark.Von.Pos, (TMousePos{5, 5, 4}));
    EXPECT_EQ(b->Mark.Bis.Pos, (TMousePos{9, 9, 8}));
    EXPECT_EQ(b->Mark.Bis.Stelle.V, 3);
    ASSERT_NE(b->Mark.Erg->GetListe(), nullptr);
    EXPECT_EQ(b->Mark.Erg->GetListe()->Count(), 1);
}

} // namespace
