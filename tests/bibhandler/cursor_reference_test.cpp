// The reference at the cursor: the cursor line's text, the text kind at
// each column of a fixture verse, cross-reference letters, word numbers and
// grammar abbreviations.

#include "tests/bibhandler/display_fixture.h"

#include "bibhandler/display/cursor_reference.h"
#include "bibhandler/display/display_model.h"

namespace {

class Cursor : public DisplayTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DisplayTest::SetUp());
        text = std::make_unique<TTextUni>();
        text->Init();
    }
    // One wide line per verse, all kinds 1 to 11 shown.
    void zeigen(const TStelle &Von, const TStelle &Bis)
    {
        TStil s;
        // Kind n has bit n - 1, so the eleven lowest bits cover kinds 1 to 11.
        s.Arten = 0x7FF;
        s.Vers = kVersListOnly;
        a->SetStil(s);
        a->TakeList(*ergebnis({{Von, Bis}}));
        // At 10 pixels a character this leaves room for 500, so the fixture verses shown here do
        // not wrap.
        a->Textbreite = 5000;
        a->Layout(TPoint{255, 5});
    }
    // The shown characters of line 0 from column 0.
    QString zeile0()
    {
        int p = 0, m = 0, x = 0;
        a->SetC(0, 0);
        a->HoleCursorText(*text, p, m, x);
        QString r;
        // The walk starts with the description stored for the line and works on a copy, so the
        // codes it meets do not alter the model.
        TTextBeschreibung tb = a->ZInfo[0].TB;
        for (int i = p; i < text->Laenge; ++i) {
            const char16_t c = text->Puffer[size_t(i)];
            // Codes below 32 take up no column. When TextBeschreibungSet reports that a code used
            // the following character as its argument, that character is skipped too; otherwise it
            // would appear as text and shift every later column.
            if (c < 32) {
                if (TGetObj::TextBeschreibungSet(tb, c, text->Zeichen(i + 1)))
                    ++i;
            } else if (a->Stil().Arten & tb.XbMaske) {
                r += QChar(c);
            }
        }
        return r;
    }
    int artBei(int Spalte, TypSC tc = azCursor)
    {
        a->SetC(Spalte, 0);
        TVerweisInfo info;
        info.tc = tc;
        a->HoleVerweisBeiCaret(info);
        // Clears any error the lookup left, so that one column cannot affect the next.
        LoescheFehler();
        return info.TextArt;
    }
    std::unique_ptr<TTextUni> text;
};

TEST_F(Cursor, TheKindAtEachColumnOfAVerse)
{
    zeigen(ps(22, 1), ps(22, 1));
    const QString z = zeile0();
    ASSERT_TRUE(z.startsWith(QStringLiteral("Mein Gotta, warumb hast"))) << z.toStdString();
    const int a1 = int(z.indexOf(QLatin1Char('a'), 8));
    // The reference text opens with " a) ", four characters ahead of "Mt 27", hence the verweis -
    // 4 below.
    const int verweis = int(z.indexOf(QStringLiteral("Mt 27")));
    ASSERT_GT(verweis, 0);
    for (int spalte = 0; spalte < z.size(); ++spalte) {
        int erwartet = kArtNormal;
        if (spalte == a1 || spalte == z.indexOf(QLatin1Char('b'), a1))
            erwartet = 3;
        else if (spalte >= verweis - 4)
            erwartet = kArtVerweisText;
        EXPECT_EQ(artBei(spalte), erwartet) << "column " << spalte;
    }
    // At or beyond the end only the passage is filled in.
    a->SetC(int(z.size()), 0);
    TVerweisInfo info;
    a->HoleVerweisBeiCaret(info);
    EXPECT_EQ(info.AufSt, ps(22, 1));
    EXPECT_TRUE(info.FText.isEmpty());
}

TEST_F(Cursor, AReferenceRunReportsKindFourInNormalText)
{
    zeigen(ps(24, 2), ps(24, 2));
    const QString z = zeile0();
    ASSERT_EQ(z, QStringLiteral("Siehe Joh 3,16 dort.")) << z.toStdString();
    EXPECT_EQ(artBei(2), kArtNormal);
    // "Joh 3,16" fills columns 6 to 13, so 7 and 12 are inside the run and 2 and 16 in the plain
    // text around it.
    EXPECT_EQ(artBei(7), kArtVerweisText);
    EXPECT_EQ(artBei(12), kArtVerweisText);
    EXPECT_EQ(artBei(16), kArtNormal);
}

TEST_F(Cursor, CursorTextPositions)
{
    zeigen(ps(23, 1), ps(23, 1));
    int p = 0, m = 0, h = 0, x = 0, r = 0;
    a->SetC(5, 0);
    a->HoleCursorTextH(*text, p, m, h, x, r);
    EXPECT_EQ(p, 0);
    EXPECT_EQ(r, 6); // code 1 and "Der H"
    // Highlight units leave out the blank: D, e, r and H make 4.
    EXPECT_EQ(h, 4);
    EXPECT_EQ(m, 1); // the run after code 1
}

