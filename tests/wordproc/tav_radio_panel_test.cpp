// Radio panels read and set the number their selected button stands for.

#include "tests/support/test_application.h"
#include "wordproc/ui/tav_radio_panel.h"

#include <gtest/gtest.h>

namespace {

// The numbers 0, 1 and 7 differ from the positions at the third button, so a result of 7 proves
// that Nummer was read and not the index.
struct Panel {
    // Members are built in their order here, and the application must exist before the first
    // widget.
    QCoreApplication &app = testApplication();
    TTavRadioPanel p;
    TTavRadioButton *b[3];
    Panel()
    {
        const int nummern[3] = {0, 1, 7};
        for (int i = 0; i < 3; ++i) {
            b[i] = new TTavRadioButton(QString::number(i), &p);
            b[i]->Nummer = nummern[i];
            b[i]->move(0, 20 * i);
        }
        p.resize(100, 80);
    }
};

} // namespace

TEST(TavRadioPanel, TheSelectedButtonGivesItsNumberAndAnUnknownNumberSelectsNone)
{
    Panel f;
    EXPECT_EQ(f.p.ItemIndex(), -1);
    EXPECT_EQ(HoleTavRadioNummer(&f.p), 0);

    int klicks = 0;
    // Counts a click only if the panel passes itself as the sender.
    f.p.OnClick = [&](TTavRadioPanel *s) { klicks += s == &f.p; };
    f.p.show();
    f.b[2]->click();
    EXPECT_EQ(klicks, 1);
    EXPECT_EQ(f.p.ItemIndex(), 7);
    EXPECT_EQ(HolePanelNummer(&f.p), 7);
    EXPECT_EQ(HoleTavRadioNummer(&f.p), 7);
    // A second click keeps the button selected; one other is selected alone.
    f.b[2]->click();
    EXPECT_TRUE(f.b[2]->isChecked());
    f.b[1]->click();
    EXPECT_FALSE(f.b[2]->isChecked());
    EXPECT_EQ(f.p.ItemIndex(), 1);

    // No button has the number 5, so the old selection is cleared. ItemIndex() then gives -1 but
    // HoleTavRadioNummer() 0, which is also the number of the first button.
    f.p.SetItemIndex(5);
    EXPECT_EQ(f.p.ItemIndex(), -1);
    EXPECT_EQ(HolePanelNummer(&f.p), -1);
    EXPECT_EQ(HoleTavRadioNummer(&f.p), 0);

    SetzeTavRadioNummer(&f.p, 0);
    EXPECT_TRUE(f.b[0]->isChecked());
}

TEST(TavRadioPanel, ButtonsWithOneNumberAreSelectedTogetherAndCanBeDisabled)
{
    Panel f;
    f.b[1]->Nummer = 7;
    SetzePanelNummer(&f.p, 7);
    EXPECT_FALSE(f.b[0]->isChecked());
    EXPECT_TRUE(f.b[1]->isChecked());
    EXPECT_TRUE(f.b[2]->isChecked());

    f.p.AlleAktiv(false);
    for (auto *b : f.b)
        EXPECT_FALSE(b->isEnabled());
    // The free function enables again what the panel's own method disabled.
    RadioKnoepfeAktiv(&f.p, true);
    for (auto *b : f.b)
        EXPECT_TRUE(b->isEnabled());
    // A plain widget counts only its numbered radio children.
    QWidget leer;
    EXPECT_EQ(HolePanelNummer(&leer), -1);
    EXPECT_EQ(HoleTavRadioNummer(nullptr), 0);
}
