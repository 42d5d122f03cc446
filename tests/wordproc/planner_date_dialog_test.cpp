/*
 * Tests the date list and the dialog that let a user pick a day from a planner periodical. The
 * fixture fills a small calendar, from which TagListeBauen makes rows of days; the dialog shows
 * them, and the selected row yields a record, its readings and the template buttons. The tests set
 * the date and mode flags before Zeigen, which builds the list. The check boxes travel through the
 * global settings, so the fixture resets those around every test.
 */
#include "wordproc/ui/planner_date_dialog.h"

#include "core/configuration_record.h"
#include "core/program_state.h"
#include "shell/ui/main_form_dialogs.h"
#include "shell/ui/service_form_hook.h"

#include "tests/support/test_application.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace planner_date_dialog_test {

// A periodical with an item on every Sunday, two on 24 December, a feast on
// 25 December and a weekday item on the Monday after the first Advent.
void kalenderFuellen(TTerminTxkp &W)
{
    QStringList z{
        QStringLiteral("\u00a7#"),
        QStringLiteral("C|24.12|1|7|Jes 9,1-6+Lk 2,1-14|Weihnachten\\In der Heiligen Nacht"),
        QStringLiteral("C|24.12|1|8|Jes 62,1-5|Weihnachten\\Am Abend"),
        QStringLiteral("C|25.12|1|5|Jes 52,7-10|{Weihnachten}\\Am Tag"),
        QStringLiteral("a|A+1|5|4|Jes 4,2-6|Montag der 1. Adventswoche")};
    // Offsets are days from the first Sunday of Advent: k = -52 gives "A-364" with number 1, k = 1
    // gives "A+7" with number 54. The range reaches a year back, so the Sundays before the next
    // Advent exist as well.
    for (int k = -52; k <= 4; ++k)
        z << QStringLiteral("Z|A%1%2|3|3|Ps %3|Sonntag %3")
                 .arg(k < 0 ? QStringLiteral("-") : QStringLiteral("+"))
                 .arg(std::abs(k) * 7)
                 .arg(k + 53);
    W.Terminliste.Zeilen = z;
}

class TerminDialog : public ::testing::Test {
protected:
    QCoreApplication &app = testApplication("wordproc_tests");
    TTerminTxkp werk;
    void SetUp() override
    {
        kalenderFuellen(werk);
        // The dialog keeps its check boxes in the settings.
        if (GlobalState.FKfg)
            GlobalState.FKfg->Termine = TKfgTermine();
    }
    void TearDown() override
    {
        if (GlobalState.FKfg)
            GlobalState.FKfg->Termine = TKfgTermine();
    }
};

TEST_F(TerminDialog, FilterListsTwentyOneSundaysAndFeastsFromAMonday)
{
    const TTagListe l = TagListeBauen(werk, QDate(2025, 12, 1), true);
    // The limit is 21 rows, not days: 24 December takes two of them, so 20 different days are
    // listed.
    ASSERT_EQ(l.size(), 21u);
    EXPECT_EQ(l.front().Datum, QDate(2025, 12, 7));
    int zweite = 0;
    for (const TTagEintrag &e : l) {
        const bool fest = e.Datum == QDate(2025, 12, 24) || e.Datum == QDate(2025, 12, 25);
        EXPECT_TRUE(e.Datum.dayOfWeek() == Qt::Sunday || fest) << e.Datum.toString().toStdString();
        // Nr is the day of the year counted from zero, so 7 December 2025, day 341, has 340.
        EXPECT_EQ(e.Nr, e.Datum.dayOfYear() - 1);
        zweite += e.AnlassAmTag == TAnlassAmTag::zweit;
    }
    EXPECT_EQ(zweite, 1);
    // Without the filter every day is a row, the Monday's weekday item first.
    const TTagListe alle = TagListeBauen(werk, QDate(2025, 12, 1), false);
    ASSERT_EQ(alle.size(), 21u);
    EXPECT_EQ(alle[1].Datum, QDate(2025, 12, 2));
}

