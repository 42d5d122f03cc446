#pragma once
// A ribbon: a row of tabs, each with groups of tool buttons bound to
// actions; context tabs that show only while a kind of window is active;
// key tips (Alt, then the letters) for tabs and buttons; a layout file of
// our own that keeps the active tab, the minimised state and hidden tabs.
#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

class QAction;
class QGridLayout;
class QLabel;
class QMenu;
class QStackedWidget;
class QTabBar;
class QToolButton;
class QHBoxLayout;

namespace platform {

class Ribbon : public QWidget {
    Q_OBJECT
public:
    explicit Ribbon(QWidget *parent = nullptr);

    // A context is a coloured set of tabs, hidden until switched on.
    void addContext(int context, const QString &caption, const QColor &color);
    void setContextVisible(int context, bool visible);
    bool isContextVisible(int context) const;

    // Returns the tab's index; context -1 means an always present tab.
    int addTab(const QString &name, const QString &caption, const QString &keyTip,
               int context = -1);
    int addGroup(int tab, const QString &caption);
    QToolButton *addAction(int tab, int group, QAction *action, const QString &keyTip = QString());
    void addWidget(int tab, int group, QWidget *widget);

    // Lays the groups out for the width the ribbon has: a group of more than
    // six items shows small buttons in three rows, the others large buttons
    // with captions of up to two lines; when the groups of a tab are still
    // wider than the ribbon, groups from the right collapse into one button
    // that opens their commands as a menu. Runs on every resize.
    void arrange();
    // The caption on two lines, broken at the blank nearest its middle.
    static QString twoLineCaption(const QString &caption);
    // The button a collapsed group shows, nullptr for a group with its items.
    QToolButton *collapsedButton(int tab, int group) const;
    QList<QAction *> groupActions(int tab, int group) const;

    int tabCount() const;
    QString tabName(int tab) const;
    QString tabCaption(int tab) const;
    QString tabKeyTip(int tab) const;
    int tabContext(int tab) const;
    bool isTabShown(int tab) const;
    // A tab the user or the layout hides stays hidden even in its context.
    void setTabHidden(int tab, bool hidden);
    int currentTab() const;
    void setCurrentTab(int tab);
    int tabIndex(const QString &name) const;
    QStringList groupCaptions(int tab) const;
    QList<QToolButton *> buttons(int tab) const;
    QString keyTip(QToolButton *button) const;
    // The action a button was added for.
    static QAction *actionOf(QToolButton *button);
    // The buttons of an action, in every tab.
    QList<QToolButton *> buttonsOf(const QAction *action) const;
    // A menu dropping down beside each button of an action; none takes it away.
    void setButtonMenu(const QAction *action, QMenu *menu);
    void setKeyTip(QToolButton *button, const QString &keyTip);

    bool isMinimized() const { return minimized; }
    void setMinimized(bool value);

    // Key tips: shown after Alt, a typed tip activates its tab or button.
    void setKeyTipsShown(bool shown);
    bool keyTipsShown() const { return tipsShown; }
    bool handleKeyTip(const QString &text);

    // The layout file; false with the reason in error when it cannot be read
    // or written. A missing file is no error for loading.
    bool saveLayout(const QString &file, QString *error = nullptr) const;
    bool loadLayout(const QString &file, QString *error = nullptr);
    bool loadLayoutData(const QByteArray &data, QString *error = nullptr);

signals:
    void currentTabChanged(int tab);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Group {
        QWidget *frame = nullptr;
        QWidget *content = nullptr;
        QGridLayout *grid = nullptr;
        QToolButton *collapsed = nullptr;
        QLabel *label = nullptr;
        QList<QWidget *> items;
        bool hasWidget = false;
        bool small = false;
    };
    struct Tab {
        QString name;
        QString caption;
        QString keyTip;
        int context = -1;
        bool hidden = false;
        QWidget *page = nullptr;
        QHBoxLayout *groups = nullptr;
        QList<QWidget *> groupFrames;
        QList<Group> groupData;
        QStringList groupCaptions;
        QList<QToolButton *> buttons;
    };
    struct Context {
        QString caption;
        QColor color;
        bool visible = false;
    };
    void refreshTabBar();
    void arrangeGroup(Group &g);
    void collapseGroups(Tab &t);
    void clearTipLabels();
    int barIndexOf(int tab) const;

    QTabBar *bar;
    QStackedWidget *pages;
    QList<Tab> tabs;
    QHash<int, Context> contexts;
    QHash<QToolButton *, QString> tips;
    QList<QLabel *> tipLabels;
    QString typed;
    bool tipsShown = false;
    bool minimized = false;
    bool altAlone = false;
    // Set while groups collapse, whose showing and hiding resizes the ribbon.
    bool arranging = false;
    bool collapsePending = false;
};

} // namespace platform
