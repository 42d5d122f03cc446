/*
 * Each test builds a small song by hand, sets only the fields in question, runs one or more passes
 * over it and reads the same fields back. The passes settle bar lines between note streams and the
 * control stream, fill in spanning marks, and move breath marks, slashes and verse numbers. A
 * column index means the same place in every stream, which lets a pass compare voices and hand a
 * mark from a note stream to the control stream. Some findings land in the global LiedDiagnose,
 * which therefore has to be reset around the test that reads it.
 */
#include "songs/model/song_utilities.h"

#include <gtest/gtest.h>

namespace {
// Slots 1 to noten hold the note streams, each as long as the control stream and with a note in
// every column, columns 0 and 1 included. The constructor does not call SetzeSpezialstreams; a
// test that reads TextStreams must do so after filling the slots.
struct Lied : TLiedImFertigFormatUtil {
    // Control stream of n columns, and note streams of n items each.
    explicit Lied(int n, int noten = 1)
    {
        auto s = std::make_unique<TSteuerStream>();
        for (int i = 0; i < n; ++i)
            s->Add(StandardSteuerItem);
        SetzeSteuerStream(std::move(s));
        for (int k = 1; k <= noten; ++k) {
            auto ns = std::make_unique<TNotenStream>();
            for (int i = 0; i < n; ++i) {
                TNotenItem it = StandardNotenItem;
                it.NotenAnzahl = 1;
                it.NotenLaenge = 2;
                ns->Add(it);
            }
            Streams[k] = std::move(ns);
        }
    }
    TSteuerItem &st(int c) { return *SteuerStream()->Items(c); }
    TNotenItem &n(int slot, int c) { return NotenStreamIn(slot)->At(c); }
};
} // namespace

TEST(Utilities, BarLineStrengthAndVerseNumbers)
{
    // The index is the bar line type. Types 2 to 6 share strength 2, type 7 ranks highest with 3,
    // and type 8 falls back to 0.
    int erwartet[] = {0, 1, 2, 2, 2, 2, 2, 3, 0};
    for (int t = 0; t <= 8; ++t)
        EXPECT_EQ(TaktstrichStaerke(uint8_t(t)), erwartet[t]);
    EXPECT_TRUE(IstStrophenziffer("1."));
    EXPECT_TRUE(IstStrophenziffer("<v>2.</v>"));
    EXPECT_TRUE(IstStrophenziffer("@"));
    EXPECT_FALSE(IstStrophenziffer("0."));
    EXPECT_FALSE(IstStrophenziffer("Gott"));
    EXPECT_EQ(StufeVon(-1), 0);
    EXPECT_EQ(StufeVon(-120), 0);
    EXPECT_EQ(StufeVon(9), 3);
}

TEST(Utilities, RepeatEndAndStartBecomeOneCombinedRepeat)
{
    Lied l(8);
    // Both marks sit on the same seam, after column 5 and before column 6. They merge into type 6
    // on the left column, and WiederholungSpezial still answers for column 6 although its own
    // field is now empty.
    l.st(5).Taktstrich.TsTyp = 4;
    l.st(6).TaktstrichDavor.TsTyp = 5;
    l.n(1, 2).Taktstrich.TsTyp = 2;      // double line after column 2 ...
    l.n(1, 3).TaktstrichDavor.TsTyp = 1; // ... a single one before column 3 is dropped
    l.n(1, 4).Taktstrich.TsTyp = 1;
    l.n(1, 5).TaktstrichDavor.TsTyp = 2; // a stronger one before replaces the one after
    l.WiederholungenVerschieben();
    EXPECT_EQ(l.st(5).Taktstrich.TsTyp, 6);
    EXPECT_EQ(l.st(6).TaktstrichDavor.TsTyp, 0);
    EXPECT_EQ(l.n(1, 2).Taktstrich.TsTyp, 2);
    EXPECT_EQ(l.n(1, 3).TaktstrichDavor.TsTyp, 0);
    EXPECT_EQ(l.n(1, 4).Taktstrich.TsTyp, 2);
    EXPECT_EQ(l.n(1, 5).TaktstrichDavor.TsTyp, 0);
    EXPECT_TRUE(l.WiederholungSpezial(6));
}

