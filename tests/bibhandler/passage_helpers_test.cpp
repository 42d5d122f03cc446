// The passage helpers of the windows.

#include "tests/bibhandler/search_fixture.h"

#include "bibhandler/handler/passage_helpers.h"
#include "core/message_dialogs.h"

namespace {

using namespace suche;

// Tests the free helpers for passages: plain and export text of a reference, moving a passage to
// another work, asking before long lists, and cleaning a list. The first three tests run on the
// fixture's works. The last uses a plain TEST because it only builds lists in memory, but it swaps
// a global function and has to put it back.
class Helfer : public HandlerTest {};

TEST_F(Helfer, PlainTextOfAReference)
{
    EXPECT_EQ(
        StellentextHolen(QStringLiteral("Joh 3,17-18"), QString(), 1),
        QStringLiteral("Denn Gott hat seinen Sohn nicht gesandt.\r\n"
                       "Wer an ihn glaubt, wird nicht gerichtet; der Vater liebt den Sohn.\r\n"));
    EXPECT_EQ(StellentextHolen(QStringLiteral("//Bibel2/Mt 1,1"), QString(), 1),
              QStringLiteral("Im Anfang schuf Gott Himmel und Erde.\r\n"));
    EXPECT_TRUE(StellentextHolen(QStringLiteral("Xyz 99"), QString(), 1).isEmpty());
    // Clears any error the unreadable reference left behind, so that the export checks start
    // without one.
    LoescheFehler();
    EXPECT_EQ(VerweisTextFuerExport(QString(), QStringLiteral("Joh 4,2"), QStringLiteral("")),
              QString());
    EXPECT_EQ(
        VerweisTextFuerExport(QString(), QStringLiteral("Joh 4,2"), QStringLiteral("verweis")),
        QStringLiteral("Joh 4,2"));
}

TEST_F(Helfer, MovingPassagesIntoAnotherWork)
{
    TStelle st = TStelle::Create(1, 53, 3, 16);
    // Only the work slot U changes, from 1 to 2; book 53, chapter 3 and verse 16 stay.
    StelleAufWerkUmstellen(st, 2);
    EXPECT_EQ(st, TStelle::Create(2, 53, 3, 16));
    auto erg = NeuesErgebnisStd();
    erg->GetListe()->SetModeBereich(true);
    erg->GetListe()->PutLastBereich(
        TStellenBereich::Create(TStelle::Create(1, 50, 1, 1), TStelle::Create(1, 50, 1, 3)));
    ListeAufWerkUmstellen(2, *erg);
    // Both ends are checked, because a range whose Von and Bis named different works would make no
    // sense.
    EXPECT_EQ(erg->GetListe()->GetAlsBereich(0).Von.U, 2);
    EXPECT_EQ(erg->GetListe()->GetAlsBereich(0).Bis.U, 2);
}

TEST_F(Helfer, AskingBeforeManyPassages)
{
    // Stands in for real dialogs: Antworten supplies the replies and Aufrufe records what was
    // asked, so the test runs without a user.
    auto dialoge = RegistriereAufzeichnendeTaskDialoge();
    TOperatorenStellenListe sl;
    sl.SetModeBereich(true);
    sl.PutLastBereich(
        TStellenBereich::Create(TStelle::Create(1, 53, 3, 1), TStelle::Create(1, 53, 3, 18)));
    // The single entry 3,1-18 counts as 18 verses, not as one. With limit 19 no question comes;
    // with limit 18 it does, so reaching the limit is enough.
    EXPECT_TRUE(FrageBeiVielenStellen(nullptr, sl, 19));
    EXPECT_TRUE(dialoge->Aufrufe.empty());
    dialoge->Antworten = {mrNo};
    EXPECT_FALSE(FrageBeiVielenStellen(nullptr, sl, 18));
    ASSERT_EQ(dialoge->Aufrufe.size(), 1u);
    EXPECT_TRUE(dialoge->Aufrufe[0].Msg.contains(QStringLiteral("18")))
        << dialoge->Aufrufe[0].Msg.toStdString();
    dialoge->Antworten = {mrYes};
    EXPECT_TRUE(FrageBeiVielenStellen(nullptr, sl, 5));
}

TEST(HelferOhneWerke, CleaningByTheSetting)
{
    // Builds a fresh list for each part, since cleaning changes the list in place: verses 18, 16,
    // 16 are both out of order and duplicated.
    auto unsortiert = [] {
        TOperatorenStellenListe l;
        l.PutLastEinzel(TStelle::Create(1, 53, 3, 18));
        l.PutLastEinzel(TStelle::Create(1, 53, 3, 16));
        l.PutLastEinzel(TStelle::Create(1, 53, 3, 16));
        return l;
    };
    TOperatorenStellenListe l = unsortiert();
    BereinigeListeNachEinstellung(l, false);
    EXPECT_EQ(l.Count(), 3);
    // Sorting and dropping the duplicate turn 18, 16, 16 into 16, 18.
    BereinigeListeNachEinstellung(l, true);
    ASSERT_EQ(l.Count(), 2);
    EXPECT_EQ(l.GetAlsBereich(0).Von.V, 16);
    // Without the sorting function the list is always cleaned.
    GlobalStellenlistenSortierbar = [] { return false; };
    l = unsortiert();
    BereinigeListeNachEinstellung(l, false);
    EXPECT_EQ(l.Count(), 2);
    // The function is global to the process, so later tests would see the changed one. The check
    // above is an EXPECT, which lets this line run even when it fails.
    GlobalStellenlistenSortierbar = [] { return true; };
}

} // namespace
