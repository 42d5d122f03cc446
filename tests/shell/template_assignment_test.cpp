// Display templates per edition: the assignments that modules bring along
// complete the list, a line goes back to its module's assignment or away,
// and the dialog edits a working copy that only OK hands to the settings.

#include "core/configuration_io.h"
#include "shell/ui/template_assignment_dialog.h"
#include "tests/support/test_application.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vorlagenzuordnung {

// Bible numbers the catalogue names: 57 "Bibelausgabe 57", 11 "Bibel mit
// Wortnummern 11".
constexpr int32_t kModulWerk = 57;
// This work has no assignment of its own: werke() gives it false and an empty path. Completing
// therefore passes over it, and a reset deletes its line instead of refilling it.
constexpr int32_t kEinfachesWerk = 11;

// Each test works on its own temporary folder holding one INF file, so the numbers a module brings
// along are known exactly and no installed edition plays a part.
class Vorlagenzuordnung : public ::testing::Test {
protected:
    // The ASSERTs stand here because a fatal failure in SetUp keeps the test body from running
    // against a missing file. The local QFile closes at the end of the function, so the text is on
    // disk before a test hands the path on.
    void SetUp() override
    {
        testApplication("shell_tests");
        ASSERT_TRUE(dir.isValid());
        inf = dir.filePath(QStringLiteral("Bibel57.inf"));
        QFile f(inf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Ten numbers, the first being 0. In the list, the Bible number stands in its place, so
        // for work 57 the tests expect "57,2,3,5,5,5,6,10,10,11,".
        f.write("[Verschiedenes]\nVorlagenzuordnung=0,2,3,5,5,5,6,10,10,11,\n");
    }
    TZuordnungsWerke werke() const
    {
        // The flag and the path belong together: only the entry with true names an INF file to
        // read the assignment from.
        return {{kModulWerk, QStringLiteral("Bibelausgabe 57"), true, inf},
                {kEinfachesWerk, QStringLiteral("Bibel mit Wortnummern 11"), false, QString()}};
    }
    // Removes the folder when the fixture goes, so the path in inf is good only during the test.
    QTemporaryDir dir;
    QString inf;
};

TEST_F(Vorlagenzuordnung, CompletingAddsTheDefaultLineAndTheModulesOwnLines)
{
    TVorlagenZuordnung l;
    VorlagenZuordnungErgaenzen(l, werke());
    ASSERT_EQ(l.Count(), 2);
    EXPECT_EQ(l.HoleBibNr(0), 0);
    EXPECT_EQ(l.GetIniString(1), QStringLiteral("57,2,3,5,5,5,6,10,10,11,"));
    // A line the user has already keeps his numbers.
    l.Setze(1, 2, 7);
    // Completing again must be harmless: it finds 57 by its line, adds no second one and leaves
    // the 7 alone, although the INF file has another number there.
    VorlagenZuordnungErgaenzen(l, werke());
    EXPECT_EQ(l.Count(), 2);
    EXPECT_EQ(l.HoleVorlageNummer(1, 2), 7);
}

TEST_F(Vorlagenzuordnung, WithoutABibleHandlerNothingIsCompletedOrReset)
{
    TVorlagenZuordnung l;
    // The call without a list of works has no module to ask, so not even the default line is
    // added.
    VorlagenZuordnungErgaenzen(l);
    EXPECT_EQ(l.Count(), 0);
    l.AddIniString(QString(), 0);
    l.AddBibNr(kEinfachesWerk);
    // With werke() the same reset would delete the line of work 11. Without works it must leave
    // it, since nothing tells whether the edition has an assignment.
    VorlagenZuordnungZuruecksetzen(l, 1);
    EXPECT_EQ(l.Count(), 2);
}

TEST_F(Vorlagenzuordnung, ResettingRestoresTheModuleOrDeletesTheLine)
{
    TVorlagenZuordnung l;
    l.AddIniString(QString(), 0);
    l.AddBibNr(kModulWerk);
    l.AddBibNr(kEinfachesWerk);
    l.AddBibNr(4); // not loaded
    VorlagenZuordnungZuruecksetzen(l, 1, werke());
    EXPECT_EQ(l.GetIniString(1), QStringLiteral("57,2,3,5,5,5,6,10,10,11,"));
    VorlagenZuordnungZuruecksetzen(l, 2, werke());
    ASSERT_EQ(l.Count(), 3);
    EXPECT_EQ(l.HoleBibNr(2), 4);
    // Bible 4 is not among the works passed in, so its line is neither refilled nor deleted.
    VorlagenZuordnungZuruecksetzen(l, 2, werke());
    EXPECT_EQ(l.Count(), 3);
}

class VorlagenzuordnungDialog : public Vorlagenzuordnung {
protected:
    // Leaves the settings with four lines: 0 the default, 1 the unnamed Bible 99998, 2 work 57, 3
    // work 11. The dialog tests count on these indexes.
    void SetUp() override
    {
        Vorlagenzuordnung::SetUp();
        kfg.VorlagenZuordnung->AddIniString(QString(), 0);
        // A line whose Bible number the catalogue does not name is not listed.
        kfg.VorlagenZuordnung->AddIniString(QStringLiteral("99998,1,1,1,1,1,1,1,1,1,"), 0);
        // The second argument replaces the leading 0 of the text, so this line reads back with 57
        // in front. The line before passes 0 and keeps the 99998 from its text.
        kfg.VorlagenZuordnung->AddIniString(QStringLiteral("0,2,3,5,5,5,6,10,10,11,"), kModulWerk);
        kfg.VorlagenZuordnung->AddBibNr(kEinfachesWerk);
        // Taken after the last line is in and before a dialog exists; tests compare against it to
        // show that nothing was changed.
        gespeichert = kfg.VorlagenZuordnung->Data;
        // Gives the templates names that carry their number, so a panel's text tells which number
        // was looked up.
        for (int i = 1; i <= 18; ++i)
            kfg.Vorlage(i).Bez = QStringLiteral("Vorlage %1").arg(i);
    }
    TKnfHighData kfg;
    QStringList gespeichert;
};

TEST_F(VorlagenzuordnungDialog, ListsTheEditionsWithTheirTextsAndRowNames)
{
    TVorlagenZuordnungDlg d(kfg, werke());
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Zuordnung der Vorlagen"));
    ASSERT_EQ(d.ListBox->count(), 3);
    EXPECT_EQ(d.ListBox->item(0)->text(), QStringLiteral("<<< Standard >>>"));
    EXPECT_EQ(d.ListBox->item(1)->text(), QStringLiteral("Bibelausgabe 57"));
    EXPECT_EQ(d.ListBox->item(2)->text(), QStringLiteral("Bibel mit Wortnummern 11"));
    // The item after the unlisted line still names its own line.
    EXPECT_EQ(d.ZeileVonEintrag(1), 2);
    EXPECT_EQ(d.ZeileVonEintrag(2), 3);
    EXPECT_EQ(d.ListBox->currentRow(), 0);
    EXPECT_EQ(d.Panel[1]->text(), QStringLiteral(" Vorlage 1"));
    EXPECT_EQ(d.Panel[3]->text(), QStringLiteral(" Vorlage 4"));
    EXPECT_EQ(d.BitBtnHinzufuegen->text(), QStringLiteral("Hi&nzu"));
    EXPECT_EQ(d.BitBtnEdit[9]->toolTip(), QStringLiteral("Zuordnung ändern"));
    // The standard line is selected on opening. It can be neither deleted nor reset, so both
    // buttons are off.
    EXPECT_FALSE(d.BitBtnLoeschen->isEnabled());
    EXPECT_FALSE(d.BitBtnStandard->isEnabled());
    // The row labels are looked up by their text among all child labels, as the test has no member
    // to reach them by.
    const auto labels = d.findChildren<QLabel *>();
    const bool beschriftet = std::any_of(labels.begin(), labels.end(), [](QLabel *l) {
        return l->text() == QStringLiteral("Beim Öffnen einer Formularvorlage");
    });
    EXPECT_TRUE(beschriftet);
}

TEST_F(VorlagenzuordnungDialog, StandardRestoresTheModulesNumbersAfterAnEdit)
{
    TVorlagenZuordnungDlg d(kfg, werke());
    // Stands in for the template choice and answers 14 at once, so the click does not wait for a
    // user. It must be set before the click.
    d.VorlageWaehlen = [](QWidget *) { return 14; };
    d.show();
    d.ListBox->setCurrentRow(1);
    EXPECT_TRUE(d.BitBtnStandard->isEnabled());
    // An edition with a module assignment can be reset but not deleted; for work 11, row 2,
    // deleting is allowed.
    EXPECT_FALSE(d.BitBtnLoeschen->isEnabled());
    d.BitBtnEdit[4]->click();
    EXPECT_EQ(d.TmpVorlagenZuordnung.HoleVorlageNummer(2, 5), 14);
    EXPECT_EQ(d.Panel[4]->text(), QStringLiteral(" Vorlage 14"));
    d.BitBtnStandard->click();
    EXPECT_EQ(d.TmpVorlagenZuordnung.GetIniString(2), QStringLiteral("57,2,3,5,5,5,6,10,10,11,"));
    // The reset must keep the selection on the edition it was made for.
    EXPECT_EQ(d.ListBox->currentRow(), 1);
}

TEST_F(VorlagenzuordnungDialog, DeleteRemovesTheLineOfTheSelectedEditionOnly)
{
    TVorlagenZuordnungDlg d(kfg, werke());
    d.show();
    d.ListBox->setCurrentRow(2);
    ASSERT_TRUE(d.BitBtnLoeschen->isEnabled());
    d.BitBtnLoeschen->click();
    EXPECT_LT(d.TmpVorlagenZuordnung.SucheBibNr(kEinfachesWerk), 0);
    EXPECT_GE(d.TmpVorlagenZuordnung.SucheBibNr(kModulWerk), 0);
    // The hidden line has to survive. Deleting by the row index 2 instead of the line index 3
    // would have removed work 57.
    EXPECT_GE(d.TmpVorlagenZuordnung.SucheBibNr(99998), 0);
    ASSERT_EQ(d.ListBox->count(), 2);
    EXPECT_EQ(d.ListBox->currentRow(), 0);
}

TEST_F(VorlagenzuordnungDialog, ACancelledChoiceChangesNothing)
{
    TVorlagenZuordnungDlg d(kfg, werke());
    // A negative answer means the choice was cancelled, so no number may be written. Comparing the
    // whole data also shows that opening the dialog added no line.
    d.VorlageWaehlen = [](QWidget *) { return -1; };
    d.show();
    d.BitBtnEdit[1]->click();
    EXPECT_EQ(d.TmpVorlagenZuordnung.Data, gespeichert);
}

TEST_F(VorlagenzuordnungDialog, AddingGivesNewEditionsTheDefaultsAndSkipsKnownOnes)
{
    // Takes out the line of work 11, so that of the two works chosen below one is new and one is
    // known.
    kfg.VorlagenZuordnung->Delete(3);
    TVorlagenZuordnungDlg d(kfg, werke());
    d.TextausgabenWaehlen = [](QWidget *, const TZuordnungsWerke &, std::vector<int32_t> &l) {
        // The unknown work comes first on purpose: the known one after it must be skipped without
        // stopping the addition or taking the selection.
        l = {kEinfachesWerk, kModulWerk};
        return true;
    };
    d.show();
    d.BitBtnHinzufuegen->click();
    ASSERT_EQ(d.TmpVorlagenZuordnung.Count(), 4);
    EXPECT_EQ(d.TmpVorlagenZuordnung.GetIniString(3), QStringLiteral("11,1,1,4,4,4,7,9,9,8,"));
    EXPECT_EQ(d.TmpVorlagenZuordnung.GetIniString(2), QStringLiteral("57,2,3,5,5,5,6,10,10,11,"));
    EXPECT_EQ(d.ListBox->currentItem()->text(), QStringLiteral("Bibel mit Wortnummern 11"));
}

TEST_F(VorlagenzuordnungDialog, OkHandsTheCopyToTheSettingsAndCancelKeepsThem)
{
    {
        // The first dialog lives in its own block and is gone before the settings are checked, so
        // its destruction is covered too.
        TVorlagenZuordnungDlg d(kfg, werke());
        d.VorlageWaehlen = [](QWidget *) { return 3; };
        d.show();
        d.BitBtnEdit[2]->click();
        d.BitBtnAbbruch->click();
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
    EXPECT_EQ(kfg.VorlagenZuordnung->Data, gespeichert);
    EXPECT_FALSE(kfg.KfgChanged);
    TVorlagenZuordnungDlg d(kfg, werke());
    d.VorlageWaehlen = [](QWidget *) { return 3; };
    d.show();
    // The same edit as in the cancelled round; only the closing button differs, so the change in
    // the settings can come from OK alone.
    d.BitBtnEdit[2]->click();
    d.BitBtnOk->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(kfg.KfgChanged);
    EXPECT_EQ(kfg.VorlagenZuordnung->HoleVorlageNummer(0, 3), 3);
}

TEST_F(Vorlagenzuordnung, TheAddDialogOffersEveryEditionForOneChoice)
{
    TVorlagenzuordnungHinzuDlg d(werke());
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Textausgabe auswählen"));
    EXPECT_EQ(d.TextausgabenBox->title(), QStringLiteral("Textausgaben"));
    EXPECT_EQ(d.BitBtnAnzeigen->text(), QStringLiteral("Hinzu"));
    ASSERT_EQ(d.TextausgabenBox->fieldCount(), 2);
    EXPECT_EQ(d.TextausgabenBox->field(1)->text(), QStringLiteral("&2. Bibel mit Wortnummern 11"));
    EXPECT_TRUE(qobject_cast<QRadioButton *>(d.TextausgabenBox->field(0)));
    d.TextausgabenBox->setChecked(0, true);
    // The fields are radio buttons, so checking the second unchecks the first. One mark is left,
    // and index 0 among the marked ones is then work 11.
    d.TextausgabenBox->setChecked(1, true);
    EXPECT_EQ(d.TextausgabenBox->AnzahlMarkiert(), 1);
    EXPECT_EQ(d.TextausgabenBox->BibNrMarkiert(0), kEinfachesWerk);
    // The button panel must keep clear of the box, whose height depends on the number of editions.
    EXPECT_GE(d.PanelZiel->y(), d.TextausgabenBox->geometry().bottom() + 10);
    d.BitBtnAnzeigen->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

} // namespace vorlagenzuordnung
