// Markings in the display: stored highlights written into the display text
// in highlight units, the user's selection, the selection model, and
// highlights created, merged and deleted from a selection.

#include "tests/bibhandler/display_fixture.h"

#include "bibhandler/display/display_model.h"
#include "bibhandler/notes/notes_life_cycle.h"
#include "bibhandler/notes/notes_store.h"

namespace {

const QString kC31 = QString(QChar(31));
QString marke(char16_t m) { return QString(QChar(31)) + QChar(m); }

class Markierung : public ::testing::Test {
protected:
    void SetUp() override
    {
        inst = std::make_unique<DisplayInstallation>();
        ASSERT_TRUE(inst->ok);
        notizen = std::make_unique<TNotizen>(GlobalBibHandler);
        GlobalNotizen = notizen.get();
        a = std::make_unique<TAnzObj>();
        a->SetFonts(&inst->fonts);
        in = std::make_unique<TTextUni>();
        out = std::make_unique<TTextUni>();
        in->Init();
        out->Init();
    }
    void TearDown() override
    {
        GlobalNotizen = nullptr;
        a.reset();
        notizen.reset();
        inst.reset();
    }
    void hervor(const TStelle &St, const QString &H)
    {
        TNotiz n;
        n.Stelle = St;
        n.NotizMode = nmSeparat;
        n.Hervor = H;
        GlobalNotizen->NbHinzu(n);
        ASSERT_EQ(HoleFehler(), 0);
    }
    QString hervorVon(const TStelle &St)
    {
        TNotiz n;
        return GlobalNotizen->NzHoleHervor(n, St);
    }
    QString vorbereitet(const TStelle &St, const QString &Text)
    {
        in->SetzeString(Text);
        a->PreProcess(St, *in, *out);
        return out->AlsString();
    }
    void zeigen(uint16_t Vers)
    {
        TStil s;
        s.Arten = 1;
        s.Vers = Vers;
        a->SetStil(s);
        a->TakeList(*ergebnis({{ps(23, 1), ps(23, 6)}}));
        a->Textbreite = 200;
        a->Layout(TPoint{255, 12});
    }
    std::unique_ptr<DisplayInstallation> inst;
    std::unique_ptr<TNotizen> notizen;
    std::unique_ptr<TAnzObj> a;
    std::unique_ptr<TTextUni> in, out;
};

TEST_F(Markierung, AStoredHighlightMarksTheSameLettersWhateverTheTemplateShows)
{
    hervor(ps(23, 1), QStringLiteral("A3-5"));
    const QString m = marke(0xC3);
    const QString ohne = QStringLiteral("\x01"
                                        "Der HERR ist");
    EXPECT_EQ(vorbereitet(ps(23, 1), ohne), QStringLiteral("\x01"
                                                           "Der ")
                                                + m + "HE" + m + "RR ist");
    // With a label (kind 12) and a non-breaking space in front nothing moves.
    const QString mit = QStringLiteral("\x0C"
                                       "Ps 23,1\x1D\x01"
                                       "Der\u00A0HERR ist");
    EXPECT_EQ(vorbereitet(ps(23, 1), mit), QStringLiteral("\x0C"
                                                          "Ps 23,1\x1D\x01"
                                                          "Der\u00A0")
                                               + m + "HE" + m + "RR ist");
}

TEST_F(Markierung, AWholeVerseHighlightStopsAtTheNote)
{
    hervor(ps(23, 2), QStringLiteral("B"));
    const QString m = marke(0xC4);
    const QString text = QStringLiteral("\x01"
                                        "Er weidet\x1D\x0D"
                                        "Notiz");
    EXPECT_EQ(vorbereitet(ps(23, 2), text), QStringLiteral("\x01") + m + "Er weidet\x1D" + m
                                                + "\x0D"
                                                  "Notiz");
}

TEST_F(Markierung, HighlightsOfAnotherVerseOrWithoutStoreLeaveTheTextAlone)
{
    hervor(ps(23, 1), QStringLiteral("A"));
    const QString text = QStringLiteral("\x01"
                                        "abc");
    EXPECT_EQ(vorbereitet(ps(23, 3), text), text);
    GlobalNotizen = nullptr;
    EXPECT_EQ(vorbereitet(ps(23, 1), text), text);
}

TEST_F(Markierung, TheSelectionIsWrittenAroundItsCharacters)
{
    a->Mark.SubTextMode = true;
    a->Mark.IstMarkiert = true;
    a->Mark.Von = TTextPos{ps(23, 1), TMousePos{2, 2, 1}, 0};
    a->Mark.Bis = TTextPos{ps(23, 2), TMousePos{3, 3, 2}, 0};
    const QString s = marke(0xC1);
    // First passage: from the start position to the end.
    EXPECT_EQ(vorbereitet(ps(23, 1), QStringLiteral("\x01"
                                                    "abcd")),
              QStringLiteral("\x01"
                             "a")
                  + s + "bcd" + s);
    // Last passage: from the start to the end position.
    EXPECT_EQ(vorbereitet(ps(23, 2), QStringLiteral("\x01"
                                                    "abcd")),
              s
                  + QStringLiteral("\x01"
                                   "ab")
                  + s + "cd");
    // Outside the selection: unchanged.
    EXPECT_EQ(vorbereitet(ps(23, 3), QStringLiteral("\x01"
                                                    "abcd")),
              QStringLiteral("\x01"
                             "abcd"));
    // A selection ending directly after a line end code leaves it and the
    // codes before it outside.
    a->Mark.Bis.Pos.InTextOM = 5;
    EXPECT_EQ(vorbereitet(ps(23, 2), QStringLiteral("\x01"
                                                    "ab\x0C\x1C"
                                                    "cd")),
              s
                  + QStringLiteral("\x01"
                                   "ab")
                  + s
                  + QStringLiteral("\x0C\x1C"
                                   "cd"));
    // A code is never cut from its argument.
    a->Mark.Bis.Pos.InTextOM = 4;
    EXPECT_EQ(vorbereitet(ps(23, 2), QStringLiteral("\x01"
                                                    "ab\x1F"
                                                    "bcd")),
              s
                  + QStringLiteral("\x01"
                                   "ab\x1F"
                                   "b")
                  + s + "cd");
    // A selection starting on 31 + '<' starts after it.
    a->Mark.Von.Pos.InTextOM = 0;
    EXPECT_EQ(vorbereitet(ps(23, 1), kC31 + QStringLiteral("<ab")), kC31 + "<" + s + "ab" + s);
    // Positions without the selection's markers.
    a->AnzDaten.SetzeString(s + QStringLiteral("ab") + s + "cd");
    EXPECT_EQ(a->MarkierungabziehenF(7), 3);
    EXPECT_EQ(a->MarkierungabziehenF(5), 2);
    EXPECT_EQ(a->MarkierungabziehenF(1), 0);
}

TEST_F(Markierung, TheFreeEndMovesAndTheListOnlyGrows)
{
    zeigen(0);
    a->MarkStart(true, ps(23, 3), 0, TMousePos{4, 4, 3});
    EXPECT_TRUE(a->Mark.IstMarkiert);
    a->MarkDazu(ps(23, 5), TMousePos{2, 2, 1}, 0);
    EXPECT_EQ(a->Mark.Von.Stelle, ps(23, 3));
    EXPECT_EQ(a->Mark.Bis.Stelle, ps(23, 5));
    EXPECT_EQ(a->Mark.Von.Pos, (TMousePos{4, 4, 3}));
    EXPECT_EQ(a->Mark.Bis.Pos, (TMousePos{2, 2, 1}));
    // Back before the fixed end: the ends swap, the list keeps what it had.
    a->MarkDazu(ps(23, 2), TMousePos{6, 6, 5}, 0);
    EXPECT_EQ(a->Mark.Von.Stelle, ps(23, 2));
    EXPECT_EQ(a->Mark.Bis.Stelle, ps(23, 3));
    EXPECT_EQ(a->Mark.Von.Pos, (TMousePos{6, 6, 5}));
    TOperatorenStellenListe *l = a->Mark.Erg->GetListe();
    ASSERT_EQ(l->Count(), 1);
    EXPECT_EQ(l->GetAlsBereich(0).Von, ps(23, 2));
    EXPECT_EQ(l->GetAlsBereich(0).Bis, ps(23, 5));
    // In the same passage the earlier position is the start.
    a->MarkDazu(ps(23, 3), TMousePos{1, 1, 0}, 0);
    EXPECT_EQ(a->Mark.Von.Pos, (TMousePos{1, 1, 0}));
    EXPECT_EQ(a->Mark.Bis.Pos, (TMousePos{4, 4, 3}));
    a->MarkClear();
    EXPECT_FALSE(a->Mark.IstMarkiert);
    EXPECT_EQ(a->Mark.Erg->GetListe()->Count(), 0);
    EXPECT_EQ(a->Mark.Erg->GetQuelle(), QStringLiteral("*"));
}

TEST_F(Markierung, SpaceSelectsPassagesAndCtrlTogglesThem)
{
    zeigen(0);
    a->SetC(0, 0); // Ps 23,1
    a->MarkSingle(false, false);
    EXPECT_TRUE(a->Mark.IstMarkiert);
    EXPECT_FALSE(a->Mark.SubTextMode);
    a->SetC(0, 8); // a line of Ps 23,3
    ASSERT_EQ(a->ZInfo[8].Stelle, ps(23, 3));
    a->MarkSingle(true, false);
    TOperatorenStellenListe *l = a->Mark.Erg->GetListe();
    ASSERT_EQ(l->Count(), 1);
    EXPECT_EQ(l->GetAlsBereich(0).Bis, ps(23, 3));
    // Ctrl takes a passage out (the range is split) and puts it back.
    a->SetC(0, 4);
    ASSERT_EQ(a->ZInfo[4].Stelle, ps(23, 2));
    a->MarkSingle(false, true);
    EXPECT_FALSE(l->Contains(ps(23, 2)));
    EXPECT_TRUE(l->Contains(ps(23, 1)));
    EXPECT_TRUE(l->Contains(ps(23, 3)));
    a->MarkSingle(false, true);
    EXPECT_TRUE(l->Contains(ps(23, 2)));
    // Neither: an existing selection is cleared.
    a->MarkSingle(false, false);
    EXPECT_FALSE(a->Mark.IstMarkiert);
    // Removing the last passage clears the selection.
    a->MarkStart(false, ps(23, 4), 0, TMousePos{});
    a->MarkStelleWeg(ps(23, 4));
    EXPECT_FALSE(a->Mark.IstMarkiert);
}

TEST_F(Markierung, ShiftWithACursorMoveStartsASubTextSelection)
{
    zeigen(0);
    a->SetC(2, 0);
    a->CMark(false);
    a->SetC(6, 0);
    a->CMark(true);
    EXPECT_TRUE(a->Mark.SubTextMode);
    EXPECT_TRUE(a->Mark.IstMarkiert);
    EXPECT_EQ(a->Mark.Von.Pos.Hervor, 2);
    EXPECT_EQ(a->Mark.Bis.Pos.Hervor, 5); // "Der HE": the blank does not count
    a->SetC(8, 0);
    a->CMark(true);
    EXPECT_EQ(a->Mark.Von.Pos.Hervor, 2);
    EXPECT_EQ(a->Mark.Bis.Pos.Hervor, 7);
    // A move without Shift removes it.
    a->SetC(1, 0);
    a->CMark(false);
    EXPECT_FALSE(a->Mark.IstMarkiert);
}

TEST_F(Markierung, HighlightsAreCreatedMergedAndDeleted)
{
    zeigen(0);
    a->MarkStart(true, ps(23, 1), 0, TMousePos{0, 0, 2});
    a->MarkDazu(ps(23, 1), TMousePos{0, 0, 6}, 0);
    a->HervorhebungAnlegen(1);
    EXPECT_EQ(hervorVon(ps(23, 1)), QStringLiteral("A2-6"));
    // An overlapping range of the same kind merges.
    a->MarkStart(true, ps(23, 1), 0, TMousePos{0, 0, 4});
    a->MarkDazu(ps(23, 1), TMousePos{0, 0, 9}, 0);
    a->HervorhebungAnlegen(1);
    EXPECT_EQ(hervorVon(ps(23, 1)), QStringLiteral("A2-9"));
    // A selection over three verses: the rest of the first, the middle
    // whole, the start of the last.
    a->MarkStart(true, ps(23, 2), 0, TMousePos{0, 0, 3});
    a->MarkDazu(ps(23, 4), TMousePos{0, 0, 5}, 0);
    a->HervorhebungAnlegen(2);
    EXPECT_EQ(hervorVon(ps(23, 2)), QStringLiteral("B3-"));
    EXPECT_EQ(hervorVon(ps(23, 3)), QStringLiteral("B"));
    EXPECT_EQ(hervorVon(ps(23, 4)), QStringLiteral("B-5"));
    // The display text shows them.
    EXPECT_TRUE(vorbereitet(ps(23, 3), QStringLiteral("\x01"
                                                      "abc"))
                    .contains(marke(0xC4)));
    // Deleting kind 2 in a passage selection touches only its verses.
    a->MarkClear();
    a->MarkStart(false, ps(23, 3), 0, TMousePos{});
    a->HervorhebungLoeschen(2);
    EXPECT_EQ(hervorVon(ps(23, 3)), QString());
    EXPECT_EQ(hervorVon(ps(23, 2)), QStringLiteral("B3-"));
    EXPECT_EQ(hervorVon(ps(23, 1)), QStringLiteral("A2-9"));
    // Kind 0 deletes every kind.
    a->MarkStart(false, ps(23, 1), 0, TMousePos{});
    a->MarkDazu(ps(23, 2), TMousePos{}, 0);
    a->HervorhebungLoeschen(0);
    EXPECT_EQ(hervorVon(ps(23, 1)), QString());
    EXPECT_EQ(hervorVon(ps(23, 2)), QString());
    EXPECT_EQ(hervorVon(ps(23, 4)), QStringLiteral("B-5"));
}

TEST(HervorString, EntriesAreRead)
{
    const auto e = HervorEintraege(QStringLiteral("A3-5B-7C"));
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].Typ, 1);
    EXPECT_EQ(e[0].Von, 3);
    EXPECT_EQ(e[0].Bis, 5);
    EXPECT_EQ(e[1].Typ, 2);
    EXPECT_EQ(e[1].Von, 0);
    EXPECT_EQ(e[1].Bis, 7);
    EXPECT_EQ(e[2].Typ, 3);
    EXPECT_EQ(e[2].Bis, kHervorBisEnde);
}

} // namespace
