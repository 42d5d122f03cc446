/*
 * Drives the dialog in which the user picks works from a list, and checks what it shows and which
 * flags it writes back. Instead of a modal loop, waehlen puts its own function into
 * GlobalDialogAusfuehren, which shows the dialog, runs the test's steps on it and returns its
 * result. EinbindungsAuswahlZeigen passes that result on as mrYes, mrNo or mrCancel, and the
 * choice itself ends up in the Selected flags of the list. The hook is global and is put back
 * after each test.
 */
#include "modules/ui/component_selection_dialog.h"

#include "modules/component_list.h"
#include "tests/support/test_application.h"

#include "core/message_dialogs.h"
#include "core/vocabulary/work_catalogue.h"
#include "shell/ui/main_form_dialogs.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace component_selection_test {

// The first n works of the catalogue, with the given Selected flags.
TKompListeEx liste(int n, bool Selected = false)
{
    TKompListeEx l;
    // Catalogue indexes run from 1 up to and including DescAnzahl. If too few works qualify, the
    // list stays shorter than n, which is why the height test checks Count first.
    for (int i = 1; l.Count() < n && i <= GlobalDescHandler->DescAnzahl(); ++i) {
        const TBibDesc *d = GlobalDescHandler->HoleBibDesc(i);
        // Takes named works with numbers 1 to 19999 and skips those already in the list, so each
        // entry is a different work.
        if (d && d->BibNr > 0 && d->BibNr < 20000 && !d->Name().isEmpty() && !l.IstDrin(d->BibNr))
            l.AddWennNichtDrin(d);
    }
    for (int i = 0; i < l.Count(); ++i)
        l.Set_Selected(i, Selected);
    return l;
}

class ComponentSelection : public ::testing::Test {
protected:
    void SetUp() override { testApplication(); }
    void TearDown() override
    {
        // The function set by waehlen refers to an argument that is gone once waehlen returns, so
        // it must not stay in the hook.
        GlobalDialogAusfuehren = [](QDialog &d) { return d.exec(); };
    }

    // Shows the dialog, lets `handeln` work on it while shown, and gives
    // what the choice returned.
    int waehlen(TKompListeEx &l, const std::function<void(TEinbindungsAuswahlDlg &)> &handeln)
    {
        GlobalDialogAusfuehren = [&handeln](QDialog &d) {
            // The cast to a reference throws if some other dialog arrives, so the steps cannot run
            // on the wrong one.
            auto &dlg = dynamic_cast<TEinbindungsAuswahlDlg &>(d);
            dlg.show();
            handeln(dlg);
            const int r = dlg.result();
            dlg.hide();
            return r;
        };
        return EinbindungsAuswahlZeigen(nullptr, l, QStringLiteral("Produkt X"));
    }
};

TEST_F(ComponentSelection, HeightsByTheNumberOfEntries)
{
    struct Fall {
        int n;
        int hoehe;
        bool alleSichtbar;
        bool markierteStandard;
        int titel;
    };
    // The rows sit on the borders: 8 entries are the last for height 360, 9 to 19 give 480, and 20
    // give 595. At 20 the title grows from 60 to 90, the button for adding all disappears, and the
    // button for the marked lines is no longer the default.
    const Fall faelle[] = {
        {8, 360, true, true, 60},
        {9, 480, true, true, 60},
        {19, 480, true, true, 60},
        {20, 595, false, false, 90},
    };
    for (const Fall &f : faelle) {
        TKompListeEx l = liste(f.n);
        ASSERT_EQ(l.Count(), f.n);
        waehlen(l, [&f](TEinbindungsAuswahlDlg &d) {
            EXPECT_EQ(d.height(), f.hoehe) << f.n;
            EXPECT_EQ(d.BitBtnAlleHinzufuegen->isVisible(), f.alleSichtbar) << f.n;
            EXPECT_EQ(d.BitBtnMarkierteHinzufuegen->isDefault(), f.markierteStandard) << f.n;
            EXPECT_EQ(d.PanelTitel->height(), f.titel) << f.n;
            EXPECT_EQ(d.LabelInfo->text().startsWith(QStringLiteral("Hier sehen Sie")),
                      f.alleSichtbar)
                << f.n;
            EXPECT_EQ(d.ListBoxRegistrierbar->count(), f.n);
        });
    }
}

