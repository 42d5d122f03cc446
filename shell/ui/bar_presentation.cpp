/*
 * Copies the state of commands to the buttons that stand for them, and gives commands without a
 * handler a common one. The ribbon refresh goes through the buttons of each tab and notes whether
 * a visibility or caption changed, so that the layout is redone once at the end, and only if
 * needed.
 */
#include "shell/ui/bar_presentation.h"

#include "platform/ui/ribbon.h"
#include <QToolButton>

void ItemAnhandAction(QToolButton *Item, TVeskAction *Action, int Flags)
{
    if (!Item || !Action)
        return;
    if (Flags & ifDown)
        Item->setChecked(Action->isChecked());
    if (Flags & ifEnabled)
        Item->setEnabled(Action->isEnabled());
    if (Flags & ifVisibleMenu)
        Item->setVisible(Action->VisibleMenu);
    // Applied after the menu flag and before ifVisible, so with several visibility flags set the
    // last one in this order wins.
    if (Flags & ifVisibleTool)
        Item->setVisible(Action->VisibleTool);
    if (Flags & ifVisible)
        Item->setVisible(Action->isVisible());
    if (Flags & ifCaption)
        Item->setText(Action->text());
    if (Flags & ifHint)
        Item->setToolTip(Action->toolTip());
}

void BarsAnhandActions(platform::Ribbon &Ribbon)
{
    bool geaendert = false;
    for (int t = 0; t < Ribbon.tabCount(); ++t)
        for (QToolButton *b : Ribbon.buttons(t)) {
            auto *a = qobject_cast<TVeskAction *>(platform::Ribbon::actionOf(b));
            if (!a)
                continue;
            // Has to be read before setVisible changes it. isVisibleTo leaves hidden ancestors out
            // of account, so buttons on a tab that is not showing don't count as changed for that
            // reason.
            geaendert = geaendert || b->isVisibleTo(b->parentWidget()) != a->VisibleTool;
            b->setVisible(a->VisibleTool);
            b->setEnabled(a->isEnabled());
            b->setChecked(a->isChecked());
            const QString eigene = b->property("ExplicitCaption").toString();
            QString caption = (a->XMainPlace().ExplicitCaption || !eigene.isEmpty())
                                      && !eigene.isEmpty()
                                  ? eigene
                                  : a->text();
            QString tip = Ribbon.keyTip(b);
            caption = RibbonCaption(caption, tip);
            Ribbon.setKeyTip(b, tip);
            // A static item shows the command's value (a song's key, say).
            if (b->property("statisch").toBool())
                caption = a->XValueStr();
            // Set before the caption is split for large buttons, so a tool tip taken from it gets
            // no line break from that.
            b->setToolTip(a->toolTip().isEmpty() ? caption : a->toolTip());
            // Large buttons carry their caption on up to two lines.
            if (b->toolButtonStyle() == Qt::ToolButtonTextUnderIcon)
                caption = platform::Ribbon::twoLineCaption(caption);
            if (b->text() != caption) {
                b->setText(caption);
                geaendert = true;
            }
        }
    // Captions and visible items decide which groups fit.
    if (geaendert)
        Ribbon.arrange();
}

void TMainTbItemHandler::ActionsStandardmethodeZuweisen()
{
    if (!MainActionhandler)
        return;
    MainActionhandler->ForEach(
        [this](TVeskAction *a, void *) {
            // Handlers already set stay, so a repeated call leaves them as they are.
            if (a->OnExecute)
                return;
            a->BlockChange = true;
            // StandardExecute has to be set before this call: its value at this moment is what the
            // commands get.
            a->OnExecute = StandardExecute;
            a->BlockChange = false;
        },
        nullptr);
}