TEST_F(TerminDialog, TheTwentyFirstDayBringsItsSecondItem)
{
    // Without the filter 24 December is the 21st day from 4 December on.
    const TTagListe l = TagListeBauen(werk, QDate(2025, 12, 4), false);
    // Rows are counted between days: the 21st row is 24 December, and its second item still
    // follows as row 22 instead of being cut off.
    ASSERT_EQ(l.size(), 22u);
    EXPECT_EQ(l[20].Datum, QDate(2025, 12, 24));
    EXPECT_EQ(l[21].AnlassAmTag, TAnlassAmTag::zweit);
}

TEST_F(TerminDialog, HolyNightRowGivesTheRecordWithItsTimeOfDay)
{
    TTerminDlg d(nullptr, &werk);
    d.Termin = QDate(2025, 12, 24);
    d.Zeigen();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Termine Katholische Leseordnung"));
    // The N after the date comes from the title "In der Heiligen Nacht"; "Am Abend" in the next
    // row gives no letter.
    EXPECT_TRUE(d.Rueckgabe.startsWith(QStringLiteral("24.12.2025N|Mi|C|")))
        << d.Rueckgabe.toStdString();
    EXPECT_EQ(d.Tageszeit, QStringLiteral("N"));
    EXPECT_EQ(d.EditStellen->text(), QStringLiteral("Jes 9,1-6;Lk 2,1-14"));
    EXPECT_EQ(d.Grid->item(0, 3)->text(), QStringLiteral("Weihnachten"));
    EXPECT_EQ(d.Grid->item(0, 2)->text(), QStringLiteral("C"));
    // The second item of the day, chosen without being painted.
    d.Grid->setCurrentCell(1, 0);
    EXPECT_TRUE(d.Rueckgabe.startsWith(QStringLiteral("24.12.2025|Mi|C|Weihnachten\\Am Abend|")));
    EXPECT_EQ(d.AktDatum, QDate(2025, 12, 24));
    d.Grid->setCurrentCell(2, 0);
    EXPECT_EQ(d.Grid->item(2, 3)->text(), QStringLiteral("Weihnachten"));
    EXPECT_TRUE(d.ButtonOk->isVisibleTo(&d));
}

TEST_F(TerminDialog, TemplateButtonsOnlyForSundaysAndFeastDays)
{
    TTerminDlg d(nullptr, &werk);
    d.Termin = QDate(2025, 12, 1);
    d.IsVorlagen = true;
    d.Zeigen();
    EXPECT_FALSE(d.ButtonOk->isVisibleTo(&d));
    EXPECT_TRUE(d.CheckVorlageAusgefuellt->isVisibleTo(&d));
    EXPECT_FALSE(d.ButtonWochentage->isVisibleTo(&d));
    // The Monday's item names template 4, but a weekday offers none.
    EXPECT_EQ(d.Grid->rowCount(), 21);
    EXPECT_FALSE(d.ButtonEucharistie->isVisibleTo(&d));
    // Rows run daily from 1 December, so index 6 is the 7th. Its calendar line names template 3,
    // which the button label shows and the click returns after a W.
    d.Grid->setCurrentCell(6, 0); // Sunday 7 December
    ASSERT_TRUE(d.ButtonEucharistie->isVisibleTo(&d));
    EXPECT_EQ(d.ButtonWortGottes->text(), QStringLiteral("&Wort-Gottes-Feier 3"));
    d.ButtonWortGottes->click();
    EXPECT_EQ(d.result(), 1);
    EXPECT_EQ(d.Vorlage, QStringLiteral("W3"));
}

