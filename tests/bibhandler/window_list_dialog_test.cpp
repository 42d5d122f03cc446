/*
 * Checks the dialog that lists windows and returns the row the user picked, or -1 on cancel.
 * Auswaehlen blocks in its own event loop, so each click is queued with a zero timer before the
 * call and fires once the dialog runs. One global instance is filled again for each call, so rows
 * from an earlier call must not remain.
 */
#include "bibhandler/ui/window_list_dialog.h"

#include "tests/bibhandler/test_setup.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class WindowListDialog : public ::testing::Test {
protected:
    // Qt needs an application object before the first widget is created.
    static void SetUpTestSuite() { stelleAnwendungSicher(); }
};

TEST_F(WindowListDialog, OpensWithItsTexts)
{
    TFensterListeDlg d;
    EXPECT_EQ(d.objectName(), QStringLiteral("FensterListeDlg"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Windows-Fenster zum Einfügen auswählen"));
    EXPECT_EQ(d.BitBtnOk->text(), QStringLiteral("OK"));
    EXPECT_EQ(d.BitBtnAbbruch->text(), QStringLiteral("Abbruch"));
    EXPECT_EQ(d.BitBtnHilfe->text(), QStringLiteral("&Hilfe"));
}

TEST_F(WindowListDialog, OneInstanceIsFilledAndShownAgain)
{
    GlobalFensterListeDlg = std::make_unique<TFensterListeDlg>();
    const QStringList eintraege = {QStringLiteral("Editor [Edit]"),
                                   QStringLiteral("  ---> Dokument [Edit]"),
                                   QStringLiteral("Brief [RichEdit]")};
    // The first entry is selected.
    QTimer::singleShot(0, [] { GlobalFensterListeDlg->BitBtnOk->click(); });
    EXPECT_EQ(GlobalFensterListeDlg->Auswaehlen(eintraege), 0);
    EXPECT_EQ(GlobalFensterListeDlg->ListBox->count(), 3);

    QTimer::singleShot(0, [] {
        GlobalFensterListeDlg->ListBox->setCurrentRow(2);
        GlobalFensterListeDlg->BitBtnOk->click();
    });
    EXPECT_EQ(GlobalFensterListeDlg->Auswaehlen(eintraege), 2);

    // A second fill replaces the list; cancel gives -1.
    QTimer::singleShot(0, [] { GlobalFensterListeDlg->BitBtnAbbruch->click(); });
    EXPECT_EQ(GlobalFensterListeDlg->Auswaehlen({QStringLiteral("Nur eines")}), -1);
    EXPECT_EQ(GlobalFensterListeDlg->ListBox->count(), 1);
    // Destroyed here because a global widget must not outlive the application object.
    GlobalFensterListeDlg.reset();
}

} // namespace
