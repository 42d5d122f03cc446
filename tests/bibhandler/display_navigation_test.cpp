// Navigation in the display model: list entries, verses, lines, pages,
// chapters and books, the shown work, and the cursor by character and word.

#include "tests/bibhandler/display_fixture.h"

#include "bibhandler/display/display_model.h"

namespace {

class Navigation : public DisplayTest {
protected:
    void zeigen(uint16_t Vers, const std::shared_ptr<IErgebnis> &E, int Zeilen = 5,
                int Breite = 200)
    {
        TStil s;
        s.Arten = 0x7FF;
        s.Vers = Vers;
        a->SetStil(s);
        a->TakeList(*E);
        ASSERT_EQ(HoleFehler(), 0);
        a->Textbreite = Breite;
        malen(Zeilen);
    }
    void malen(int Zeilen = 5)
    {
        LoescheFehler();
        a->Layout(TPoint{255, Zeilen});
    }
};

std::shared_ptr<IErgebnis> fuenfEintraege()
{
    return ergebnis({{ps(1, 1), ps(1, 1)},
                     {ps(3, 1), ps(3, 1)},
                     {ps(5, 1), ps(5, 1)},
                     {ps(7, 1), ps(7, 1)},
                     {ps(9, 1), ps(9, 1)}});
}

TEST_F(Navigation, ListEntriesForwardAndBack)
{
    zeigen(kVersListOnly, fuenfEintraege());
    a->GoNList();
    EXPECT_EQ(a->goAkt.SLNr, 1);
    EXPECT_EQ(a->goAkt.St, ps(3, 1));
    // A step of 10 stops at the last entry; there nothing moves.
    a->GoNList(10);
    EXPECT_EQ(a->goAkt.SLNr, 4);
    EXPECT_EQ(a->goAkt.St, ps(9, 1));
    a->ToDraw = false;
    a->GoNList(10);
    EXPECT_EQ(a->goAkt.SLNr, 4);
    EXPECT_FALSE(a->ToDraw);
    a->GoVList(2);
    EXPECT_EQ(a->goAkt.St, ps(5, 1));
    a->GoVList(10);
    EXPECT_EQ(a->goAkt.SLNr, 0);
    EXPECT_EQ(a->goAkt.St, ps(1, 1));
}

TEST_F(Navigation, ContextVersesComeBeforeTheListedEntry)
{
    TStil s;
    s.Arten = 1;
    s.Vers = kVersListOnly;
    s.ZusSt = TStilZusSt{1, 0};
    a->SetStil(s);
    a->TakeList(*ergebnis({{ps(23, 1), ps(23, 1)}, {ps(23, 4), ps(23, 4)}}));
    EXPECT_EQ(a->goAkt.St, ps(22, 3));
    a->GoNList();
    EXPECT_EQ(a->goAkt.St, ps(23, 3));
    EXPECT_EQ(a->goAkt.ZusSt.Vor, 1);
}

TEST_F(Navigation, VersesAndLines)
{
    zeigen(0, ergebnis({{ps(23, 1), ps(23, 1)}}));
    ASSERT_EQ(a->LineCnt, 3); // Ps 23,1 takes three lines at 200 px
    a->GoNZeile();
    EXPECT_EQ(a->ZOffset, 1);
    a->GoNZeile();
    EXPECT_EQ(a->ZOffset, 2);
    a->GoNZeile(); // from the last line of the passage to the next verse
    EXPECT_EQ(a->goAkt.St, ps(23, 2));
    EXPECT_EQ(a->ZOffset, 0);
    malen();
    // A line up from the top line shows the previous passage's last line.
    a->GoVZeile();
    EXPECT_EQ(a->goAkt.St, ps(23, 1));
    EXPECT_EQ(a->ZOffset, kZOffsetLetzteZeile);
    malen();
    EXPECT_EQ(a->ZOffset, 2);
    EXPECT_EQ(a->ZInfo[0].Stelle, ps(23, 1));
    EXPECT_EQ(a->ZInfo[0].NrASt, 2);
    EXPECT_EQ(a->ZInfo[1].Stelle, ps(23, 2));
    a->GoNVers();
    EXPECT_EQ(a->goAkt.St, ps(23, 2));
    a->GoVVers();
    a->GoVVers();
    EXPECT_EQ(a->goAkt.St, ps(22, 3));
}

TEST_F(Navigation, PageDownScrollsInsideALongPassageAndPageUpComesBack)
{
    zeigen(0, ergebnis({{ps(23, 2), ps(23, 2)}}), 2, 100);
    a->GoPgDn();
    malen(2);
    EXPECT_EQ(a->goAkt.St, ps(23, 2));
    EXPECT_EQ(a->ZOffset, 1); // the former last line is the top line
    a->GoPgDn();
    malen(2);
    EXPECT_EQ(a->ZOffset, 2);
    a->GoPgUp();
    malen(2);
    EXPECT_EQ(a->ZOffset, 1);
    a->GoPgUp();
    malen(2);
    EXPECT_EQ(a->ZOffset, 0);
    EXPECT_EQ(a->goAkt.St, ps(23, 2));
    // From the passage's start Page Up goes back by verses.
    a->GoPgUp();
    malen(2);
    EXPECT_EQ(a->goAkt.St, ps(23, 1));
}

TEST_F(Navigation, ChapterBookAndWholeWorkMoves)
{
    zeigen(0, ergebnis({{ps(23, 3), ps(23, 3)}}));
    a->GoNKapitel();
    EXPECT_EQ(a->goAkt.St, ps(24, 1));
    a->GoVKapitel();
    a->GoVKapitel();
    EXPECT_EQ(a->goAkt.St, ps(22, 1));
    a->GoNBuch();
    EXPECT_EQ(a->goAkt.St, TStelle::Create(1, 20, 1, 1));
    a->GoVBuch();
    EXPECT_EQ(a->goAkt.St, ps(1, 1));
    a->GoBottom();
    EXPECT_EQ(a->goAkt.St, TStelle::Create(1, 20, 1, 3));
    a->GoTop();
    EXPECT_EQ(a->goAkt.St, ps(1, 1));
    a->GotoStelle(ps(23, 3));
    a->KapitelEnde();
    EXPECT_EQ(a->goAkt.St, ps(23, 6));
    a->KapitelAnfang();
    EXPECT_EQ(a->goAkt.St, ps(23, 1));
    // Beyond the end nothing changes and the error stays for the caller.
    a->GoBottom();
    a->GoNBuch();
    EXPECT_EQ(a->goAkt.St, TStelle::Create(1, 20, 1, 3));
    EXPECT_NE(HoleFehler(), 0);
}

TEST_F(Navigation, ListOnlyDisplaysIgnoreChapterBookAndWorkMoves)
{
    zeigen(kVersListOnly, fuenfEintraege());
    a->GoNList();
    for (auto zug :
         {&TAnzObj::GoNKapitel, &TAnzObj::GoVKapitel, &TAnzObj::GoNBuch, &TAnzObj::GoVBuch,
          &TAnzObj::GoTop, &TAnzObj::GoBottom, &TAnzObj::KapitelAnfang, &TAnzObj::KapitelEnde}) {
        (a.get()->*zug)();
        EXPECT_EQ(a->goAkt.St, ps(3, 1));
    }
    // A current passage outside the list goes back to its entry.
    a->goAkt.St = ps(3, 2);
    a->CheckForListOnly();
    EXPECT_EQ(a->goAkt.St, ps(3, 1));
}

TEST_F(Navigation, CyclingTheShownWork)
{
    zeigen(0, ergebnis({{TStelle::Create(1, 20, 1, 1), TStelle::Create(1, 20, 1, 1)}}));
    a->GoNAusg();
    EXPECT_EQ(a->AndereUebers, 2);
    EXPECT_TRUE(a->ToIndica);
    a->GoNAusg();
    EXPECT_EQ(a->AndereUebers, 1);
    a->GoVAusg();
    EXPECT_EQ(a->AndereUebers, 2);
    malen();
    a->SetC(0, 0);
    TVerweisInfo info;
    a->HoleVerweisBeiCaret(info);
    EXPECT_EQ(info.AufSt, TStelle::Create(2, 20, 1, 1));
    a->GoDAusg();
    EXPECT_EQ(a->AndereUebers, 0);
}

TEST(NavigationAusgaben, CyclingSkipsWorksThatDoNotSynchronise)
{
    DisplayInstallation inst(true);
    ASSERT_TRUE(inst.ok);
    ASSERT_EQ(GlobalBibHandler->BibNrAnhandUebers(2), 81);
    ASSERT_EQ(GlobalBibHandler->BibNrAnhandUebers(3), 2);
    auto a = std::make_unique<TAnzObj>();
    a->SetFonts(&inst.fonts);
    TStil s;
    s.Arten = 1;
    a->SetStil(s);
    a->TakeList(*ergebnis({{TStelle::Create(1, 20, 1, 1), TStelle::Create(1, 20, 1, 1)}}));
    a->GoNAusg();
    EXPECT_EQ(a->AndereUebers, 3);
    EXPECT_EQ(HoleFehler(), 0);
    a->GoVAusg();
    EXPECT_EQ(a->AndereUebers, 1);
    // A display of the liturgy work itself cannot cycle: error 23.
    a->GoDAusg();
    a->TakeList(*ergebnis({{TStelle::Create(2, 1, 1, 1), TStelle::Create(2, 1, 1, 1)}}));
    a->GoNAusg();
    EXPECT_EQ(HoleFehler(), 23);
    EXPECT_EQ(a->AndereUebers, 2);
    LoescheFehler();
    a.reset();
}

TEST_F(Navigation, CursorByCharacterAndLine)
{
    zeigen(0, ergebnis({{ps(23, 1), ps(23, 1)}}));
    // Line 0 "Der HERR ist mein " (18 columns), line 1 "Hirte, mir wird ".
    a->SetC(17, 0);
    a->CRight();
    EXPECT_EQ(a->Curs[ctMarke], (TPoint{18, 0}));
    a->CRight();
    EXPECT_EQ(a->Curs[ctMarke], (TPoint{0, 1}));
    a->CLeft();
    EXPECT_EQ(a->Curs[ctMarke], (TPoint{18, 0}));
    a->CEnde();
    EXPECT_EQ(a->Curs[ctMarke].X, 18);
    a->CPos1();
    EXPECT_EQ(a->Curs[ctMarke].X, 0);
    a->CDown();
    a->CDown();
    EXPECT_EQ(a->Curs[ctMarke].Y, 2);
    a->CLastLine();
    EXPECT_EQ(a->Curs[ctMarke], (TPoint{0, 4}));
    a->CFirstLine();
    EXPECT_EQ(a->Curs[ctMarke], (TPoint{0, 0}));
    EXPECT_EQ(a->Zeilenlaenge(), 18);
}

TEST_F(Navigation, CursorByWords)
{
    zeigen(0, ergebnis({{ps(23, 1), ps(23, 1)}}));
    a->SetC(0, 0);
    a->WortRechts();
    EXPECT_EQ(a->Curs[ctMarke].X, 4); // "HERR"
    a->WortRechts();
    EXPECT_EQ(a->Curs[ctMarke].X, 9); // "ist"
    a->SetC(11, 0);
    a->WortLinks();
    EXPECT_EQ(a->Curs[ctMarke].X, 9);
    a->WortLinks();
    EXPECT_EQ(a->Curs[ctMarke].X, 4);
    // At the first column of a line it goes on at the end of the line above.
    a->SetC(0, 1);
    a->WortLinks();
    EXPECT_EQ(a->Curs[ctMarke], (TPoint{13, 0})); // "mein"
    // The last word of a line: on to the next line.
    a->SetC(13, 0);
    a->WortRechts();
    EXPECT_EQ(a->Curs[ctMarke], (TPoint{0, 1}));
    EXPECT_TRUE(IstWortzeichen(u'ä'));
    EXPECT_TRUE(IstWortzeichen(u'+'));
    EXPECT_FALSE(IstWortzeichen(u'5'));
    EXPECT_FALSE(IstWortzeichen(u'«'));
    EXPECT_FALSE(IstWortzeichen(u'»'));
    EXPECT_FALSE(IstWortzeichen(char16_t(0x3B1)));
}

TEST_F(Navigation, DigitsAreNoWordCharacters)
{
    // "Psalm 5." on one line, "Psalm 6." on the next.
    zeigen(0, ergebnis({{ps(5, 1), ps(5, 1)}}));
    a->SetC(0, 0);
    a->WortRechts();
    EXPECT_EQ(a->Curs[ctMarke], (TPoint{0, 1}));
}

TEST_F(Navigation, NextReferenceGoesToTheStartOfTheReferenceText)
{
    zeigen(kVersListOnly, ergebnis({{ps(22, 1), ps(22, 1)}}), 3, 5000);
    a->SetC(0, 0);
    a->NextVerweis();
    auto text = std::make_unique<TTextUni>();
    text->Init();
    int p = 0, m = 0, x = 0;
    a->HoleCursorText(*text, p, m, x);
    ASSERT_GT(m, 0);
    EXPECT_EQ(text->Puffer[size_t(m - 1)], kCodeVerweis);
    EXPECT_EQ(a->Curs[ctMarke].X, 42);
}

} // namespace
