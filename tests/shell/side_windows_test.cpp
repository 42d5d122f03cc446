// The seven side panels: they show and hide through their switches, the
// settings follow them and bring them back after a restart, the side text
// display is made when its panel first shows, and re-arranging puts them
// into two tab containers.

#include "tests/shell/text_window_fixture.h"

#include "core/configuration_io.h"
#include "shell/ui/main_form_logic.h"

#include "platform/ui/ribbon.h"

#include <QDockWidget>
#include <QMenu>
#include <QToolButton>
#include <QTabBar>

#include <algorithm>
#include <memory>

using namespace textfenster;

namespace {

struct PanelFall {
    const char *befehl;
    const char *panel;
    TKfgBooleans setting;
};
const PanelFall kPanels[] = {
    {"AcMfNebenfensterInhalt", "dxDockPanelInhalt", kbWlNebenfInhalt},
    {"AcMfNebenfensterFavoriten", "dxDockPanelFavoriten", kbWlNebenfFavoriten},
    {"AcMfNebenfensterVerlauf", "dxDockPanelVerlauf", kbWlNebenfVerlauf},
    {"AcMfNebenfensterText", "dxDockPanelText", kbWlNebenfText},
    {"AcMfNebenfensterGrafik", "dxDockPanelGrafik", kbWlNebenfGrafik},
    {"AcMfNebenfensterKarte", "dxDockPanelKarte", kbWlNebenfKarte},
    {"AcMfNebenfensterRecherche", "dxDockPanelRecherche", kbWlNebenfRecherche},
};

class Nebenfenster : public TextFenster {
protected:
    // Ends the program as the user does and starts it again on the same folder.
    TVollMainForm &neuStarten()
    {
        programmBeenden();
        return starten();
    }
    void schalten(TVollMainForm &mf, const char *befehl)
    {
        TVeskAction *a = mf.aclMainForm->Find(QString::fromLatin1(befehl));
        ASSERT_NE(a, nullptr) << befehl;
        a->Execute();
        processPendingEvents();
    }
    static bool offen(TVollMainForm &mf, const char *panel)
    {
        return PanelSichtbar(mf.DockPanel(QString::fromLatin1(panel)));
    }
};

// A map widget as far as the side panel sees it: it counts its refreshes.
class TTestKarte : public TFrameWidgetBase {
public:
    using TFrameWidgetBase::TFrameWidgetBase;
    TWidgetType WgTyp() const override { return wtKarte; }
    void WgAnzeigeAktualisieren() override { ++Aktualisiert; }
    int Aktualisiert = 0;
};

} // namespace

// A repaint of the main window refreshes the side map while its panel shows.
TEST_F(Nebenfenster, ARepaintRefreshesTheSideMapWhileItsPanelShows)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    GlobalWidgetFactory->RegisterWidgetClass(
        wtKarte, [](QWidget *o) -> TFrameWidgetBase * { return new TTestKarte(o); });
    GlobalKfgObjekt->SetBool(kbWlNebenfKarte, true);
    mf.MF->HoleObjekt()->VisibleKfgToDockPanel();
    mf.MF->ToolWindowNebenfensterVisibleChanged();
    processPendingEvents();
    auto *karte = dynamic_cast<TTestKarte *>(mf.MFD->NebenfensterKarte);
    ASSERT_NE(karte, nullptr);
    EXPECT_EQ(karte->objectName(), QStringLiteral("FrameKarte_NebenfensterKarte"));
    const int vorher = karte->Aktualisiert;
    GlobalFensterKomm->FkRepaint();
    EXPECT_EQ(karte->Aktualisiert, vorher + 1);
    GlobalKfgObjekt->SetBool(kbWlNebenfKarte, false);
    mf.MF->HoleObjekt()->VisibleKfgToDockPanel();
    processPendingEvents();
    GlobalFensterKomm->FkRepaint();
    EXPECT_EQ(karte->Aktualisiert, vorher + 1);
    GlobalWidgetFactory->RegisterWidgetClass(wtKarte, nullptr);
}