TEST_F(TerminDialog, PagingMovesTheListAndRepeatsWhileHeld)
{
    TTerminDlg d(nullptr, &werk);
    d.Termin = QDate(2025, 12, 1);
    d.Zeigen();
    QPushButton *woche = d.Blaettern[6];
    EXPECT_TRUE(woche->autoRepeat());
    EXPECT_EQ(woche->autoRepeatDelay(), 500);
    EXPECT_EQ(woche->autoRepeatInterval(), 100);
    // Paging hangs on pressed, not clicked, which lets auto-repeat go on while the button is held.
    emit woche->pressed();
    EXPECT_EQ(d.TopDatum, QDate(2025, 12, 8));
    EXPECT_EQ(d.DownButton, woche);
    // Index 1 steps by month and index 0 by year, with the flag giving the direction; the calls
    // build on each other's date.
    d.Blaettern_(1, false);
    EXPECT_EQ(d.TopDatum, QDate(2025, 11, 8));
    d.Blaettern_(0, true);
    EXPECT_EQ(d.TopDatum, QDate(2026, 11, 8));
    // "Tag" with the filter walks on to the next listed day.
    d.CheckNurFeiertage->setChecked(true);
    d.TopDatum = QDate(2025, 12, 21);
    d.Blaettern_(3, true);
    EXPECT_EQ(d.TopDatum, QDate(2025, 12, 24));
    EXPECT_EQ(d.Grid->item(0, 0)->text(), QStringLiteral("24.12.2025"));
}

TEST_F(TerminDialog, RowColoursAndTheWeekdayButton)
{
    TTagDaten feiertag;
    feiertag.Feiertag = true;
    const TTagDaten werktag;
    // The weekend comes before the feast: Saturday 6 December keeps its own colour though marked
    // as a feast, while Thursday the 25th takes the feast colour.
    EXPECT_EQ(TagHintergrund({QDate(2025, 12, 7)}, werktag), 0xC0C0FF);
    EXPECT_EQ(TagHintergrund({QDate(2025, 12, 6)}, feiertag), 0xC0FFC0);
    EXPECT_EQ(TagHintergrund({QDate(2025, 12, 25)}, feiertag), 0xE0FFFF);
    EXPECT_EQ(TagHintergrund({QDate(2025, 12, 2)}, werktag), 0xFFFFFF);

    TTerminDlg d(nullptr, &werk);
    d.IsVorlagen = true;
    d.IsWochentage = true;
    d.Zeigen();
    ASSERT_TRUE(d.ButtonWochentage->isVisibleTo(&d));
    d.ButtonWochentage->click();
    EXPECT_EQ(d.Vorlage, QStringLiteral("E9"));
}

TEST_F(TerminDialog, CheckBoxesComeFromTheSettingsAndGoBackOnlyAfterShowing)
{
    TKnfLowData kfg;
    TKnfLowData *vorher = GlobalState.FKfg;
    GlobalState.FKfg = &kfg;
    kfg.Termine.NurFeiertage = true;
    kfg.Termine.VorlageAusgefuellt = true;
    {
        TTerminDlg nie(nullptr, &werk);
        // This dialog is never shown, so its changed box must not reach the settings when it is
        // destroyed.
        nie.CheckNurFeiertage->setChecked(false);
    }
    EXPECT_TRUE(kfg.Termine.NurFeiertage);
    {
        TTerminDlg d(nullptr, &werk);
        d.Termin = QDate(2025, 12, 1);
        d.Zeigen();
        EXPECT_TRUE(d.CheckNurFeiertage->isChecked());
        EXPECT_TRUE(d.CheckVorlageAusgefuellt->isChecked());
        // The filter was on while the list was built.
        EXPECT_EQ(d.TagListe.front().Datum, QDate(2025, 12, 7));
        // Unticking rebuilds the list at once; the setting itself is checked after the dialog has
        // been destroyed at the end of the block.
        d.CheckNurFeiertage->setChecked(false);
        EXPECT_EQ(d.TagListe.front().Datum, QDate(2025, 12, 1));
    }
    EXPECT_FALSE(kfg.Termine.NurFeiertage);
    EXPECT_TRUE(kfg.Termine.VorlageAusgefuellt);
    // The local settings object ends with this test, so the global pointer must go back first.
    GlobalState.FKfg = vorher;
}

} // namespace planner_date_dialog_test