TEST(Utilities, EqualFinalBarLinesMoveToTheControlStream)
{
    Lied l(5, 2);
    l.MusicTyp.d = mtXml;
    l.n(1, 4).Taktstrich.TsTyp = 3;
    l.n(2, 4).Taktstrich.TsTyp = 3;
    l.n(1, 2).Taktstrich.TsTyp = 3;
    // This column disagrees with 3 against 2, so both voices must keep their own lines.
    l.n(2, 2).Taktstrich.TsTyp = 2; // differs: nothing moves
    l.WiederholungenSammeln();
    EXPECT_EQ(l.st(4).Taktstrich.TsTyp, 3);
    EXPECT_EQ(l.n(1, 4).Taktstrich.TsTyp, 0);
    EXPECT_EQ(l.n(2, 4).Taktstrich.TsTyp, 0);
    EXPECT_EQ(l.st(2).Taktstrich.TsTyp, 0);
    EXPECT_EQ(l.n(1, 2).Taktstrich.TsTyp, 3);

    // The same agreeing lines stay in the note streams when the song comes from mtCap.
    Lied cap(5, 2);
    cap.MusicTyp.d = mtCap;
    cap.n(1, 4).Taktstrich.TsTyp = 3;
    cap.n(2, 4).Taktstrich.TsTyp = 3;
    cap.WiederholungenSammeln();
    EXPECT_EQ(cap.st(4).Taktstrich.TsTyp, 0);
}

TEST(Utilities, RepeatsAndVoltasOfTheFirstVoiceGoToTheControlStream)
{
    Lied l(5, 2);
    l.MusicTyp.d = mtXml;
    l.n(1, 3).Taktstrich.TsTyp = 4;
    // Only the first voice carries the marks. The volta moves with its text and is cleared at its
    // source, and Voltenklammern records that the song has one.
    l.n(1, 2).VKlammer.vpStart = true;
    l.n(1, 2).VKlammer.Text = "1.";
    l.WiederholungenNotenZuSteuer();
    EXPECT_EQ(l.st(3).Taktstrich.TsTyp, 4);
    EXPECT_TRUE(l.st(2).VKlammer.vpStart);
    EXPECT_EQ(l.st(2).VKlammer.Text, "1.");
    EXPECT_FALSE(l.n(1, 2).VKlammer.vpStart);
    EXPECT_TRUE(l.Voltenklammern);
    l.WiederholungenAusSteuerRaus();
    EXPECT_EQ(l.st(3).Taktstrich.TsTyp, 0);
}

TEST(Utilities, InvisibleBarLinesOfAllVoicesAreCleared)
{
    Lied l(4, 2);
    static_cast<TNotenStream *>(l.Streams[2].get())->Stimme = 2;
    // In column 2 the second voice has no bar line, so type 7 goes; in column 3 it has a visible
    // one, so type 7 must stay.
    l.n(1, 2).Taktstrich.TsTyp = 7;
    l.n(1, 3).Taktstrich.TsTyp = 7;
    l.n(2, 3).Taktstrich.TsTyp = 1;
    l.ExplKeinerEliminieren();
    EXPECT_EQ(l.n(1, 2).Taktstrich.TsTyp, 0); // lower voice may have none
    EXPECT_EQ(l.n(1, 3).Taktstrich.TsTyp, 7);
}

TEST(Utilities, SpanningMarks)
{
    LiedDiagnose = 0;
    Lied l(8);
    l.n(1, 2).BBow.Kind = tpStart; // never closes
    // The tie runs on through columns 4 and 5, which have no notes, and ends before the note in
    // column 6.
    l.n(1, 3).HBow.Kind = 1;
    l.n(1, 4).NotenAnzahl = 0;
    l.n(1, 5).NotenAnzahl = 0;
    l.n(1, 3).Bars.Kind = tpStart;
    l.n(1, 5).Bars.Kind = tpStop;
    // This group also stops on a column without notes, but unlike the beam it adds no bit to
    // LiedDiagnose.
    l.n(1, 2).NIole.Kind = tpStart;
    l.n(1, 4).NIole.Kind = tpStop;
    l.BindeboegenHalteboegenBalken();
    for (int c = 3; c < 8; ++c)
        EXPECT_EQ(l.n(1, c).BBow.Kind, tpMiddle) << c;
    EXPECT_EQ(l.n(1, 4).HBow.Kind, 2);
    EXPECT_EQ(l.n(1, 5).HBow.Kind, 2);
    EXPECT_EQ(l.n(1, 6).HBow.Kind, 0);
    EXPECT_EQ(l.n(1, 4).Bars.Kind, tpMiddle);
    EXPECT_EQ(l.n(1, 3).NIole.Kind, tpMiddle);
    EXPECT_EQ(l.n(1, 4).NIole.Kind, tpStop);
    EXPECT_EQ(LiedDiagnose, 0x4000u); // the beam ends on a column without notes

    LiedDiagnose = 0;
    Lied m(5);
    // Both ends of the bow lie on columns without notes, which sets two bits, 0x200 and 0x400.
    m.n(1, 2).NotenAnzahl = 0;
    m.n(1, 2).BBow.Kind = tpStart;
    m.n(1, 3).BBow.Kind = tpStop;
    m.n(1, 3).NotenAnzahl = 0;
    m.BindeboegenHalteboegenBalken();
    EXPECT_EQ(LiedDiagnose, 0x600u);
    LiedDiagnose = 0;
}

