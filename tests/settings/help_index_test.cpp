// The dialog "Hilfethemen": the index finds topics by the beginning of
// their titles, the search by words; the chosen topic is shown.

#include "tests/settings/help_window_fixture.h"

#include "settings/ui/help_index_dialog.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

using namespace hilfefenster;

namespace hilfeindex_test {

class HilfeIndex : public HilfeFenster {
protected:
    // The dialog on the help work of the window, shown without its own loop.
    THilfeIndexDlg &dialog()
    {
        mitHilfeStarten();
        GlobalHelpManager->HilfeAufrufenData(kHilfeInhalt, 0, QString());
        EXPECT_NE(rahmen(), nullptr);
        EXPECT_TRUE(rahmen() && rahmen()->FHilfedaten);
        dlg = std::make_unique<THilfeIndexDlg>();
        dlg->Hilfedaten = rahmen()->FHilfedaten.get();
        dlg->show();
        dlg->activateWindow();
        processPendingEvents();
        return *dlg;
    }
    void tippen(QLineEdit *E, const QString &Text)
    {
        E->setFocus();
        E->setText(Text);
        processPendingEvents();
    }
    static QString gewaehlt(QListWidget *L)
    {
        return L->currentItem() && L->currentItem()->isSelected() ? L->currentItem()->text()
                                                                  : QString();
    }
    static QStringList eintraege(QListWidget *L)
    {
        QStringList r;
        for (int i = 0; i < L->count(); ++i)
            r << L->item(i)->text();
        return r;
    }
    void TearDown() override
    {
        dlg.reset();
        HilfeFenster::TearDown();
    }
    std::unique_ptr<THilfeIndexDlg> dlg;
};

TEST_F(HilfeIndex, TheIndexFindsTopicsByTheBeginningOfTheirTitles)
{
    THilfeIndexDlg &d = dialog();
    EXPECT_EQ(d.AktSheet, d.cxTabSheetIndex);
    EXPECT_EQ(eintraege(d.ListBoxIndex),
              QStringList({"Das Textfenster", "Die Testausgabe", "Einrichtung", "Hilfe zur Hilfe",
                           "Leseplan", "Lieder und Melodien", "Links", "Stellenangabe eingeben",
                           "Suchen in der Hilfe", "Zum Überblick"}));
    EXPECT_FALSE(d.BitBtnOK->isEnabled());
    const std::pair<const char *, const char *> faelle[] = {
        {"li", "Lieder und Melodien"}, // a title begins with it
        {"lin", "Links"},              // the first title that does
        {"lm", "Links"},               // none does: the entry before the next title
        {"ei", "Einrichtung"},
        {"zz", "Zum Überblick"}, // beyond every title: the last
    };
    for (const auto &[text, titel] : faelle) {
        tippen(d.EditIndex, QString::fromUtf8(text));
        EXPECT_EQ(gewaehlt(d.ListBoxIndex), QString::fromUtf8(titel)) << text;
    }
    EXPECT_TRUE(d.BitBtnOK->isEnabled());
    // Before every title: the entry before the first does not exist.
    tippen(d.EditIndex, QStringLiteral("a"));
    EXPECT_EQ(gewaehlt(d.ListBoxIndex), QString());
    // A click takes the title into the edit; OK gives its identifier.
    tippen(d.EditIndex, QStringLiteral("ste"));
    d.ListBoxIndex->setFocus();
    emit d.ListBoxIndex->itemClicked(d.ListBoxIndex->currentItem());
    EXPECT_EQ(d.EditIndex->text(), QStringLiteral("Stellenangabe eingeben"));
    EXPECT_EQ(d.GewaehlerterTopic, QStringLiteral("DLG_STELLE"));
    d.BitBtnOK->click();
    EXPECT_EQ(d.result(), int(mrOk));
}

TEST_F(HilfeIndex, AnEmptyTopicListSelectsNothing)
{
    THilfeIndexDlg &d = dialog();
    d.Hilfedaten->TopicListeKomplett.clear();
    d.hide();
    d.show();
    processPendingEvents();
    EXPECT_EQ(d.ListBoxIndex->count(), 0);
    tippen(d.EditIndex, QStringLiteral("li"));
    EXPECT_EQ(d.ListBoxIndex->currentRow(), -1);
    // OK with no entry does nothing.
    d.BitBtnOK->click();
    EXPECT_TRUE(d.isVisible());
}

TEST_F(HilfeIndex, TheSearchFindsTopicsByWord)
{
    THilfeIndexDlg &d = dialog();
    d.cxPageControl1->setCurrentWidget(d.cxTabSheetSuchen);
    EXPECT_FALSE(d.BitBtnOK->isEnabled());
    // Each change starts the search anew, 500 ms after it.
    d.EditSuchen->setFocus();
    d.EditSuchen->setText(QStringLiteral("Melo"));
    EXPECT_TRUE(d.TimerSuchen->isActive());
    EXPECT_TRUE(d.TimerSuchen->isSingleShot());
    EXPECT_EQ(d.TimerSuchen->interval(), 500);
    EXPECT_TRUE(d.Suchtext.isEmpty());
    d.EditSuchen->setText(QStringLiteral("Melod"));
    ASSERT_TRUE(
        waitUntil([&] { return !d.TimerSuchen->isActive() && d.ListBoxSuchenTitel->count() > 0; }));
    // A word that ends in a letter is searched as a prefix.
    EXPECT_EQ(d.Suchtext, QStringLiteral("Melod*"));
    EXPECT_EQ(eintraege(d.ListBoxSuchenTitel).size(), 2);
    EXPECT_TRUE(eintraege(d.ListBoxSuchenTitel).contains(QStringLiteral("Lieder und Melodien")));
    EXPECT_TRUE(eintraege(d.ListBoxSuchenTitel).contains(QStringLiteral("Leseplan")));
    EXPECT_EQ(d.ListBoxSuchenTitel->currentRow(), 0);
    EXPECT_TRUE(d.BitBtnOK->isEnabled());
    ASSERT_GE(d.ListBoxSuchenWoerter->count(), 1);

    // A text that ends in a blank is searched as it stands.
    tippen(d.EditSuchen, QStringLiteral("Melodie "));
    ASSERT_TRUE(waitUntil(
        [&] { return !d.TimerSuchen->isActive() && d.Suchtext == QStringLiteral("Melodie "); }));

    // The words chosen in the word list, joined by ";".
    tippen(d.EditSuchen, QStringLiteral("Name"));
    ASSERT_TRUE(waitUntil(
        [&] { return !d.TimerSuchen->isActive() && d.Suchtext == QStringLiteral("Name*"); }));
    tippen(d.EditSuchen, QStringLiteral("Melodie"));
    ASSERT_TRUE(waitUntil(
        [&] { return !d.TimerSuchen->isActive() && d.Suchtext == QStringLiteral("Melodie*"); }));
    const QStringList woerter = eintraege(d.ListBoxSuchenWoerter);
    ASSERT_GE(woerter.size(), 1);
    d.ListBoxSuchenWoerter->item(0)->setSelected(true);
    emit d.ListBoxSuchenWoerter->itemClicked(d.ListBoxSuchenWoerter->item(0));
    ASSERT_TRUE(
        waitUntil([&] { return !d.TimerSuchen->isActive() && d.Suchtext == woerter.first(); }));
    EXPECT_EQ(eintraege(d.ListBoxSuchenWoerter), woerter);
    d.ListBoxSuchenTitel->setCurrentRow(0);
    const QString gewaehlterTitel = d.ListBoxSuchenTitel->item(0)->text();
    d.BitBtnOKClick();
    EXPECT_EQ(d.result(), int(mrOk));
    EXPECT_EQ(d.GewaehlerterTopic, gewaehlterTitel == QStringLiteral("Leseplan")
                                       ? QStringLiteral("Leseplan")
                                       : QStringLiteral("Lieder"));
}

// The help window's search command: the chosen topic, or with the dialog's
// help button the topic of the search.
TEST_F(HilfeIndex, TheWindowShowsTheChosenTopic)
{
    mitHilfeStarten();
    GlobalHelpManager->HilfeAufrufenData(kHilfeInhalt, 0, QString());
    TFrameOnlineHilfe *r = rahmen();
    ASSERT_NE(r, nullptr);
    int runde = 0;
    auto bedienen = [&runde] {
        QTimer::singleShot(0, [&runde] {
            waitUntil(
                [] { return qobject_cast<THilfeIndexDlg *>(QApplication::activeModalWidget()); });
            auto *d = qobject_cast<THilfeIndexDlg *>(QApplication::activeModalWidget());
            if (!d)
                return;
            ++runde;
            EXPECT_EQ(GlobalHilfeFenster.data(), nullptr);
            EXPECT_TRUE(d->windowTitle().startsWith(HilfeFensterTitel() + QStringLiteral(" - ")));
            if (runde == 1) {
                const QList<QListWidgetItem *> treffer = d->ListBoxIndex->findItems(
                    QStringLiteral("Einrichtung"), Qt::MatchExactly);
                if (!treffer.isEmpty()) {
                    d->ListBoxIndex->setCurrentItem(treffer.first());
                    emit d->ListBoxIndex->itemClicked(treffer.first());
                }
                d->BitBtnOK->click();
            } else {
                d->BitBtnHilfe->click();
            }
            // A dialog still open fails the test rather than hanging it.
            if (d->isVisible())
                d->reject();
        });
    };
    bedienen();
    r->AcHSuchen->trigger();
    EXPECT_EQ(runde, 1);
    EXPECT_EQ(r->History.last(), QStringLiteral("dlg_Setup"));
    EXPECT_NE(GlobalHilfeFenster.data(), nullptr);
    bedienen();
    r->AcHSuchen->trigger();
    EXPECT_EQ(runde, 2);
    EXPECT_EQ(r->History.last(), QStringLiteral("cm_HSuchen"));
}

} // namespace hilfeindex_test
