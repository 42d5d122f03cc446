// The choice of editions for a parallel display: single windows or one
// comparison window, the page the user ends on remembered, and the entry
// routine that fills its result only on OK.

#include "core/configuration_io.h"
#include "shell/startup.h"
#include "shell/ui/parallel_display_dialog.h"
#include "tests/support/test_application.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <stdexcept>

namespace parallelanzeige {

class Parallelanzeige : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application object has to exist before any widget is built, so this comes first.
        testApplication("shell_tests");
        ASSERT_TRUE(dir.isValid());
        // The configuration lives in the fixture's own temporary directory, so a page stored by
        // one test does not reach the next.
        GlobalKfgObjekt = std::make_unique<TKnfData>(dir.path());
        for (size_t i = 0; i < 4; ++i) {
            // Captions has one entry more than BibList, at the front, so caption k belongs to
            // edition k - 1: caption 2 names edition 11.
            auswahl[i].BibList = {57, 11};
            auswahl[i].Captions = {QString(), QStringLiteral("Bibel57: Bibelausgabe 57"),
                                   QStringLiteral("WortNr11: Bibel mit Wortnummern 11")};
            // Gives the four columns the indexes 0, 1, 2 and 0, which the tests expect back
            // unchanged in VergleichErg.
            auswahl[i].Index = int(i % 3);
        }
    }
    // Released here because the fixture's members, the directory among them, are destroyed only
    // after TearDown.
    void TearDown() override { GlobalKfgObjekt.reset(); }
    // The last value of a field says whether it is enabled. The middle one is not, so the
    // positions that can be chosen are 0 and 2.
    std::vector<TEditionField> felder() const
    {
        return {{57, QStringLiteral("Bibelausgabe 57"), true},
                {12, QStringLiteral("Wörterbuch"), false},
                {11, QStringLiteral("Bibel mit Wortnummern 11"), true}};
    }
    QTemporaryDir dir;
    TParallelanzeigeAuswahl auswahl;
};

TEST_F(Parallelanzeige, SingleWindowsGiveTheCheckedEditionsInBoxOrder)
{
    TParallelanzeigeDlg d(felder());
    d.StartTab(0);
    d.Auswahl(auswahl);
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Übersetzungen für Parallelanzeige auswählen"));
    EXPECT_EQ(d.cxPageControl1->tabText(0), QStringLiteral("Einzelfenster"));
    EXPECT_EQ(d.cxPageControl1->tabText(1), QStringLiteral("Vergleichsfenster"));
    EXPECT_EQ(d.ButtonAnzeigen->toolTip(),
              QStringLiteral("Angaben auswerten und in einer neuen Textanzeige darstellen"));
    EXPECT_TRUE(d.TextausgabenBox->multiSelect());
    EXPECT_FALSE(d.TextausgabenBox->field(1)->isEnabled());
    EXPECT_EQ(d.TextausgabenBox->AnzahlMarkiert(), 0);
    EXPECT_EQ(d.ComboBoxBibel[1]->currentIndex(), 1);
    EXPECT_EQ(d.ComboBoxBibel[2]->currentText(), auswahl[2].Captions.at(2));
    // Checked after show(), which clears all checks, and in reverse order. The result must still
    // be 57 before 11, as the fields stand in the box.
    d.TextausgabenBox->setChecked(2, true);
    d.TextausgabenBox->setChecked(0, true);
    d.ButtonAnzeigen->click();
    ASSERT_EQ(d.result(), QDialog::Accepted);
    TParallelanzeigeDialogResult r;
    d.ErgebnisFuellen(r);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.Typ, einzelfenster);
    EXPECT_EQ(r.Einzel, (QList<int32_t>{57, 11}));
    // The comparison columns are filled in on the single-window page too, so a caller has to go by
    // Typ to know which part applies.
    EXPECT_EQ(r.VergleichErg, (TVergleichErgebnis{0, 1, 2, 0}));
    EXPECT_TRUE(r.BibList.isEmpty());
    EXPECT_EQ(GlobalKfgObjekt->GetInt(kiVergleichWahl), 0);
}

