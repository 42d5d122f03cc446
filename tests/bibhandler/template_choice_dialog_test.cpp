/*
 * Checks the dialog that offers the numbered templates, from its captions to choosing, editing and
 * copying one. The fixture fills kfg with recognisable templates and hands it to the dialogs
 * through umfeld, directly or by the global hook, so edits are read back from kfg. Calls that open
 * a modal dialog block until it closes, so a zero timer is queued before them; it fires inside the
 * dialog's event loop, finds the window with activeModalWidget and acts for the user.
 */
#include "bibhandler/ui/template_choice_dialog.h"

#include "core/code_pages.h"
#include "core/configuration_record.h"
#include "core/language.h"
#include "core/message_dialogs.h"
#include "tests/bibhandler/test_setup.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class TemplateChoiceDialog : public ::testing::Test {
protected:
    static void SetUpTestSuite() { stelleAnwendungSicher(); }
    void SetUp() override
    {
        rec = RegistriereAufzeichnendeTaskDialoge();
        // An ASSERT inside the helper leaves just the helper; this wrapper ends SetUp as well.
        ASSERT_NO_FATAL_FAILURE(ladeDeutscheSprache(lang));
        for (int i = kVorlageMin; i <= kVorlageMax; ++i) {
            TStil &s = kfg.Vorlage(i);
            s.Bez = QStringLiteral("Vorlage ") + QString::number(i);
            s.Arten = 1 | 4096;
            // A different value per template shows which one was copied: template 3 gets 11,
            // template 4 gets 12.
            s.Vers = uint16_t(i + 8);
        }
        umfeld.Kfg = &kfg;
        // The lambda returns a copy of umfeld, but the Kfg pointer in it still leads to this
        // fixture's kfg. It captures this, so TearDown has to clear the hook before the fixture
        // goes.
        GlobalTextdarstellungUmfeld = [this] { return umfeld; };
    }
    void TearDown() override
    {
        GlobalTextdarstellungUmfeld = nullptr;
        lang.reset();
    }

    std::shared_ptr<TTskDlgAufzeichnung> rec;
    std::unique_ptr<TLang> lang;
    TKnfLowData kfg;
    TTextdarstellungUmfeld umfeld;
};