TEST_F(Cursor, CrossReferenceLettersTakeTheirPartOfTheReferenceText)
{
    zeigen(ps(22, 1), ps(22, 1));
    QString s;
    // A letter's part runs from behind its bracket to the next letter, or to the end for the last
    // one, without the blanks around it.
    a->HoleParallelText(QLatin1Char('a'), s);
    EXPECT_EQ(s, QStringLiteral("Mt 27,46"));
    a->HoleParallelText(QLatin1Char('b'), s);
    EXPECT_EQ(s, QStringLiteral("Mk 15,34"));
}

TEST_F(Cursor, WordNumbersAndGrammarAbbreviations)
{
    zeigen(ps(22, 3), ps(22, 3));
    auto erg = NeuesErgebnis(0);
    int art = -1;
    // The leading control code selects the branch: 10 for word numbers, 11 for grammar, 5 for
    // notes. The four digits split into chapter and verse, so 1234 becomes 12,34 in book 77.
    a->HoleVerweisErg(art, *erg, QString(QChar(10)) + QStringLiteral("(1234)"));
    EXPECT_EQ(art, 1);
    ASSERT_EQ(erg->GetListe()->Count(), 1);
    EXPECT_EQ(erg->GetListe()->GetAlsEinzel(0), TStelle::Create(1, 77, 12, 34));
    a->HoleVerweisErg(art, *erg, QString(QChar(10)) + QStringLiteral("(1234,5678)"));
    // Two entries and not three: each call replaces the contents of the result it is given.
    ASSERT_EQ(erg->GetListe()->Count(), 2);
    EXPECT_EQ(erg->GetListe()->GetAlsEinzel(1), TStelle::Create(1, 77, 56, 78));
    // The verse in chapter 1 is the abbreviation's number in the grammar table, for example 40 for
    // "pf" and 59 for "ub". The passages in chapter 2 come in addition, and different
    // abbreviations can share one, as "a" and "ifap" share 2,2.
    const struct {
        const char *kuerzel;
        std::vector<TStelle> stellen;
    } faelle[] = {
        {"pf", {TStelle::Create(1, 78, 1, 40), TStelle::Create(1, 78, 2, 32)}},
        {"ifap",
         {TStelle::Create(1, 78, 1, 17), TStelle::Create(1, 78, 2, 2),
          TStelle::Create(1, 78, 2, 15), TStelle::Create(1, 78, 2, 31)}},
        {"a", {TStelle::Create(1, 78, 1, 2), TStelle::Create(1, 78, 2, 2)}},
        {"ub", {TStelle::Create(1, 78, 1, 59), TStelle::Create(1, 78, 2, 45)}},
        {"xyz", {}},
    };
    for (const auto &f : faelle) {
        a->HoleVerweisErg(art, *erg, QString(QChar(11)) + QString::fromLatin1(f.kuerzel));
        // The code alone decides the kind, so the unknown "xyz" still reports 3, with an empty
        // list.
        EXPECT_EQ(art, 3) << f.kuerzel;
        ASSERT_EQ(erg->GetListe()->Count(), int(f.stellen.size())) << f.kuerzel;
        for (size_t i = 0; i < f.stellen.size(); ++i)
            EXPECT_EQ(erg->GetListe()->GetAlsEinzel(int(i)), f.stellen[i]) << f.kuerzel << " " << i;
    }
    // A note letter names the cursor's verse.
    a->HoleVerweisErg(art, *erg, QString(QChar(5)) + QStringLiteral("A"));
    EXPECT_EQ(art, 2);
    ASSERT_EQ(erg->GetListe()->Count(), 1);
    EXPECT_EQ(erg->GetListe()->GetAlsEinzel(0), ps(22, 3));
    // Anything else names nothing.
    a->HoleVerweisErg(art, *erg, QStringLiteral("Q"));
    EXPECT_EQ(art, 0);
}

TEST(Grammatik, TheTableIsReadColumnByColumn)
{
    const auto &t = GrammatikKuerzel();
    // The 58 entries carry the numbers 2 to 59, which keeps 0 free for "not found". Lookup is
    // case-sensitive, so "PF" misses although "pf" is 40.
    ASSERT_EQ(t.size(), 58u);
    EXPECT_EQ(GrammatikEintrag(QStringLiteral("a")), 2);
    EXPECT_EQ(GrammatikEintrag(QStringLiteral("ifgn")), 19);
    EXPECT_EQ(GrammatikEintrag(QStringLiteral("opt")), 39);
    EXPECT_EQ(GrammatikEintrag(QStringLiteral("pf")), 40);
    EXPECT_EQ(GrammatikEintrag(QStringLiteral("ub")), 59);
    EXPECT_EQ(GrammatikEintrag(QStringLiteral("PF")), 0);
}

} // namespace
