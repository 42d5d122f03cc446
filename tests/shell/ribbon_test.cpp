/*
 * Drives a ribbon directly, without a main window: key tips typed letter by letter, then its
 * layout written to a file and read back. Each test builds its own Aufbau, which sets up three
 * tabs, one button and a counter of how often the button's action ran. The layout test uses two of
 * these, so whatever the second shows after loading can only have come from the file.
 */
#include "platform/ui/ribbon.h"
#include "tests/support/test_application.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
struct App {
    App() { testApplication(); }
};

// The application call sits in the base class because bases are constructed before members, so it
// runs before r is built.
struct Aufbau : App {
    Aufbau()
    {
        r.addContext(0, QStringLiteral("Textanzeige"), Qt::green);
        datei = r.addTab(QStringLiteral("Datei"), QStringLiteral("Datei"), QStringLiteral("D"));
        start = r.addTab(QStringLiteral("Start"), QStringLiteral("Start"), QStringLiteral("S"));
        notizen = r.addTab(QStringLiteral("Notizen"), QStringLiteral("Notizen"),
                           QStringLiteral("N"), 0);
        const int g = r.addGroup(start, QStringLiteral("Bewegen"));
        zurueck = new QAction(QStringLiteral("Zurück"), &r);
        QObject::connect(zurueck, &QAction::triggered, [this] { ++ausgeloest; });
        knopf = r.addAction(start, g, zurueck, QStringLiteral("GZ"));
        r.show();
    }
    platform::Ribbon r;
    int datei, start, notizen;
    QAction *zurueck;
    QToolButton *knopf;
    int ausgeloest = 0;
};
} // namespace

TEST(Ribbon, KeyTipsSwitchTabsAndRunButtons)
{
    Aufbau a;
    a.r.setCurrentTab(a.datei);
    a.r.setKeyTipsShown(true);
    EXPECT_TRUE(a.r.handleKeyTip(QStringLiteral("s")));
    EXPECT_EQ(a.r.currentTab(), a.start);
    // The button's tip is "GZ", so "g" is accepted as a first letter but runs nothing; "z"
    // completes it, triggers the action once and ends the key tip display.
    EXPECT_TRUE(a.r.handleKeyTip(QStringLiteral("g")));
    EXPECT_EQ(a.ausgeloest, 0);
    EXPECT_TRUE(a.r.handleKeyTip(QStringLiteral("z")));
    EXPECT_EQ(a.ausgeloest, 1);
    EXPECT_FALSE(a.r.keyTipsShown());
    // A context tab has no key tip while its context is off.
    a.r.setKeyTipsShown(true);
    EXPECT_FALSE(a.r.handleKeyTip(QStringLiteral("n")));
    EXPECT_FALSE(a.r.isTabShown(a.notizen));
}

TEST(Ribbon, LayoutRoundTripAndBrokenFile)
{
    QTemporaryDir dir;
    const QString datei = dir.path() + QStringLiteral("/Menüband.ini");
    {
        Aufbau a;
        a.r.setCurrentTab(a.start);
        a.r.setTabHidden(a.datei, true);
        a.r.setMinimized(true);
        ASSERT_TRUE(a.r.saveLayout(datei));
    }
    Aufbau b;
    ASSERT_TRUE(b.r.loadLayout(datei));
    EXPECT_EQ(b.r.currentTab(), b.start);
    EXPECT_FALSE(b.r.isTabShown(b.datei));
    EXPECT_TRUE(b.r.isMinimized());
    // A missing file is no error; a file without our section is one.
    EXPECT_TRUE(b.r.loadLayout(dir.path() + QStringLiteral("/fehlt.ini")));
    QString fehler;
    EXPECT_FALSE(b.r.loadLayoutData("irgendwas\n", &fehler));
    EXPECT_FALSE(fehler.isEmpty());
    // A layout that cannot be written names the file and the system's reason.
    const QString fehlt = dir.path() + QStringLiteral("/fehlt/Menüband.ini");
    // Emptied so that the text compared below can only come from saveLayout.
    fehler.clear();
    EXPECT_FALSE(b.r.saveLayout(fehlt, &fehler));
    EXPECT_EQ(fehler, fehlt + QStringLiteral(": Datei oder Ordner nicht vorhanden"));
}