TEST_F(ComponentSelection, WhatTheDialogShows)
{
    TKompListeEx l = liste(3);
    waehlen(l, [&l](TEinbindungsAuswahlDlg &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Textausgaben - Einbindung - Auswahl"));
        EXPECT_EQ(d.EditProdukt->text(), QStringLiteral("Produkt X"));
        const TBibDesc *b = l.GetBibDesc(0);
        EXPECT_EQ(d.ZeilenText(0), b->Name() + QStringLiteral(": ") + b->Langname());
        // The list items carry no text of their own; a line's text has to be asked from
        // ZeilenText.
        EXPECT_TRUE(d.ListBoxRegistrierbar->item(0)->text().isEmpty());
        // The button follows the selection in both directions: off with nothing marked, on after
        // marking all, off again after clearing.
        EXPECT_FALSE(d.BitBtnMarkierteHinzufuegen->isEnabled());
        d.AcAllesMarkieren->trigger();
        EXPECT_EQ(d.ListBoxRegistrierbar->selectedItems().size(), 3);
        EXPECT_TRUE(d.BitBtnMarkierteHinzufuegen->isEnabled());
        d.ListBoxRegistrierbar->clearSelection();
        EXPECT_FALSE(d.BitBtnMarkierteHinzufuegen->isEnabled());
    });
}

TEST_F(ComponentSelection, AllMarkedOrNone)
{
    TKompListeEx l = liste(4);
    EXPECT_EQ(waehlen(l, [](TEinbindungsAuswahlDlg &d) { d.BitBtnAlleHinzufuegen->click(); }),
              mrYes);
    for (int i = 0; i < l.Count(); ++i)
        EXPECT_TRUE(l.Get_Selected(i)) << i;

    EXPECT_EQ(waehlen(l,
                      [](TEinbindungsAuswahlDlg &d) {
                          d.ListBoxRegistrierbar->item(1)->setSelected(true);
                          d.ListBoxRegistrierbar->item(3)->setSelected(true);
                          d.BitBtnMarkierteHinzufuegen->click();
                      }),
              mrNo);
    EXPECT_EQ((std::vector<bool>{l.Get_Selected(0), l.Get_Selected(1), l.Get_Selected(2),
                                 l.Get_Selected(3)}),
              (std::vector<bool>{false, true, false, true}));

    // Abbruch and the close box change no flag.
    EXPECT_EQ(waehlen(l, [](TEinbindungsAuswahlDlg &d) { d.BitBtnAbbruch->click(); }), mrCancel);
    // All lines are marked before closing, yet the flags keep the false, true, false, true of the
    // run before: a selection takes effect through a button, not by itself.
    EXPECT_EQ(waehlen(l,
                      [](TEinbindungsAuswahlDlg &d) {
                          d.ListBoxRegistrierbar->selectAll();
                          d.close();
                      }),
              mrCancel);
    EXPECT_FALSE(l.Get_Selected(0));
    EXPECT_TRUE(l.Get_Selected(1));
}

TEST_F(ComponentSelection, EnterAddsTheMarkedOnes)
{
    // All flags start as true, so the result also shows that Enter clears the four lines that are
    // not marked.
    TKompListeEx l = liste(5, true);
    EXPECT_EQ(waehlen(l,
                      [](TEinbindungsAuswahlDlg &d) {
                          d.ListBoxRegistrierbar->item(2)->setSelected(true);
                          QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                          // The key goes to the dialog, not to the list. With 5 entries the button
                          // for the marked lines is the default one, so Enter gives mrNo as its
                          // click does.
                          QCoreApplication::sendEvent(&d, &enter);
                      }),
              mrNo);
    for (int i = 0; i < l.Count(); ++i)
        EXPECT_EQ(l.Get_Selected(i), i == 2) << i;
}

} // namespace component_selection_test