TEST_F(Nebenfenster, EachPanelHidesShowsAndIsRememberedAcrossARestart)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    for (const PanelFall &p : kPanels)
        GlobalKfgObjekt->SetBool(p.setting, true);
    mf.MF->HoleObjekt()->VisibleKfgToDockPanel();
    processPendingEvents();
    for (const PanelFall &p : kPanels) {
        SCOPED_TRACE(p.panel);
        EXPECT_TRUE(offen(mf, p.panel));
        schalten(mf, p.befehl);
        EXPECT_FALSE(offen(mf, p.panel));
        EXPECT_FALSE(GlobalKfgObjekt->GetBool(p.setting));
        schalten(mf, p.befehl);
        EXPECT_TRUE(offen(mf, p.panel));
        EXPECT_TRUE(GlobalKfgObjekt->GetBool(p.setting));
    }
    // Closing a panel by its own button is written to the settings as well.
    mf.DockPanel(QStringLiteral("dxDockPanelVerlauf"))->close();
    processPendingEvents();
    EXPECT_FALSE(GlobalKfgObjekt->GetBool(kbWlNebenfVerlauf));
    schalten(mf, "AcMfNebenfensterFavoriten");

    TVollMainForm &wieder = neuStarten();
    EXPECT_FALSE(offen(wieder, "dxDockPanelVerlauf"));
    EXPECT_FALSE(offen(wieder, "dxDockPanelFavoriten"));
    EXPECT_TRUE(offen(wieder, "dxDockPanelInhalt"));
    EXPECT_TRUE(offen(wieder, "dxDockPanelText"));
    schalten(wieder, "AcMfNebenfensterVerlauf");
    TVollMainForm &dritter = neuStarten();
    EXPECT_TRUE(offen(dritter, "dxDockPanelVerlauf"));
    EXPECT_FALSE(offen(dritter, "dxDockPanelFavoriten"));
}

// Settings changed elsewhere (the settings dialog) reach the panels when the
// main window is told that the side windows changed.
TEST_F(Nebenfenster, ChangedSideWindowSettingsReachThePanels)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    for (const bool an : {true, false, true}) {
        for (const PanelFall &p : kPanels)
            GlobalKfgObjekt->SetBool(p.setting, an);
        GlobalFensterKomm->FkGeaendertSymbolleisten();
        processPendingEvents();
        for (const PanelFall &p : kPanels) {
            SCOPED_TRACE(p.panel);
            EXPECT_EQ(offen(mf, p.panel), an);
        }
    }
}

// The side text display counts as a target while its panel is open, also
// while the main window is not shown (as at start, when the works load).
TEST_F(Nebenfenster, AnOpenTextPanelIsATargetBeforeTheMainWindowShows)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    for (const bool offenGesetzt : {true, false}) {
        SCOPED_TRACE(offenGesetzt);
        mf.show();
        GlobalKfgObjekt->SetBool(kbWlNebenfText, offenGesetzt);
        mf.MF->HoleObjekt()->VisibleKfgToDockPanel();
        processPendingEvents();
        mf.hide();
        processPendingEvents();
        GlobalFensterKomm->FkSetVfgInAbhaengigVonBibelUndErweitert();
        EXPECT_EQ(GlobalVerfuegbar[vfgAktNfTxt], offenGesetzt);
    }
    mf.show();
}

// The window tab offers the seven panel switches in "Nebenfenster anzeigen".
TEST_F(Nebenfenster, TheWindowTabOffersThePanelSwitches)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    auto *knopf = mf.findChild<QToolButton *>(QStringLiteral("dxbtndxrbNebenfensterAnzeigen"));
    ASSERT_NE(knopf, nullptr);
    EXPECT_EQ(knopf->text().replace(u'\n', u' '), QStringLiteral("Nebenfenster anzeigen"));
    QAction *aktion = platform::Ribbon::actionOf(knopf);
    ASSERT_NE(aktion, nullptr);
    EXPECT_EQ(aktion->toolTip(), QStringLiteral("Sichtbarkeit von Nebenfenster festlegen"));
    ASSERT_NE(aktion->menu(), nullptr);
    QStringList namen;
    for (QAction *a : aktion->menu()->actions())
        namen << a->objectName();
    EXPECT_EQ(namen, QStringList({QStringLiteral("AcMfNebenfensterInhalt"),
                                  QStringLiteral("AcMfNebenfensterFavoriten"),
                                  QStringLiteral("AcMfNebenfensterVerlauf"),
                                  QStringLiteral("AcMfNebenfensterGrafik"),
                                  QStringLiteral("AcMfNebenfensterText"),
                                  QStringLiteral("AcMfNebenfensterKarte"),
                                  QStringLiteral("AcMfNebenfensterRecherche")}));
    // It sits in group "Steuerung" of tab "Fenster".
    const int fenster = mf.dxRibbon->tabIndex(QStringLiteral("Fenster"));
    ASSERT_GE(fenster, 0);
    EXPECT_TRUE(mf.dxRibbon->buttons(fenster).contains(knopf));
    // The popup of the dock sites holds all nineteen switches.
    std::unique_ptr<QMenu> popup(mf.createPopupMenu());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->objectName(), QStringLiteral("dxBarPopupMenuWerzeugleisten"));
    EXPECT_EQ(popup->actions().size(), 19);
    EXPECT_TRUE(popup->actions().contains(aktion->menu()->actions().at(2)));
    // A switch from the menu shows its panel.
    GlobalKfgObjekt->SetBool(kbWlNebenfVerlauf, false);
    mf.MF->HoleObjekt()->VisibleKfgToDockPanel();
    aktion->menu()->actions().at(2)->trigger();
    processPendingEvents();
    EXPECT_TRUE(offen(mf, "dxDockPanelVerlauf"));
}