TEST(Utilities, BreathMarkMovesOntoAPlaceholder)
{
    Lied l(6);
    l.n(1, 2).Atemzeichen = true;
    for (int c : {3, 4}) {
        // No notes together with length 255 makes a column a placeholder; column 5 is an ordinary
        // note again and ends the run.
        l.n(1, c).NotenAnzahl = 0;
        l.n(1, c).NotenLaenge = 255;
    }
    l.AtemzeichenVerschieben();
    EXPECT_FALSE(l.n(1, 2).Atemzeichen);
    EXPECT_FALSE(l.n(1, 3).Atemzeichen);
    EXPECT_TRUE(l.n(1, 4).Atemzeichen); // travels to the last placeholder

    Lied b(5);
    b.n(1, 2).Atemzeichen = true;
    b.n(1, 3).NotenAnzahl = 0;
    b.n(1, 3).NotenLaenge = 255;
    // The bar line after column 2 holds the mark back although a placeholder follows.
    b.st(2).Taktstrich.TsTyp = 1;
    b.AtemzeichenVerschieben();
    EXPECT_TRUE(b.n(1, 2).Atemzeichen);
}

TEST(Utilities, LoneSlashJoinsThePreviousWord)
{
    TLiedImFertigFormatUtil l;
    auto t = TTextstream::CreatePChar("1. Herr / Gott/ /");
    t->NachNoten = true;
    l.Streams[1] = std::move(t);
    l.SchraegstrichVerschieben();
    TTextstream *s = l.TextStreamIn(1);
    // A lone slash is glued to the word before it, and its item is emptied rather than removed, so
    // later words keep their columns. "Gott/" already ends in a slash and does not get a second
    // one.
    EXPECT_EQ(s->GetString(2), "Herr/");
    EXPECT_EQ(s->GetString(3), "");
    EXPECT_EQ(s->GetString(4), "Gott/");
    EXPECT_EQ(s->GetString(5), "");
}

TEST(Utilities, VerseColumnsCountedVertically)
{
    Lied l(3, 0);
    const char *z[4][3] = {{"", "1.", "~"}, {"", "2.", "~"}, {"", "3.", "%"}, {"", "x", "la"}};
    for (int k = 0; k < 4; ++k) {
        auto t = std::make_unique<TTextstream>();
        for (int i = 0; i < 3; ++i)
            t->Add(z[k][i]);
        l.Streams[k + 1] = std::move(t);
    }
    l.SetzeSpezialstreams();
    l.StrophenziffernHozizontal();
    // TextStreams counts from 0 while Streams counts from 1, so index 1 is the row with "2." and
    // index 3 the row with "x".
    EXPECT_EQ(l.TextStreams[1]->ErsteStrophenZiffer, "2.");
    EXPECT_EQ(l.TextStreams[3]->AnzahlStrophenZiffer, 0);
    l.StrophenziffernVertikal();
    EXPECT_TRUE(l.st(1).AnyStrophenZiffer);
    // Column 2 holds "~", "~", "%" and "la": four entries, but only "la" counts as text, hence
    // half and not full text.
    EXPECT_EQ(l.st(2).AnzahlTSIn, 4);
    EXPECT_EQ(l.st(2).AnzahlTSInText, 1);
    EXPECT_TRUE(l.st(2).HalberText);
    EXPECT_FALSE(l.st(2).VollerText);
    EXPECT_TRUE(l.st(1).VollerText);
}
