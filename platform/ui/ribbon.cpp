#include "platform/ui/ribbon.h"

#include "platform/safe_file.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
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
    connect(bar, &QTabBar::currentChanged, this, [this](int barIndex) {
        if (barIndex < 0)
            return;
        const int tab = bar->tabData(barIndex).toInt();
        pages->setCurrentWidget(tabs.at(tab).page);
        emit currentTabChanged(tab);
    });
    connect(bar, &QTabBar::tabBarDoubleClicked, this, [this](int) { setMinimized(!minimized); });
    qApp->installEventFilter(this);
}

void Ribbon::addContext(int context, const QString &caption, const QColor &color)
{
    contexts.insert(context, Context{caption, color, false});
    refreshTabBar();
}

void Ribbon::setContextVisible(int context, bool visible)
{
    auto it = contexts.find(context);
    if (it == contexts.end() || it->visible == visible)
        return;
    it->visible = visible;
    refreshTabBar();
}

bool Ribbon::isContextVisible(int context) const { return contexts.value(context).visible; }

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
    t.groups->addStretch(1);
    pages->addWidget(t.page);
    tabs.append(t);
    refreshTabBar();
    return int(tabs.size()) - 1;
}

int Ribbon::addGroup(int tab, const QString &caption)
{
    Tab &t = tabs[tab];
    auto *frame = new QFrame(t.page);
    frame->setFrameShape(QFrame::StyledPanel);
    auto *v = new QVBoxLayout(frame);
    v->setContentsMargins(3, 2, 3, 1);
    v->setSpacing(1);
    auto *row = new QHBoxLayout;
    row->setSpacing(1);
    v->addLayout(row, 1);
    auto *label = new QLabel(caption, frame);
    label->setAlignment(Qt::AlignHCenter);
    QFont f = label->font();
    f.setPointSizeF(f.pointSizeF() * 0.85);
    label->setFont(f);
    v->addWidget(label);
    t.groups->insertWidget(t.groups->count() - 1, frame);
    t.groupFrames.append(frame);
    t.groupCaptions.append(caption);
    return int(t.groupFrames.size()) - 1;
}

QToolButton *Ribbon::addAction(int tab, int group, QAction *action, const QString &keyTip)
{
    Tab &t = tabs[tab];
    auto *button = new QToolButton(t.groupFrames.at(group));
    // Not the action's default button: the bar refresh sets caption, state
    // and visibility itself, so that an item may keep its own caption.
    button->setProperty("ribbonAction", QVariant::fromValue<QObject *>(action));
    button->setIcon(action->icon());
    button->setText(action->text());
    button->setToolTip(action->toolTip());
    button->setCheckable(action->isCheckable());
    connect(button, &QToolButton::clicked, action, [action] { action->trigger(); });
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setIconSize(QSize(24, 24));
    static_cast<QHBoxLayout *>(
        static_cast<QVBoxLayout *>(t.groupFrames.at(group)->layout())->itemAt(0)->layout())
        ->addWidget(button);
    t.buttons.append(button);
    if (!keyTip.isEmpty())
        tips.insert(button, keyTip);
    return button;
}

void Ribbon::addWidget(int tab, int group, QWidget *widget)
{
    QWidget *frame = tabs[tab].groupFrames.at(group);
    widget->setParent(frame);
    static_cast<QHBoxLayout *>(static_cast<QVBoxLayout *>(frame->layout())->itemAt(0)->layout())
        ->addWidget(widget);
}

int Ribbon::tabCount() const { return int(tabs.size()); }
QString Ribbon::tabName(int tab) const { return tabs.at(tab).name; }
QString Ribbon::tabCaption(int tab) const { return tabs.at(tab).caption; }
QString Ribbon::tabKeyTip(int tab) const { return tabs.at(tab).keyTip; }
int Ribbon::tabContext(int tab) const { return tabs.at(tab).context; }

bool Ribbon::isTabShown(int tab) const { return barIndexOf(tab) >= 0; }

void Ribbon::setTabHidden(int tab, bool hidden)
{
    if (tab < 0 || tab >= tabs.size())
        return;
    tabs[tab].hidden = hidden;
    refreshTabBar();
}

int Ribbon::currentTab() const
{
    const int i = bar->currentIndex();
    return i < 0 ? -1 : bar->tabData(i).toInt();
}

void Ribbon::setCurrentTab(int tab)
{
    const int i = barIndexOf(tab);
    if (i >= 0)
        bar->setCurrentIndex(i);
}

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

QAction *Ribbon::actionOf(QToolButton *button)
{
    return qobject_cast<QAction *>(button->property("ribbonAction").value<QObject *>());
}

void Ribbon::setKeyTip(QToolButton *button, const QString &keyTip)
{
    if (keyTip.isEmpty())
        tips.remove(button);
    else
        tips.insert(button, keyTip);
}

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

void Ribbon::refreshTabBar()
{
    const int current = currentTab();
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
    qDeleteAll(tipLabels);
    tipLabels.clear();
}

void Ribbon::setKeyTipsShown(bool shown)
{
    tipsShown = shown;
    typed.clear();
    clearTipLabels();
    if (!shown)
        return;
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

bool Ribbon::handleKeyTip(const QString &text)
{
    typed += text.toUpper();
    for (int b = 0; b < bar->count(); ++b) {
        const int tab = bar->tabData(b).toInt();
        if (!tabs.at(tab).keyTip.isEmpty() && tabs.at(tab).keyTip.toUpper() == typed) {
            bar->setCurrentIndex(b);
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
    if (window() == nullptr || !isVisible())
        return false;
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        QWidget *w = qobject_cast<QWidget *>(watched);
        if (!w || w->window() != window())
            return false;
        if (k->key() == Qt::Key_Alt) {
            altAlone = !k->isAutoRepeat();
            return false;
        }
        altAlone = false;
        if (tipsShown) {
            if (k->key() == Qt::Key_Escape) {
                setKeyTipsShown(false);
                return true;
            }
            if (!k->text().isEmpty() && k->text().at(0).isPrint()) {
                handleKeyTip(k->text());
                return true;
            }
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
        setKeyTipsShown(false);
    }
    return false;
}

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
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return loadLayoutData(f.readAll(), error);
}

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
    for (int i = 0; i < tabs.size(); ++i)
        tabs[i].hidden = hidden.value(tabs.at(i).name, false);
    refreshTabBar();
    setMinimized(min);
    const int t = tabIndex(active);
    if (t >= 0)
        setCurrentTab(t);
    return true;
}

} // namespace platform