TEST_F(Nebenfenster, TheSideTextDisplayIsMadeWhenItsPanelFirstShows)
{
    ini(mitWerk() + QStringLiteral("[Werkzeugleisten]\nNebenfenster=0\nNebenfenster2=1\n"));
    TVollMainForm &mf = starten();
    EXPECT_FALSE(offen(mf, "dxDockPanelText"));
    EXPECT_EQ(mf.MFD->NebenfensterAnzeige, nullptr);
    // The first work of the second order that is marked for it gives the passage.
    GlobalBibHandler->GetBibel(1)->GetDesc()->Ist.Einschliessen(tisNVerweisBibel);
    schalten(mf, "AcMfNebenfensterText");
    QDockWidget *text = mf.DockPanel(QStringLiteral("dxDockPanelText"));
    auto *t = dynamic_cast<TWidgetTextanzeige *>(mf.MFD->NebenfensterAnzeige);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->objectName(), QStringLiteral("FrameTextanzeige_NebenfensterAnzeige"));
    EXPECT_EQ(text->widget(), t);
    EXPECT_TRUE(t->GetWgIsNebenfenster());
    // It shows the first passage of the first work.
    const QList<TStelle> gezeigt = gezeigteStellen(*t);
    EXPECT_TRUE(std::any_of(gezeigt.begin(), gezeigt.end(),
                            [](const TStelle &s) { return s.B == 53 && s.K == 1 && s.V == 1; }));
    // Hiding and showing again keeps the one display.
    schalten(mf, "AcMfNebenfensterText");
    schalten(mf, "AcMfNebenfensterText");
    EXPECT_EQ(mf.MFD->NebenfensterAnzeige, t);
    // The picture frame of its panel.
    GlobalKfgObjekt->SetBool(kbWlNebenfGrafik, true);
    mf.MF->HoleObjekt()->VisibleKfgToDockPanel();
    mf.MF->ToolWindowNebenfensterVisibleChanged();
    ASSERT_NE(mf.NebenfensterMulti, nullptr);
    EXPECT_EQ(mf.NebenfensterMulti->objectName(),
              QStringLiteral("FrameMultiWindowNebenfensterMulti"));
}

TEST_F(Nebenfenster, AvailabilityLimitsThePanelsAndAnIntegrationSwitchesNewOnesOn)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TMainForm &logik = *mf.MF->HoleObjekt();
    GlobalKfgObjekt->SetBool(kbWlNebenfRecherche, true);
    GlobalVerfuegbar[vfgRecherche] = false;
    logik.UpdateSymbolleisten();
    EXPECT_FALSE(offen(mf, "dxDockPanelRecherche"));
    EXPECT_TRUE(GlobalKfgObjekt->GetBool(kbWlNebenfRecherche));

    TNebenfensterVektor vorher{}, nachher{};
    logik.VerfuegbarkeitenHolen(vorher);
    EXPECT_FALSE(vorher[17]);
    EXPECT_TRUE(vorher[0]);
    GlobalKfgObjekt->SetBool(kbWlNebenfRecherche, false);
    GlobalKfgObjekt->SetBool(kbWlNebenfInhalt, true);
    GlobalVerfuegbar[vfgRecherche] = true;
    GlobalVerfuegbar[vfgInhalt] = false;
    logik.VerfuegbarkeitenHolen(nachher);
    logik.UpdateSymbolleistenNachEinbindung(vorher, nachher);
    // Newly available: switched on; vanished: switched off; others as they were.
    EXPECT_TRUE(GlobalKfgObjekt->GetBool(kbWlNebenfRecherche));
    EXPECT_TRUE(offen(mf, "dxDockPanelRecherche"));
    EXPECT_FALSE(GlobalKfgObjekt->GetBool(kbWlNebenfInhalt));
    EXPECT_FALSE(offen(mf, "dxDockPanelInhalt"));
}

