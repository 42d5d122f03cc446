/*
 * Shows the offered editions as one button each and reports which are checked. setFields stores
 * the records and build turns them into buttons, so FFields and FButtons run parallel: button i
 * belongs to record i, and the queries read the check state from the button and the Bible number
 * from the record. Changing the selection mode also goes through build, because radio buttons and
 * check boxes are different widget classes.
 */
#include "shell/ui/edition_check_list.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGuiApplication>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

TEditionCheckList::TEditionCheckList(const QString &Caption, QWidget *parent)
    : QGroupBox(Caption, parent), FLayout(new QVBoxLayout(this))
{
    FLayout->setSpacing(2);
}

void TEditionCheckList::setFields(std::vector<TEditionField> Fields)
{
    FFields = std::move(Fields);
    build();
}

// The marks are saved by Bible number first, since build deletes the buttons that hold them. Going
// back to a single choice keeps just the first mark in field order: with fields 2 and 4 checked, 2
// stays checked.
void TEditionCheckList::setMultiSelect(bool Multi)
{
    if (Multi == FMulti)
        return;
    const std::vector<int32_t> marked = markedBibNrs();
    FMulti = Multi;
    build();
    for (size_t i = 0; i < FFields.size(); ++i)
        for (int32_t b : marked)
            if (FFields[i].BibNr == b && (FMulti || AnzahlMarkiert() == 0))
                FButtons[i]->setChecked(true);
}

void TEditionCheckList::build()
{
    for (QAbstractButton *b : FButtons)
        delete b;
    FButtons.clear();
    // A radio button of a single choice unchecks the others of its box.
    auto *gruppe = FMulti ? nullptr : new QButtonGroup(this);
    for (size_t i = 0; i < FFields.size(); ++i) {
        const int n = int(i) + 1;
        const QString caption = (n <= 9 ? QStringLiteral("&") : QString()) + QString::number(n)
                                + QStringLiteral(". ") + FFields[i].Name;
        QAbstractButton *b = FMulti ? static_cast<QAbstractButton *>(new QCheckBox(caption, this))
                                    : new QRadioButton(caption, this);
        b->setEnabled(FFields[i].Enabled);
        if (gruppe)
            gruppe->addButton(b);
        FLayout->addWidget(b);
        FButtons.push_back(b);
    }
}

QAbstractButton *TEditionCheckList::field(int Index) const
{
    return Index >= 0 && Index < int(FButtons.size()) ? FButtons[size_t(Index)] : nullptr;
}

void TEditionCheckList::setChecked(int Index, bool Checked)
{
    if (QAbstractButton *b = field(Index))
        b->setChecked(Checked);
}

void TEditionCheckList::uncheckAll()
{
    for (QAbstractButton *b : FButtons) {
        // A radio button of a group cannot be unchecked on its own.
        if (b->group())
            b->group()->setExclusive(false);
        b->setChecked(false);
        if (b->group())
            b->group()->setExclusive(true);
    }
}

int TEditionCheckList::AnzahlMarkiert() const
{
    int n = 0;
    for (QAbstractButton *b : FButtons)
        n += b->isChecked() ? 1 : 0;
    return n;
}

// n advances on checked fields only, as the && skips the count for the others. With fields 0, 3
// and 5 checked, Index 1 gives the number of field 3.
int32_t TEditionCheckList::BibNrMarkiert(int Index) const
{
    int n = 0;
    for (size_t i = 0; i < FButtons.size(); ++i)
        if (FButtons[i]->isChecked() && n++ == Index)
            return FFields[i].BibNr;
    return 0;
}

std::vector<int32_t> TEditionCheckList::markedBibNrs() const
{
    std::vector<int32_t> l;
    for (size_t i = 0; i < FButtons.size(); ++i)
        if (FButtons[i]->isChecked())
            l.push_back(FFields[i].BibNr);
    return l;
}

int TEditionCheckList::firstEnabled() const
{
    for (size_t i = 0; i < FButtons.size(); ++i)
        if (FButtons[i]->isEnabled())
            return int(i);
    return -1;
}

void placeLeftOfScreenCentre(QWidget *Dialog)
{
    const QScreen *s = Dialog->screen() ? Dialog->screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect r = s->availableGeometry();
    // On a screen 1920 wide starting at 0, a dialog of 600 goes to x = 360 and ends at 960. One of
    // 1200 would start at -240 and is held at 0.
    Dialog->move(std::max(r.left(), r.left() + r.width() / 2 - Dialog->width()),
                 r.top() + (r.height() - Dialog->height()) / 2);
}
