/*
 * Keeps a list of tabs, numbered in the order addTab makes them, and rebuilds from it the bar the
 * user sees. Hidden tabs and tabs of an inactive context are missing from the bar, so a bar
 * position is not a tab index: the tab data carries the index, and barIndexOf finds the way back.
 * Groups are filled by addAction and addWidget, laid out by arrangeGroup and folded by
 * collapseGroups when the width runs short. An event filter on the application drives the key tips
 * and the delayed regrouping. Tabs must exist before a layout is loaded, because loading matches
 * them by name.
 */
#include "platform/ui/ribbon.h"

#include "platform/safe_file.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QGridLayout>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextStream>
#include <QToolButton>
#include <QVBoxLayout>

namespace platform {

Ribbon::Ribbon(QWidget *parent)
    : QWidget(parent), bar(new QTabBar(this)), pages(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("dxRibbon"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    bar->setDrawBase(true);
    bar->setExpanding(false);
    layout->addWidget(bar);
    layout->addWidget(pages);
    // With tab 1 hidden, bar position 1 carries tab 2, so the page is found through the tab data
    // and not by position. The bar reports -1 when it has no current tab left.
    connect(bar, &QTabBar::currentChanged, this, [this](int barIndex) {
        if (barIndex < 0)
            return;
        const int tab = bar->tabData(barIndex).toInt();
        pages->setCurrentWidget(tabs.at(tab).page);
        emit currentTabChanged(tab);
    });
    connect(bar, &QTabBar::tabBarDoubleClicked, this, [this](int) { setMinimized(!minimized); });
    // The key tips need Alt from whichever widget has the focus, so the filter sits on the
    // application and eventFilter itself narrows the events to this window.
    qApp->installEventFilter(this);
}

void Ribbon::addContext(int context, const QString &caption, const QColor &color)
{
    // A context added again under the same number replaces the first and starts hidden again.
    contexts.insert(context, Context{caption, color, false});
    refreshTabBar();
}

void Ribbon::setContextVisible(int context, bool visible)
{
    auto it = contexts.find(context);
    // An unknown context is ignored, and an unchanged one spares the rebuild of the bar.
    if (it == contexts.end() || it->visible == visible)
        return;
    it->visible = visible;
    refreshTabBar();
}

// An unknown number yields a default Context, which is not visible, and adds nothing to the hash.
bool Ribbon::isContextVisible(int context) const { return contexts.value(context).visible; }

// The index returned is the position in the list; tabs are only appended, so it stays valid. The
// page goes into the stack before refreshTabBar, which may make it the current one at once.
int Ribbon::addTab(const QString &name, const QString &caption, const QString &keyTip, int context)
{
    Tab t;
    t.name = name;
    t.caption = caption;
    t.keyTip = keyTip;
    t.context = context;
    t.page = new QWidget(pages);
    t.groups = new QHBoxLayout(t.page);
    t.groups->setContentsMargins(4, 2, 4, 2);
    t.groups->setSpacing(6);
    // The stretch must stay the last item: it pushes the groups to the left, and addGroup inserts
    // in front of it.
    t.groups->addStretch(1);
    pages->addWidget(t.page);
    tabs.append(t);
    refreshTabBar();
    return int(tabs.size()) - 1;
}

// Each group holds two forms in one frame, the content with its items and a button with a menu;
// collapseGroups decides which of them shows. The tab index is used unchecked, so it must come
// from addTab.
int Ribbon::addGroup(int tab, const QString &caption)
{
    Tab &t = tabs[tab];
    auto *frame = new QFrame(t.page);
    frame->setFrameShape(QFrame::StyledPanel);
    auto *v = new QVBoxLayout(frame);
    v->setContentsMargins(3, 2, 3, 1);
    v->setSpacing(1);
    Group g;
    g.frame = frame;
    g.content = new QWidget(frame);
    // eventFilter recognises a group's content by this object name; changing it in one place only
    // would stop the regrouping after layout requests.
    g.content->setObjectName(QStringLiteral("RibbonGroupContent"));
    g.grid = new QGridLayout(g.content);
    g.grid->setContentsMargins(0, 0, 0, 0);
    g.grid->setSpacing(1);
    v->addWidget(g.content, 1);
    g.collapsed = new QToolButton(frame);
    g.collapsed->setObjectName(QStringLiteral("RibbonGroupCollapsed"));
    g.collapsed->setText(twoLineCaption(caption));
    g.collapsed->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    g.collapsed->setAutoRaise(true);
    g.collapsed->setIconSize(QSize(24, 24));
    g.collapsed->setPopupMode(QToolButton::InstantPopup);
    g.collapsed->setMenu(new QMenu(g.collapsed));
    g.collapsed->hide();
    v->addWidget(g.collapsed, 1);
    auto *label = new QLabel(caption, frame);
    g.label = label;
    label->setAlignment(Qt::AlignHCenter);
    QFont f = label->font();
    f.setPointSizeF(f.pointSizeF() * 0.85);
    label->setFont(f);
    v->addWidget(label);
    // The last position belongs to the stretch: with two groups the layout counts three items, and
    // the third group goes in at index 2.
    t.groups->insertWidget(t.groups->count() - 1, frame);
    t.groupFrames.append(frame);
    t.groupCaptions.append(caption);
    t.groupData.append(g);
    return int(t.groupFrames.size()) - 1;
}

// The button gets copies of the action's icon, text, tip and checkable state as they are now;
// later changes of the action do not reach it from here. The index arguments must be valid.
QToolButton *Ribbon::addAction(int tab, int group, QAction *action, const QString &keyTip)
{
    Tab &t = tabs[tab];
    Group &g = t.groupData[group];
    auto *button = new QToolButton(g.content);
    // Not the action's default button: the bar refresh sets caption, state
    // and visibility itself, so that an item may keep its own caption.
    button->setProperty("ribbonAction", QVariant::fromValue<QObject *>(action));
    button->setIcon(action->icon());
    button->setText(action->text());
    button->setToolTip(action->toolTip());
    button->setCheckable(action->isCheckable());
    connect(button, &QToolButton::clicked, action, [this, action] {
        // An edit placed in the ribbon is left when one of its buttons is
        // used, so the command runs for the window, not for the edit.
        if (QWidget *f = QApplication::focusWidget(); f && isAncestorOf(f))
            f->clearFocus();
        action->trigger();
    });
    button->setAutoRaise(true);
    g.items.append(button);
    // The menu of the collapsed button is filled along with the group, so a folded group offers
    // the same actions. The first action with an icon also lends it to that button.
    g.collapsed->menu()->addAction(action);
    if (g.collapsed->icon().isNull())
        g.collapsed->setIcon(action->icon());
    t.buttons.append(button);
    if (!keyTip.isEmpty())
        tips.insert(button, keyTip);
    // Runs after the append because the number of items decides the size: the seventh button turns
    // the whole group small.
    arrangeGroup(g);
    return button;
}

// One added widget marks the group for good: it keeps its single row, and collapseGroups will not
// fold it, since its menu could offer only the actions.
void Ribbon::addWidget(int tab, int group, QWidget *widget)
{
    Group &g = tabs[tab].groupData[group];
    widget->setParent(g.content);
    g.items.append(widget);
    g.hasWidget = true;
    arrangeGroup(g);
}

// Captions under nine characters or without a blank stay on one line. "Find in Books" has 13
// characters and the middle 6; its blanks at 4 and 7 are 2 and 1 away, so it breaks at 7 into
// "Find in" and "Books". On a tie the left blank stays.
QString Ribbon::twoLineCaption(const QString &caption)
{
    const QString c = caption.simplified();
    if (c.size() < 9 || !c.contains(QLatin1Char(' ')))
        return c;
    const qsizetype mitte = c.size() / 2;
    qsizetype best = -1;
    for (qsizetype i = 0; i < c.size(); ++i)
        if (c.at(i) == QLatin1Char(' ') && (best < 0 || qAbs(i - mitte) < qAbs(best - mitte)))
            best = i;
    return c.left(best) + QLatin1Char('\n') + c.mid(best + 1);
}

void Ribbon::arrangeGroup(Group &g)
{
    // Small buttons for a long group, three to a column; a group with an edit
    // keeps one row.
    g.small = !g.hasWidget && g.items.size() > 6;
    int spalte = 0;
    for (int i = 0; i < g.items.size(); ++i) {
        QWidget *w = g.items.at(i);
        // An item may change its cell: the fifth moves from row 0, column 4 to row 1, column 1
        // once the group turns small. It is therefore taken out of the grid before it is added
        // again.
        g.grid->removeWidget(w);
        if (auto *b = qobject_cast<QToolButton *>(w)) {
            b->setToolButtonStyle(g.small ? Qt::ToolButtonTextBesideIcon
                                          : Qt::ToolButtonTextUnderIcon);
            b->setIconSize(g.small ? QSize(16, 16) : QSize(24, 24));
            b->setSizePolicy(g.small ? QSizePolicy::Preferred : QSizePolicy::Fixed,
                             QSizePolicy::Preferred);
        }
        // Small items fill the columns from top to bottom, so item index 7 lands in row 1, column
        // 2.
        if (g.small)
            g.grid->addWidget(w, i % 3, i / 3);
        else
            g.grid->addWidget(w, 0, spalte++);
    }
}

QToolButton *Ribbon::collapsedButton(int tab, int group) const
{
    const Group &g = tabs.at(tab).groupData.at(group);
    // Asks for visibility relative to the frame, so the answer also holds while the tab's page is
    // not the one on show.
    return g.collapsed->isVisibleTo(g.frame) ? g.collapsed : nullptr;
}

// Read from the menu that addAction fills, so the list is the same whether the group is folded or
// open; widgets from addWidget are not in it.
QList<QAction *> Ribbon::groupActions(int tab, int group) const
{
    return tabs.at(tab).groupData.at(group).collapsed->menu()->actions();
}

// Measures the groups, picks those to fold, and only then shows or hides anything. Each run starts
// with all groups open, so a group folded earlier opens again when there is room.
void Ribbon::collapseGroups(Tab &t)
{
    if (arranging)
        return;
    // Showing and hiding below can resize the ribbon and lead back here through resizeEvent; the
    // flag ends that inner call at once, and the guard resets it on leaving.
    const QScopedValueRollback<bool> guard(arranging, true);
    // The width of each group with its items and collapsed, from the parts'
    // own sizes, so that nothing is shown or hidden just to measure it.
    struct Mass {
        bool sichtbar;
        int offen;
        int zu;
    };
    QList<Mass> masse;
    for (const Group &g : t.groupData) {
        // A group none of whose commands is offered takes no room.
        bool sichtbar = g.hasWidget;
        // Relative to the content, an item counts as visible unless it was hidden itself; a folded
        // group or a page in the background does not make it vanish from the sum.
        for (QWidget *w : g.items)
            sichtbar = sichtbar || w->isVisibleTo(g.content);
        const QMargins m = g.frame->layout()->contentsMargins();
        // The label shows in both forms, so neither width falls below it. The edge is added to
        // both: margins of 3 and 3 and a frame width of 1 give 8.
        const int rand = m.left() + m.right() + 2 * static_cast<QFrame *>(g.frame)->frameWidth();
        const int label = g.label->sizeHint().width();
        // Drops the cached size, so that the hint read next reflects the present captions and
        // visibility of the items.
        g.content->layout()->invalidate();
        masse.append({sichtbar, std::max(g.content->sizeHint().width(), label) + rand,
                      std::max(g.collapsed->sizeHint().width(), label) + rand});
    }
    QList<bool> zu(t.groupData.size(), false);
    // Adds up the row as it would stand with the present choice. Open widths of 200, 150 and 100
    // make 8 + 450 + 12 = 470. In a ribbon 400 wide the last folds to 60, giving 430, then the
    // second to 60, giving 340, and the first stays open. The sum may stay too large when the
    // remaining groups hold widgets.
    auto breite = [&] {
        const QMargins m = t.groups->contentsMargins();
        int b = m.left() + m.right(), n = 0;
        for (qsizetype i = 0; i < masse.size(); ++i)
            if (masse[i].sichtbar) {
                b += zu[i] ? masse[i].zu : masse[i].offen;
                ++n;
            }
        return b + std::max(0, n - 1) * t.groups->spacing();
    };
    // From the right, groups with commands only give way first.
    for (qsizetype i = t.groupData.size() - 1; i >= 0 && breite() > width(); --i)
        if (!t.groupData[i].hasWidget && !t.groupData[i].items.isEmpty())
            zu[i] = true;
    // Visibility is set only where it differs from the choice, so a run that changes nothing
    // causes no new layout work.
    for (qsizetype i = 0; i < t.groupData.size(); ++i) {
        Group &g = t.groupData[i];
        if (g.frame->isHidden() == masse[i].sichtbar)
            g.frame->setVisible(masse[i].sichtbar);
        if (g.content->isHidden() != zu[i])
            g.content->setVisible(!zu[i]);
        if (g.collapsed->isHidden() == zu[i])
            g.collapsed->setVisible(zu[i]);
    }
}

// Captions are broken before the widths are measured, since a two-line caption makes its button
// narrower. An earlier break is turned back into a blank first, so repeated calls give the same
// text.
void Ribbon::arrange()
{
    for (Tab &t : tabs) {
        for (Group &g : t.groupData)
            for (QWidget *w : g.items)
                if (auto *b = qobject_cast<QToolButton *>(w); b && !g.small)
                    b->setText(twoLineCaption(b->text().replace(QLatin1Char('\n'), QLatin1Char(' '))));
        collapseGroups(t);
    }
}

void Ribbon::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only the width decides what folds; a mere change of height, as when the pages are minimised,
    // needs no new choice.
    if (event->oldSize().width() == event->size().width())
        return;
    // Pages in the background are worked out too, so switching tabs needs no regrouping.
    for (Tab &t : tabs)
        collapseGroups(t);
}

int Ribbon::tabCount() const { return int(tabs.size()); }
QString Ribbon::tabName(int tab) const { return tabs.at(tab).name; }
QString Ribbon::tabCaption(int tab) const { return tabs.at(tab).caption; }
QString Ribbon::tabKeyTip(int tab) const { return tabs.at(tab).keyTip; }
int Ribbon::tabContext(int tab) const { return tabs.at(tab).context; }

// True when the tab stands in the bar, whether or not it is the current one.
bool Ribbon::isTabShown(int tab) const { return barIndexOf(tab) >= 0; }

void Ribbon::setTabHidden(int tab, bool hidden)
{
    if (tab < 0 || tab >= tabs.size())
        return;
    tabs[tab].hidden = hidden;
    refreshTabBar();
}

// Gives the tab index, not the bar position, and -1 while the bar is empty.
int Ribbon::currentTab() const
{
    const int i = bar->currentIndex();
    return i < 0 ? -1 : bar->tabData(i).toInt();
}

// A tab missing from the bar cannot be chosen, and the call then does nothing. A real change goes
// through the bar's signal, which switches the page and emits currentTabChanged.
void Ribbon::setCurrentTab(int tab)
{
    const int i = barIndexOf(tab);
    if (i >= 0)
        bar->setCurrentIndex(i);
}

// The comparison is exact, and with equal names the first tab wins, so names should be unique for
// saved layouts to find their tab.
int Ribbon::tabIndex(const QString &name) const
{
    for (int i = 0; i < tabs.size(); ++i)
        if (tabs.at(i).name == name)
            return i;
    return -1;
}

QStringList Ribbon::groupCaptions(int tab) const { return tabs.at(tab).groupCaptions; }
QList<QToolButton *> Ribbon::buttons(int tab) const { return tabs.at(tab).buttons; }
QString Ribbon::keyTip(QToolButton *button) const { return tips.value(button); }

// Returns nullptr for a button that was not made by addAction and so lacks the property.
QAction *Ribbon::actionOf(QToolButton *button)
{
    return qobject_cast<QAction *>(button->property("ribbonAction").value<QObject *>());
}

QList<QToolButton *> Ribbon::buttonsOf(const QAction *action) const
{
    QList<QToolButton *> l;
    for (const Tab &t : tabs)
        for (QToolButton *b : t.buttons)
            if (actionOf(b) == action)
                l << b;
    return l;
}

// All buttons of the action share the one menu, and a tool button does not take ownership of it,
// so the caller keeps it.
void Ribbon::setButtonMenu(const QAction *action, QMenu *menu)
{
    for (QToolButton *b : buttonsOf(action)) {
        b->setMenu(menu);
        b->setPopupMode(menu ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
    }
}

void Ribbon::setKeyTip(QToolButton *button, const QString &keyTip)
{
    // An empty tip removes the entry, so that an entry in the hash means there is a tip to show.
    if (keyTip.isEmpty())
        tips.remove(button);
    else
        tips.insert(button, keyTip);
}

// Only the pages go; the bar stays, so tabs can still be chosen and a double click brings the
// pages back.
void Ribbon::setMinimized(bool value)
{
    minimized = value;
    pages->setVisible(!value);
}

int Ribbon::barIndexOf(int tab) const
{
    for (int i = 0; i < bar->count(); ++i)
        if (bar->tabData(i).toInt() == tab)
            return i;
    return -1;
}

// Rebuilds the bar from the list after a change to tabs, contexts or hidden flags, and keeps the
// current tab if it is still there, else takes the first.
void Ribbon::refreshTabBar()
{
    // Must be read before the bar is emptied, because the index lives in the tab data that goes
    // with it.
    const int current = currentTab();
    // Each removal could otherwise report a new current tab and switch pages midway. With the
    // signals blocked, the page is set by hand at the end, and currentTabChanged is not emitted
    // from here.
    const QSignalBlocker block(bar);
    while (bar->count() > 0)
        bar->removeTab(0);
    for (int i = 0; i < tabs.size(); ++i) {
        const Tab &t = tabs.at(i);
        if (t.hidden)
            continue;
        if (t.context >= 0 && !contexts.value(t.context).visible)
            continue;
        const int b = bar->addTab(t.caption);
        // With tab 1 of three hidden, bar positions 0 and 1 carry the indices 0 and 2.
        bar->setTabData(b, i);
        if (t.context >= 0) {
            const Context c = contexts.value(t.context);
            bar->setTabTextColor(b, c.color.darker(160));
            bar->setTabToolTip(b, c.caption);
        }
    }
    int b = barIndexOf(current);
    if (b < 0 && bar->count() > 0)
        b = 0;
    if (b >= 0) {
        bar->setCurrentIndex(b);
        pages->setCurrentWidget(tabs.at(bar->tabData(b).toInt()).page);
    }
}

void Ribbon::clearTipLabels()
{
    // The labels are children of the bar and the buttons; deleting one takes it off its parent,
    // and the list is emptied so that no pointer to it remains.
    qDeleteAll(tipLabels);
    tipLabels.clear();
}

// Starts afresh on each call: typed letters and old labels go first. Calling it with true while
// tips are shown therefore redraws them for the current tab.
void Ribbon::setKeyTipsShown(bool shown)
{
    tipsShown = shown;
    typed.clear();
    clearTipLabels();
    if (!shown)
        return;
    // The label is a child of the widget it lies over and moves with it. A child made under a
    // visible parent stays hidden until shown, hence the explicit call.
    auto label = [this](QWidget *over, const QPoint &pos, const QString &text) {
        auto *l = new QLabel(text, over);
        l->setObjectName(QStringLiteral("KeyTip"));
        l->setStyleSheet(
            QStringLiteral("background:#fffbe0;border:1px solid #707070;padding:0 2px;"));
        l->adjustSize();
        l->move(pos);
        l->show();
        tipLabels.append(l);
    };
    for (int b = 0; b < bar->count(); ++b) {
        const Tab &t = tabs.at(bar->tabData(b).toInt());
        if (!t.keyTip.isEmpty())
            label(bar, bar->tabRect(b).center(), t.keyTip);
    }
    const int cur = currentTab();
    if (cur >= 0 && !minimized)
        for (QToolButton *button : tabs.at(cur).buttons)
            if (tips.contains(button) && button->isVisible())
                label(button, QPoint(button->width() / 2 - 6, button->height() - 16),
                      tips.value(button));
}

// Gathers letters without regard to case and returns whether they led anywhere. With button tips
// "FA" and "FB", "F" keeps the tips open, a following "A" clicks the first button, and "X" closes
// the tips. An exact match acts at once, so "F" would win over "FA", and tab tips are tried before
// button tips.
bool Ribbon::handleKeyTip(const QString &text)
{
    typed += text.toUpper();
    for (int b = 0; b < bar->count(); ++b) {
        const int tab = bar->tabData(b).toInt();
        if (!tabs.at(tab).keyTip.isEmpty() && tabs.at(tab).keyTip.toUpper() == typed) {
            bar->setCurrentIndex(b);
            // Clears the typed letters and labels the buttons of the new tab, so the next letter
            // starts a tip of its own.
            setKeyTipsShown(true);
            return true;
        }
    }
    const int cur = currentTab();
    bool prefix = false;
    if (cur >= 0)
        for (QToolButton *button : tabs.at(cur).buttons) {
            const QString tip = tips.value(button).toUpper();
            if (tip.isEmpty() || !button->isVisible())
                continue;
            if (tip == typed) {
                // The tips go before the click, since the command may run for long or open a
                // window of its own.
                setKeyTipsShown(false);
                button->click();
                return true;
            }
            if (tip.startsWith(typed))
                prefix = true;
        }
    if (!prefix)
        setKeyTipsShown(false);
    return prefix;
}

bool Ribbon::eventFilter(QObject *watched, QEvent *event)
{
    // An item that appears, goes or changes its caption asks its group for a
    // new layout; the groups that fit are worked out again once for all.
    if (event->type() == QEvent::LayoutRequest && !arranging && !collapsePending
        && watched->objectName() == QLatin1String("RibbonGroupContent") && isAncestorOf(
            static_cast<QWidget *>(watched))) {
        // One change can bring many layout requests; the flag lets only the first queue a run. It
        // is cleared before the run begins, so a request arriving later can queue another.
        collapsePending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                collapsePending = false;
                for (Tab &t : tabs)
                    collapseGroups(t);
            },
            Qt::QueuedConnection);
    }
    // The regrouping above is wanted even while the ribbon is hidden; the key handling below is
    // not.
    if (window() == nullptr || !isVisible())
        return false;
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        QWidget *w = qobject_cast<QWidget *>(watched);
        // Keys for other windows, such as a dialog, and for objects that are not widgets are left
        // alone.
        if (!w || w->window() != window())
            return false;
        if (k->key() == Qt::Key_Alt) {
            // An auto-repeat clears the flag, so holding Alt down for long does not toggle the
            // tips on release.
            altAlone = !k->isAutoRepeat();
            return false;
        }
        // Any other key makes Alt part of a combination: after Alt+F4 the release of Alt shows no
        // tips.
        altAlone = false;
        if (tipsShown) {
            if (k->key() == Qt::Key_Escape) {
                setKeyTipsShown(false);
                return true;
            }
            // While tips are shown, printable keys are swallowed even if no tip matches, so they
            // do not end up in the edit with the focus.
            if (!k->text().isEmpty() && k->text().at(0).isPrint()) {
                handleKeyTip(k->text());
                return true;
            }
            // Keys without printable text, such as the arrows, close the tips and still reach
            // their widget.
            setKeyTipsShown(false);
        }
    } else if (event->type() == QEvent::KeyRelease) {
        auto *k = static_cast<QKeyEvent *>(event);
        QWidget *w = qobject_cast<QWidget *>(watched);
        if (k->key() == Qt::Key_Alt && altAlone && w && w->window() == window()) {
            altAlone = false;
            setKeyTipsShown(!tipsShown);
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonPress && tipsShown) {
        // The click is not consumed: it closes the tips and does its usual work as well.
        setKeyTipsShown(false);
    }
    return false;
}

