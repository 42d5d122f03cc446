// The one-line input dialog: what it shows, and what OK, Abbruch and Esc
// leave in the value.

#include "settings/ui/input_line_dialog.h"
#include "shell/ui/main_form_dialogs.h"
#include "tests/support/test_application.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace eingabe_dlg_test {

// Stands in for the user. EingabeAbfrage runs its dialog through the global hook
// GlobalDialogAusfuehren, so antworten puts a handler there that notes what the dialog shows, lets
// the test act on it and returns its result without a blocking event loop.
class EingabeDialog : public ::testing::Test {
protected:
    void SetUp() override { testApplication(); }
    void TearDown() override
    {
        // The handler from antworten captures this fixture, which gtest destroys after the test,
        // so a plain exec takes its place.
        GlobalDialogAusfuehren = [](QDialog &d) { return d.exec(); };
    }

    // The dialog is shown for real and answered by `Antwort` once it is up.
    void antworten(std::function<void(TEingabeDlg &)> Antwort)
    {
        GlobalDialogAusfuehren = [this, Antwort](QDialog &d) {
            auto *e = qobject_cast<TEingabeDlg *>(&d);
            EXPECT_NE(e, nullptr);
            // ASSERT_NE returns without a value and cannot stand in a lambda that returns int,
            // hence the check by hand.
            if (!e)
                return int(QDialog::Rejected);
            e->show();
            // Read before Antwort runs, because the answer may change the field and close the
            // dialog.
            caption = e->windowTitle();
            label = e->LabelBezeichnung->text();
            start = e->EditWert->text();
            fokusImFeld = e->focusWidget() == e->EditWert;
            Antwort(*e);
            // The click or key has already been handled here, so result holds what accepting or
            // rejecting set.
            return e->result();
        };
    }

    QString caption, label, start;
    bool fokusImFeld = false;
};

TEST_F(EingabeDialog, OkTakesTheTypedText)
{
    antworten([](TEingabeDlg &d) {
        EXPECT_TRUE(d.BitBtnOk->isDefault());
        EXPECT_TRUE(d.BitBtnHilfe->isHidden());
        EXPECT_EQ(d.LabelBezeichnung->buddy(), d.EditWert);
        d.EditWert->setText(QStringLiteral("Chorsatz"));
        d.BitBtnOk->click();
    });
    QString wert = QStringLiteral("Vorlage 1");
    EXPECT_TRUE(EingabeAbfrage(QStringLiteral("Name der Vorlage"), QStringLiteral("Name:"), wert));
    EXPECT_EQ(wert, QStringLiteral("Chorsatz"));
    EXPECT_EQ(caption, QStringLiteral("Name der Vorlage"));
    EXPECT_EQ(label, QStringLiteral("Name:"));
    EXPECT_EQ(start, QStringLiteral("Vorlage 1"));
    EXPECT_TRUE(fokusImFeld);
}

TEST_F(EingabeDialog, OkWithAnEmptyFieldGivesAnEmptyValue)
{
    antworten([](TEingabeDlg &d) {
        d.EditWert->clear();
        d.BitBtnOk->click();
    });
    // Not empty at first, so an empty value afterwards can only come from the field.
    QString wert = QStringLiteral("alt");
    EXPECT_TRUE(EingabeAbfrage(QStringLiteral("a"), QStringLiteral("b"), wert));
    EXPECT_TRUE(wert.isEmpty());
}

TEST_F(EingabeDialog, AbbruchAndEscLeaveTheValue)
{
    // Both ways change the field first, so an unchanged value proves that the typed text was
    // dropped.
    const std::function<void(TEingabeDlg &)> wege[] = {
        [](TEingabeDlg &d) {
            d.EditWert->setText(QStringLiteral("verworfen"));
            d.BitBtnAbbruch->click();
        },
        [](TEingabeDlg &d) {
            d.EditWert->setText(QStringLiteral("verworfen"));
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(&d, &esc);
        },
    };
    for (const auto &weg : wege) {
        antworten(weg);
        QString wert = QStringLiteral("bleibt");
        EXPECT_FALSE(EingabeAbfrage(QStringLiteral("a"), QStringLiteral("b"), wert));
        EXPECT_EQ(wert, QStringLiteral("bleibt"));
    }
}

} // namespace eingabe_dlg_test