TEST_F(TemplateChoiceDialog, ShowsEighteenTemplatesWithTheirNames)
{
    TVorlageAuswahlDlg d(13000071, umfeld);
    EXPECT_EQ(d.objectName(), QStringLiteral("VorlageAuswahlDlg"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Auswahl einer Vorlage"));
    // The ampersand marks the shortcut digit: 1 and 9 for the buttons of that number, 0 for button
    // 10, none for button 18.
    EXPECT_EQ(d.BitBtnSel[1]->text(), QStringLiteral("&1"));
    EXPECT_EQ(d.BitBtnSel[9]->text(), QStringLiteral("&9"));
    EXPECT_EQ(d.BitBtnSel[10]->text(), QStringLiteral("1&0"));
    EXPECT_EQ(d.BitBtnSel[18]->text(), QStringLiteral("18"));
    EXPECT_EQ(d.BitBtnSel[18]->objectName(), QStringLiteral("BitBtnSel18"));
    EXPECT_EQ(d.BitBtnSel[7]->property("Tag").toInt(), 7);
    EXPECT_EQ(d.BitBtnEdit[4]->text(), QStringLiteral("..."));
    EXPECT_EQ(d.Panel[1]->text(), QStringLiteral(" Vorlage 1"));
    EXPECT_EQ(d.Panel[18]->text(), QStringLiteral(" Vorlage 18"));
    EXPECT_EQ(d.BitBtnSchliessen->text(), QStringLiteral("&Schließen"));
    EXPECT_EQ(d.LabelTitel->text(),
              QStringLiteral("Auswahl einer Vorlage zur Textdarstellung für aktuelle Textanzeige"));
    for (int i = 1; i <= kVorlagenWahlAnzahl; ++i) {
        EXPECT_TRUE(d.BitBtnSel[size_t(i)]->isEnabled());
        EXPECT_FALSE(d.BitBtnEdit[size_t(i)]->isHidden());
    }
}

TEST_F(TemplateChoiceDialog, HintDecidesButtonsAndPlace)
{
    TVorlageAuswahlDlg aendern(kHinweisVorlageAendern, umfeld);
    TVorlageAuswahlDlg kopieren(kHinweisVorlageKopieren, umfeld);
    EXPECT_EQ(aendern.LabelTitel->text(),
              QStringLiteral("Um eine Vorlage zu ändern, betätigen Sie die "
                             "Schaltfläche rechts neben der Bezeichnung."));
    EXPECT_EQ(kopieren.LabelTitel->text(),
              QStringLiteral("Auswahl einer Vorlage zum Kopieren in Textdarstellung"));
    for (int i = 1; i <= kVorlagenWahlAnzahl; ++i) {
        // The dialogs are not shown here, so isVisible() would be false for their buttons in
        // either case; isHidden() still tells the two hints apart.
        EXPECT_FALSE(aendern.BitBtnSel[size_t(i)]->isEnabled());
        EXPECT_FALSE(aendern.BitBtnEdit[size_t(i)]->isHidden());
        EXPECT_TRUE(kopieren.BitBtnSel[size_t(i)]->isEnabled());
        EXPECT_TRUE(kopieren.BitBtnEdit[size_t(i)]->isHidden());
    }
    // The test moves neither dialog, so both stand where they were placed on construction; the
    // difference keeps the absolute position out of the check.
    EXPECT_EQ(kopieren.pos() - aendern.pos(), QPoint(8, 8));
}

TEST_F(TemplateChoiceDialog, ChoosingCopiesTheTemplate)
{
    TStil stil;
    QString bez;
    QTimer::singleShot(0, [] {
        auto *d = qobject_cast<TVorlageAuswahlDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->BitBtnSel[3]->click();
    });
    // The result is the template's number, not its array index; -1 stands for closing without a
    // choice.
    EXPECT_EQ(VorlageAuswaehlen(nullptr, &stil, &bez, kHinweisVorlageKopieren), 3);
    // Template 3 is entry 11 of the array.
    EXPECT_EQ(bez, QStringLiteral("Vorlage 3"));
    EXPECT_EQ(stil.Bez, kfg.Vorlagen[11].Bez);
    EXPECT_EQ(stil.Vers, kfg.Vorlagen[11].Vers);

    // Without targets only the number comes back.
    QTimer::singleShot(0, [] {
        qobject_cast<TVorlageAuswahlDlg *>(QApplication::activeModalWidget())
            ->BitBtnSel[18]
            ->click();
    });
    EXPECT_EQ(VorlageAuswaehlen(nullptr, nullptr, nullptr, 13000071), 18);

    // Closing leaves everything as it was.
    QTimer::singleShot(0, [] {
        qobject_cast<TVorlageAuswahlDlg *>(QApplication::activeModalWidget())
            ->BitBtnSchliessen->click();
    });
    // Clears what the first choice stored; with alt in bez, a write after closing would show.
    stil = TStil();
    bez = QStringLiteral("alt");
    EXPECT_EQ(VorlageAuswaehlen(nullptr, &stil, &bez, 13000071), -1);
    EXPECT_EQ(bez, QStringLiteral("alt"));
    EXPECT_TRUE(stil.Bez.isEmpty());

    // Escape closes too.
    QTimer::singleShot(0, [] {
        QWidget *w = QApplication::activeModalWidget();
        // Sent straight to the dialog, so the test does not depend on the keyboard focus.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w, &esc);
    });
    EXPECT_EQ(VorlageAuswaehlen(nullptr, &stil, &bez, 13000071), -1);
}

TEST_F(TemplateChoiceDialog, EditingChangesTheTemplateAndItsName)
{
    TVorlageAuswahlDlg d(kHinweisVorlageAendern, umfeld);
    // d is not run modally, so the active modal window in this test is the editor that the click
    // opens.
    QTimer::singleShot(0, [] {
        auto *e = qobject_cast<TTextdarstellungsDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->windowTitle(), QStringLiteral("Vorlage für Textdarstellung"));
        EXPECT_FALSE(e->Edit1->isHidden()); // a named template: the name is editable
        e->Edit1->setText(QStringLiteral("Gottesdienst"));
        e->BitBtnOk->click();
    });
    // Returns after the editor has closed, so the checks below see the finished edit.
    d.BitBtnEdit[2]->click();
    EXPECT_EQ(kfg.Vorlage(2).Bez, QStringLiteral("Gottesdienst"));
    EXPECT_EQ(d.Panel[2]->text(), QStringLiteral(" Gottesdienst"));
    EXPECT_TRUE(kfg.KfgChanged);

    // A double click on a panel edits as well; cancel keeps the template.
    kfg.KfgChanged = false;
    QTimer::singleShot(0, [] {
        auto *e = qobject_cast<TTextdarstellungsDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(e, nullptr);
        e->Edit1->setText(QStringLiteral("Verworfen"));
        e->BitBtnAbbruch->click();
    });
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    // The editor opens and closes within sendEvent, so the checks can follow directly and dbl can
    // live on the stack.
    QApplication::sendEvent(d.Panel[5], &dbl);
    EXPECT_EQ(kfg.Vorlage(5).Bez, QStringLiteral("Vorlage 5"));
    // The flag was cleared after the first edit, so this speaks for the cancelled one alone.
    EXPECT_FALSE(kfg.KfgChanged);
}

TEST_F(TemplateChoiceDialog, PresentationDialogCopiesAChosenTemplate)
{
    TStil s;
    s.Arten = 1 | 4096;
    s.Bez = QStringLiteral("Für aktuelle Textanzeige");
    TTextdarstellungsDlg d(s, false, nullptr, false, true, umfeld);
    QTimer::singleShot(0, [] {
        auto *w = qobject_cast<TVorlageAuswahlDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        // As with kHinweisVorlageKopieren, a template can be taken from here but not edited.
        EXPECT_TRUE(w->BitBtnEdit[1]->isHidden());
        w->BitBtnSel[4]->click();
    });
    d.BitBtnVorlagen->click();
    // The choice replaces the name given above as well as the flags; Vers becomes 4 + 8 = 12.
    EXPECT_EQ(d.Stil.Bez, QStringLiteral("Vorlage 4"));
    EXPECT_EQ(d.Stil.Vers, kfg.Vorlage(4).Vers);
    // Worked out from the bit in the template's Vers, this shows that the controls follow the
    // copied template and not just the data.
    EXPECT_EQ(d.CheckBoxVers[4]->isChecked(), (kfg.Vorlage(4).Vers & kVersListOnly) != 0);
}

} // namespace
