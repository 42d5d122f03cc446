/*
 * Reads and sets a group of radio buttons by the number they carry. The buttons are looked up
 * among the widget's direct children on each call, and their checked states are the sole record of
 * the selection, so no list or index has to be kept in step. A click also reports to OnClick,
 * while setting a number does not.
 */
#include "wordproc/ui/tav_radio_panel.h"

namespace {

QList<TTavRadioButton *> knoepfe(const QWidget *Panel)
{
    if (!Panel)
        return {};
    return Panel->findChildren<TTavRadioButton *>(Qt::FindDirectChildrenOnly);
}

} // namespace

TTavRadioButton::TTavRadioButton(const QString &Text, QWidget *Parent)
    : QRadioButton(Text, Parent)
{
    // The panel keeps the group; Qt's sibling exclusivity would forbid a
    // panel with nothing selected after a number no button carries.
    setAutoExclusive(false);
}

TTavRadioPanel *TTavRadioButton::ParentPanel() const
{
    return qobject_cast<TTavRadioPanel *>(parentWidget());
}

void TTavRadioButton::nextCheckState()
{
    // A click selects the button (never deselects it), then the panel hears it.
    if (TTavRadioPanel *p = ParentPanel()) {
        for (TTavRadioButton *b : knoepfe(p)) {
            if (b != this)
                b->setChecked(false);
        }
    }
    // The siblings are already cleared and this button is checked before OnClick runs, so a
    // handler that asks for ItemIndex gets the new number.
    setChecked(true);
    if (TTavRadioPanel *p = ParentPanel(); p && p->OnClick)
        p->OnClick(p);
}

TTavRadioPanel::TTavRadioPanel(QWidget *Parent)
    : QWidget(Parent)
{
}

int TTavRadioPanel::ItemIndex() const
{
    return HolePanelNummer(this);
}

void TTavRadioPanel::SetItemIndex(int Wert)
{
    SetzePanelNummer(this, Wert);
}

void TTavRadioPanel::AlleAktiv(bool Zustand)
{
    RadioKnoepfeAktiv(this, Zustand);
}

void RadioKnoepfeAktiv(QWidget *Panel, bool Zustand)
{
    for (TTavRadioButton *b : knoepfe(Panel))
        b->setEnabled(Zustand);
}

int HolePanelNummer(const QWidget *Panel)
{
    for (TTavRadioButton *b : knoepfe(Panel)) {
        if (b->isChecked())
            return b->Nummer;
    }
    return -1;
}

void SetzePanelNummer(QWidget *Panel, int Wert)
{
    for (TTavRadioButton *b : knoepfe(Panel))
        b->setChecked(b->Nummer == Wert);
}

void SetzeTavRadioNummer(QWidget *Panel, int Wert)
{
    SetzePanelNummer(Panel, Wert);
}

int HoleTavRadioNummer(const QWidget *Panel)
{
    // A selected button numbered 0 and an empty selection both give 0; HolePanelNummer keeps them
    // apart.
    const int n = HolePanelNummer(Panel);
    return n < 0 ? 0 : n;
}