TEST_F(Nebenfenster, ArrangingMakesTwoTabContainersWithTheFirstPanelInFront)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    for (const PanelFall &p : kPanels)
        GlobalKfgObjekt->SetBool(p.setting, false);
    mf.MF->UpdateSymbolleisten();
    mf.DockPanel(QStringLiteral("dxDockPanelText"))->setMinimumHeight(400);
    for (TVerfuegbar v : {vfgKarte, vfgNfText, vfgNfGrafik, vfgRecherche})
        GlobalVerfuegbar[v] = true;
    GlobalVerfuegbar[vfgFavVlauf] = false;
    mf.MF->NebenfensterRuecksetzen();
    EXPECT_FALSE(mf.MFD->todoNebenfensterAnordnen);
    processPendingEvents();
    for (const PanelFall &p : kPanels)
        EXPECT_TRUE(GlobalKfgObjekt->GetBool(p.setting)) << p.panel;
    auto panel = [&](const char *n) { return mf.DockPanel(QString::fromLatin1(n)); };
    // Left: only the contents panel is available; it sits on the site alone.
    EXPECT_TRUE(offen(mf, "dxDockPanelInhalt"));
    EXPECT_FALSE(offen(mf, "dxDockPanelFavoriten"));
    EXPECT_EQ(mf.dockWidgetArea(panel("dxDockPanelInhalt")), Qt::LeftDockWidgetArea);
    EXPECT_TRUE(mf.tabifiedDockWidgets(panel("dxDockPanelInhalt")).isEmpty());
    // Right: four tabs of one container, the text tab in front.
    QDockWidget *text = panel("dxDockPanelText");
    EXPECT_EQ(mf.dockWidgetArea(text), Qt::RightDockWidgetArea);
    QList<QDockWidget *> tabs = mf.tabifiedDockWidgets(text);
    EXPECT_EQ(tabs.size(), 3);
    for (const char *n : {"dxDockPanelGrafik", "dxDockPanelKarte", "dxDockPanelRecherche"})
        EXPECT_TRUE(tabs.contains(panel(n))) << n;
    // The tab bar of the right container shows the text tab in front.
    bool vorn = false;
    for (QTabBar *b : mf.findChildren<QTabBar *>())
        if (b->count() == 4 && b->tabText(b->currentIndex()) == text->windowTitle())
            vorn = true;
    EXPECT_TRUE(vorn);
    // The posted size-limit reset has run.
    EXPECT_EQ(text->minimumHeight(), 0);
}

TEST_F(Nebenfenster, AReferenceShownAsInformationOpensItsPassageInTheSideTextDisplay)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TMainForm &logik = *mf.MF->HoleObjekt();
    GlobalKfgObjekt->SetBool(kbWlNebenfText, true);
    logik.VisibleKfgToDockPanel();
    logik.ToolWindowNebenfensterVisibleChanged();
    auto *t = dynamic_cast<TWidgetTextanzeige *>(mf.MFD->NebenfensterAnzeige);
    ASSERT_NE(t, nullptr);
    auto zeigt = [&](int k, int v) {
        const QList<TStelle> g = gezeigteStellen(*t);
        return std::any_of(g.begin(), g.end(),
                           [&](const TStelle &s) { return s.B == 53 && s.K == k && s.V == v; });
    };
    TVerweisInfo info;
    info.tc = azInfo;
    info.VTyp = u'S';
    info.St = TStelle::Create(1, 53, 3, 16);
    info.AufSt = info.St;
    info.FText = QStringLiteral("Joh 3,16");
    EXPECT_TRUE(logik.VerweisInfoAnzeigen(info));
    EXPECT_TRUE(zeigt(3, 16));
    // From the side display itself, or without a work, nothing is shown there.
    TVerweisInfo vonSeite = info;
    vonSeite.FText = QStringLiteral("Joh 2,5");
    vonSeite.St = TStelle::Create(1, 53, 2, 5);
    vonSeite.Widget = t;
    logik.VerweisInfoAnzeigen(vonSeite);
    EXPECT_FALSE(zeigt(2, 5));
    TVerweisInfo ohneWerk = vonSeite;
    ohneWerk.Widget = nullptr;
    ohneWerk.St.U = 0;
    EXPECT_TRUE(logik.VerweisInfoAnzeigen(ohneWerk));
    EXPECT_FALSE(zeigt(2, 5));
    // Hovering only tells whether there is something to show.
    TVerweisInfo hand = vonSeite;
    hand.Widget = nullptr;
    hand.tc = azMaushand;
    EXPECT_TRUE(logik.VerweisInfoAnzeigen(hand));
    EXPECT_FALSE(zeigt(2, 5));
}