// Tabs are written by name, not by index, so the file survives a new order of tabs. A hidden tab
// "home" gives the line "home=1" in the second section.
bool Ribbon::saveLayout(const QString &file, QString *error) const
{
    QString text;
    QTextStream out(&text);
    out << "[Menueband]\n";
    const int cur = currentTab();
    out << "AktiverTab=" << (cur >= 0 ? tabs.at(cur).name : QString()) << '\n';
    out << "Minimiert=" << (minimized ? 1 : 0) << '\n';
    out << "[Verborgen]\n";
    for (const Tab &t : tabs)
        out << t.name << '=' << (t.hidden ? 1 : 0) << '\n';
    out.flush();
    // A result other than zero is an error number, which fileErrorText turns into the message; the
    // caller may pass no string for it.
    if (const int err = replaceFileContent(file, text.toUtf8())) {
        if (error)
            *error = fileErrorText(file, err);
        return false;
    }
    return true;
}

bool Ribbon::loadLayout(const QString &file, QString *error)
{
    QFile f(file);
    // Without a file the ribbon keeps its present state.
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return loadLayoutData(f.readAll(), error);
}

// Reads the whole text into local variables and applies them only at the end, so refused data
// leaves the ribbon as it was. Unknown sections and keys are passed over.
bool Ribbon::loadLayoutData(const QByteArray &data, QString *error)
{
    QString section, active;
    bool min = false;
    QHash<QString, bool> hidden;
    bool sawHeader = false;
    QByteArray copy = data;
    QTextStream in(&copy, QIODevice::ReadOnly);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2);
            sawHeader = sawHeader || section == QLatin1String("Menueband");
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        // Refuses a line without an equals sign, one with nothing before it, and any entry ahead
        // of the first section.
        if (eq <= 0 || section.isEmpty()) {
            if (error)
                *error = QStringLiteral("unreadable line: ") + line;
            return false;
        }
        const QString key = line.left(eq), value = line.mid(eq + 1);
        if (section == QLatin1String("Menueband")) {
            if (key == QLatin1String("AktiverTab"))
                active = value;
            else if (key == QLatin1String("Minimiert"))
                min = value == QLatin1String("1");
        } else if (section == QLatin1String("Verborgen")) {
            hidden.insert(key, value == QLatin1String("1"));
        }
    }
    if (!sawHeader) {
        if (error)
            *error = QStringLiteral("no section [Menueband]");
        return false;
    }
    // A tab the data does not name becomes shown, whatever it was before; names without a tab have
    // no effect.
    for (int i = 0; i < tabs.size(); ++i)
        tabs[i].hidden = hidden.value(tabs.at(i).name, false);
    // The bar is rebuilt from the new flags before the tab is chosen, because setCurrentTab finds
    // only tabs in the bar. If the saved tab is hidden or its context is off, the choice made by
    // the rebuild stands.
    refreshTabBar();
    setMinimized(min);
    const int t = tabIndex(active);
    if (t >= 0)
        setCurrentTab(t);
    return true;
}

} // namespace platform