TEST_F(Parallelanzeige, StartTabOneShowsTheComparisonAndOkStoresIt)
{
    TParallelanzeigeDlg d(felder());
    d.StartTab(1);
    d.Auswahl(auswahl);
    d.show();
    EXPECT_EQ(d.cxPageControl1->currentIndex(), 1);
    // Column 3 starts at index 0, so the 2 found in the result can only come from this change.
    d.ComboBoxBibel[3]->setCurrentIndex(2);
    d.ButtonAnzeigen->click();
    TParallelanzeigeDialogResult r;
    d.ErgebnisFuellen(r);
    EXPECT_EQ(r.Typ, vergleichsfenster);
    EXPECT_EQ(r.VergleichErg[3], 2);
    EXPECT_EQ(GlobalKfgObjekt->GetInt(kiVergleichWahl), 1);
    // Another start tab leaves the page as it is.
    d.StartTab(5);
    EXPECT_EQ(d.cxPageControl1->currentIndex(), 1);
}

TEST_F(Parallelanzeige, AnUnknownPageHasNoType)
{
    TParallelanzeigeDlg d(felder());
    d.cxPageControl1->addTab(new QWidget, QStringLiteral("Weitere"));
    d.cxPageControl1->setCurrentIndex(2);
    // Caught by hand because the message is checked as well as the type. ADD_FAILURE covers the
    // case that Typ() returns normally.
    try {
        d.Typ();
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error &e) {
        EXPECT_STREQ(e.what(), "TParallelanzeigeDlg.Typ()");
    }
}

TEST_F(Parallelanzeige, ShowingUnchecksEveryFieldAndFocusesTheFirstEnabledOne)
{
    TParallelanzeigeDlg eine({{57, QStringLiteral("Bibelausgabe 57"), true}});
    eine.TextausgabenBox->setMultiSelect(true);
    // Set before show() on purpose: the check has to be gone afterwards, even with just one field.
    eine.TextausgabenBox->setChecked(0, true);
    eine.show();
    EXPECT_FALSE(eine.TextausgabenBox->field(0)->isChecked());
    TParallelanzeigeDlg d(
        {{12, QStringLiteral("Wörterbuch"), false}, {57, QStringLiteral("Bibelausgabe 57"), true}});
    d.TextausgabenBox->setMultiSelect(true);
    d.TextausgabenBox->setChecked(1, true);
    d.StartTab(0);
    d.show();
    EXPECT_EQ(d.TextausgabenBox->AnzahlMarkiert(), 0);
    // focusWidget() of the dialog names the child chosen for the focus even if the window is not
    // active, so no waiting is needed. Field 0 is disabled, which makes field 1 the first
    // candidate.
    EXPECT_EQ(d.focusWidget(), d.TextausgabenBox->field(1));
    // Several editions may be checked, and the switch for that is not offered.
    EXPECT_TRUE(d.TextausgabenBox->MultiSelect());
    EXPECT_FALSE(d.TextausgabenBox->CheckBoxMulti->isVisible());
    TParallelanzeigeDlg vergleich(felder());
    vergleich.StartTab(1);
    vergleich.show();
    EXPECT_EQ(vergleich.cxPageControl1->currentIndex(), 1);
}

TEST_F(Parallelanzeige, TheEntryFillsTheResultOnlyOnOk)
{
    // Queues a click for a dialog that is not open yet. The entry routine blocks while its dialog
    // is modal, and the dialog's event loop then runs the queued call, so druecken must come
    // before the routine.
    auto druecken = [](const char *knopf) {
        QMetaObject::invokeMethod(
            qApp,
            [knopf] {
                if (auto *d = qobject_cast<TParallelanzeigeDlg *>(
                        QApplication::activeModalWidget()))
                    d->findChild<QPushButton *>(QString::fromLatin1(knopf))->click();
            },
            Qt::QueuedConnection);
    };
    ASSERT_TRUE(GlobalParallelanzeigeDialog);
    TParallelanzeigeDialogResult r;
    // Old values are put in first, so that the cancelled call has to clear them: ok becomes false
    // and the 4 disappears from Einzel.
    r.ok = true;
    r.Einzel = {4};
    druecken("ButtonAbbruch");
    GlobalParallelanzeigeDialog(nullptr, 1, auswahl, r);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.Einzel.isEmpty());
    druecken("ButtonAnzeigen");
    GlobalParallelanzeigeDialog(nullptr, 1, auswahl, r);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.Typ, vergleichsfenster);
    // Nothing was changed in the dialog, so the indexes passed in with auswahl come back as they
    // were.
    EXPECT_EQ(r.VergleichErg, (TVergleichErgebnis{0, 1, 2, 0}));
}

} // namespace parallelanzeige
