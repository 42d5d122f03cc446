// The MDI child container: it hosts one widget, tells the main window of its
// creation, resizes and destruction in the right order, forwards the
// window's events, and keeps its restored bounds when a placement maximises
// it. The side-window frame shows at most one of its widgets.

#include "tests/shell/text_window_fixture.h"

#include "textengine/format/bib_stream.h"

#include <QDockWidget>
#include <QFrame>
#include <QLineEdit>
#include <QMainWindow>
#include <QWheelEvent>

using namespace textfenster;

namespace {

// The main-window logic, recording the calls of its children.
class AufzeichnendeLogik : public TMainForm {
public:
    using TMainForm::TMainForm;
    // The call is noted before the base runs, so Folge lists calls in the order they are entered,
    // even when the base call sets off further ones.
    void FkMdiChildDestroy(IWidget *W) override
    {
        Folge << QStringLiteral("FkMdiChildDestroy");
        TMainForm::FkMdiChildDestroy(W);
    }
    void FkWidgetDestroying(QWidget *W) override
    {
        Folge << QStringLiteral("FkWidgetDestroying");
        TMainForm::FkWidgetDestroying(W);
    }
    // Only counts. The base is not called, so a resize has no effect in the main-window logic
    // beyond the number the tests compare.
    void FkMdiChildResize() override { ++Resizes; }
    QStringList Folge;
    int Resizes = 0;
};

// A widget that records what the child forwards.
class Aufzeichner : public TFrameWidgetBase {
public:
    using TFrameWidgetBase::TFrameWidgetBase;
    TWidgetType WgTyp() const override { return wtGrafik; }
    // Keeps the delta as it arrives, so the text shows whether the child rescaled it. Setting
    // Handled reports the wheel turn as used up.
    void WgFormMouseWheel(QObject *, Qt::KeyboardModifiers, int Delta, QPoint,
                          bool &Handled) override
    {
        Ereignisse << QStringLiteral("Rad %1").arg(Delta);
        Handled = true;
    }
    void WgMdiChildResize(QObject *) override { Ereignisse << QStringLiteral("Resize"); }
    // CanClose is the answer handed back to the child. It comes from the static switch, so a test
    // can change it while the window is open.
    void WgCloseQuery(QObject *, bool &CanClose) override
    {
        Ereignisse << QStringLiteral("CloseQuery");
        CanClose = Schliessen;
    }
    void WgFormKeyDown(QObject *, uint16_t &Key, Qt::KeyboardModifiers) override
    {
        Ereignisse << QStringLiteral("KeyDown %1").arg(Key);
    }
    // Static because the factory lambda creates the widget and the tests keep no pointer to it.
    // The state therefore outlives each widget and each test, and SetUp has to reset it.
    static inline QStringList Ereignisse;
    static inline bool Schliessen = true;
};

class MdiChild : public TextFenster {
protected:
    void SetUp() override
    {
        TextFenster::SetUp();
        alteFabrik = GlobalMainFormFactory;
        // Replaced before a test calls starten(), which is when the logic object is expected to be
        // built. The lambda captures the fixture, so it must not stay installed once the test is
        // over.
        GlobalMainFormFactory = [this](TVollMainForm *AM, TMainFormData *AMFD,
                                       TMainFormHelperMisc *AMFhMC,
                                       TMainFormHelperDX *AMFhDX) -> std::shared_ptr<IMainForm> {
            auto mf = std::make_shared<AufzeichnendeLogik>(AM, AMFD, AMFhMC, AMFhDX);
            // A plain pointer for reading the records. The object belongs to the shared pointers,
            // so logik is valid only while one of them lives.
            logik = mf.get();
            GlobalFensterKomm = mf;
            return mf;
        };
        Aufzeichner::Ereignisse.clear();
        Aufzeichner::Schliessen = true;
    }
    // The base fixture shuts down first, then the globals are put back. The wtGrafik entry is
    // overwritten because the forwarding test puts its own creator there, and the check covers a
    // factory that no longer exists at this point.
    void TearDown() override
    {
        TextFenster::TearDown();
        GlobalMainFormFactory = alteFabrik;
        if (GlobalWidgetFactory)
            GlobalWidgetFactory->RegisterWidgetClass(wtGrafik, nullptr);
    }
    TMainFormFactory alteFabrik;
    AufzeichnendeLogik *logik = nullptr;
};

} // namespace

TEST_F(MdiChild, ClosingTellsTheMainWindowInOrderAndFreesTheWidget)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    ASSERT_NE(logik, nullptr);
    TMDIChild *kind = TMDIChild::CreateWithWidget(&mf, wtTextanz);
    ASSERT_NE(kind, nullptr);
    mf.MdiArea->addSubWindow(kind);
    kind->show();
    // The QPointer turns null by itself when the widget is deleted, which lets the test check the
    // deletion later without touching freed memory.
    QPointer<QWidget> widget = dynamic_cast<QWidget *>(kind->Widget());
    ASSERT_TRUE(widget);
    EXPECT_EQ(kind->Widget()->GetWgContainer(), static_cast<IWidgetContainer *>(kind));
    // The child is in the window bar.
    EXPECT_TRUE(mf.Fensterknoepfe.contains(kind));
    // Drops whatever was recorded while the child was created and shown, so that index 0 below is
    // the first call caused by closing.
    logik->Folge.clear();
    kind->close();
    // Deletions requested with deleteLater wait for the event loop, which does not run here.
    // Sending the DeferredDelete events carries them out before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(widget);
    ASSERT_GE(logik->Folge.size(), 2);
    EXPECT_EQ(logik->Folge.indexOf(QStringLiteral("FkMdiChildDestroy")), 0);
    // indexOf gives -1 for a missing entry, so a result above 0 proves both that the call came and
    // that it came after FkMdiChildDestroy.
    EXPECT_GT(logik->Folge.indexOf(QStringLiteral("FkWidgetDestroying")), 0);
    EXPECT_TRUE(mf.MdiArea->subWindowList().isEmpty());
}

// Creation reports a kind it cannot build by returning null, so callers have to check the pointer
// before they add the child to the MDI area.
TEST_F(MdiChild, KindWithoutClassGivesNoChild)
{
    ini(mitWerk());
    starten();
    EXPECT_EQ(TMDIChild::CreateWithWidget(lauf->MainForm.get(), wtKarte), nullptr);
}

TEST_F(MdiChild, EventsAreForwardedAndResizeAlwaysReachesTheMainWindow)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    // Registered after starten(), so this creator is the one in force when the child below asks
    // for wtGrafik.
    GlobalWidgetFactory->RegisterWidgetClass(
        wtGrafik, [](QWidget *o) -> TFrameWidgetBase * { return new Aufzeichner(o); });
    TMDIChild *kind = TMDIChild::CreateWithWidget(&mf, wtGrafik);
    ASSERT_NE(kind, nullptr);
    mf.MdiArea->addSubWindow(kind);
    kind->show();
    processPendingEvents();
    // Showing the child may already have caused resizes, so the test looks for growth over this
    // reading and not for a fixed count.
    const int vorher = logik->Resizes;
    kind->resize(300, 200);
    waitUntil([&] { return logik->Resizes > vorher; });
    EXPECT_GT(logik->Resizes, vorher);
    EXPECT_TRUE(Aufzeichner::Ereignisse.contains(QStringLiteral("Resize")));

    // The pixel delta is empty and the angle delta is -120, one notch of a common wheel turned
    // towards the user. The recorder must therefore note "Rad -120".
    QWheelEvent rad(QPointF(5, 5), kind->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // Sent to the child and not to the hosted widget, so an entry can only appear if the child
    // passes the event on.
    QCoreApplication::sendEvent(kind, &rad);
    EXPECT_TRUE(Aufzeichner::Ereignisse.contains(QStringLiteral("Rad -120")));
    // A key no command has: a command's shortcut takes its key first
    // whenever the main window is active.
    QKeyEvent taste(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
    QCoreApplication::sendEvent(kind, &taste);
    // WgFormKeyDown takes a 16-bit key, while Qt numbers its function keys above that range.
    // Key_F9 is 0x01000038, so the low 16 bits leave 0x38 and the entry reads "KeyDown 56".
    EXPECT_TRUE(
        Aufzeichner::Ereignisse.contains(QStringLiteral("KeyDown %1").arg(Qt::Key_F9 & 0xFFFF)));

    // A widget that refuses keeps its window open.
    Aufzeichner::Schliessen = false;
    // close() returns false when the close event is refused, which shows that the widget's
    // CanClose reached the window.
    EXPECT_FALSE(kind->close());
    EXPECT_TRUE(Aufzeichner::Ereignisse.contains(QStringLiteral("CloseQuery")));
    EXPECT_EQ(mf.MdiArea->subWindowList().size(), 1);
    Aufzeichner::Schliessen = true;
    EXPECT_TRUE(kind->close());
}

TEST_F(MdiChild, PlacementKeepsTheRestoredBoundsOfAMaximisedChild)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    mf.resize(1000, 800);
    TMDIChild *kind = TMDIChild::CreateWithWidget(&mf, wtTextanz);
    ASSERT_NE(kind, nullptr);
    mf.MdiArea->addSubWindow(kind);
    kind->show();
    TContainerPlatzierung p;
    p.Left = 20;
    p.Top = 30;
    p.Width = 310;
    p.Height = 220;
    // State 2 stands for maximised and 0 for normal, as the checks below show. The four bounds
    // describe the window as it is to be once restored.
    p.WindowState = 2;
    kind->SetPlacement(p);
    waitUntil([&] { return kind->isMaximized(); });
    EXPECT_TRUE(kind->isMaximized());
    // Read while the child fills the area. The placement must still give 310 by 220 and not the
    // maximised size, or saving and reloading it would lose the restored bounds.
    const TContainerPlatzierung q = kind->GetPlacement();
    EXPECT_EQ(q.Left, 20);
    EXPECT_EQ(q.Top, 30);
    EXPECT_EQ(q.Width, 310);
    EXPECT_EQ(q.Height, 220);
    EXPECT_EQ(q.WindowState, 2);
    kind->showNormal();
    // Restoring may take effect only after further events, so the test waits for the exact
    // rectangle before it compares.
    waitUntil([&] { return kind->geometry() == QRect(20, 30, 310, 220); });
    EXPECT_EQ(kind->geometry(), QRect(20, 30, 310, 220));
    EXPECT_EQ(kind->GetPlacement().WindowState, 0);

    // The client size is the hosted widget's size.
    kind->SetClientSize(QPoint(250, 150));
    // The QPoint carries a size here: x is the width, 250, and y the height, 150.
    EXPECT_EQ(kind->GetClientSize(), QPoint(250, 150));
}

TEST_F(MdiChild, FrameMultiShowsAtMostOneWidget)
{
    ini(mitWerk());
    starten();
    TFrameMulti frame(nullptr);
    // The picture widget, the HTML widget and the text display all have classes now.
    ASSERT_NE(frame.WidgetGrafik, nullptr);
    ASSERT_NE(frame.WidgetHtml, nullptr);
    ASSERT_NE(frame.WidgetTextanzeige, nullptr);
    frame.BeiCreate();
    EXPECT_TRUE(frame.WidgetGrafik->GetWgIsNebenfenster());
    EXPECT_EQ(frame.Typ(), fmNone);
    frame.show();
    // Showing a parent also shows its children unless they were hidden explicitly, so with fmNone
    // the frame has to keep its widgets hidden itself.
    EXPECT_FALSE(frame.WidgetTextanzeige->GetWgVisible());
    // ZeigeAn switches the type as well as handing over the content, so no SetTyp is needed before
    // it.
    frame.ZeigeAn(fmText, TVerweisInfo());
    EXPECT_EQ(frame.Typ(), fmText);
    EXPECT_TRUE(frame.WidgetTextanzeige->GetWgVisible());
    EXPECT_FALSE(frame.WidgetHtml->GetWgVisible());
    EXPECT_TRUE(frame.HoleTitel().isEmpty());
    frame.SetTyp(fmHTML);
    EXPECT_TRUE(frame.WidgetHtml->GetWgVisible());
    EXPECT_FALSE(frame.WidgetTextanzeige->GetWgVisible());
    // All three widgets are checked after this second switch, since a widget left over from an
    // earlier type would break the rule of one at a time.
    frame.SetTyp(fmGrafik);
    EXPECT_FALSE(frame.WidgetTextanzeige->GetWgVisible());
    EXPECT_TRUE(frame.WidgetGrafik->GetWgVisible());
    EXPECT_FALSE(frame.WidgetHtml->GetWgVisible());
}

// A command of a widget runs only while the active control lies in the
// widget's own window (its MDI child, or the widget itself in the side
// window's frame); the main window's commands and the dialog lists run
// wherever the focus is.
TEST(CommandGuard, AWidgetsCommandRunsOnlyFromItsOwnWindow)
{
    app();
    QMainWindow haupt;
    // Plain Qt widgets take the place of the real main form and side frame. Apart from their Qt
    // types, the object names are all that marks them.
    haupt.setObjectName(QStringLiteral("VollMainForm"));
    auto *area = new QMdiArea;
    haupt.setCentralWidget(area);
    auto *a = new QWidget;
    auto *b = new QWidget;
    auto *eingabeB = new QLineEdit(b);
    area->addSubWindow(a)->show();
    area->addSubWindow(b)->show();
    auto *dock = new QDockWidget(&haupt);
    auto *multi = new QFrame;
    multi->setObjectName(QStringLiteral("FrameMultiWindowNebenfensterMulti"));
    dock->setWidget(multi);
    haupt.addDockWidget(Qt::LeftDockWidgetArea, dock);
    auto *bild = new QWidget(multi);
    auto *html = new QWidget(multi);
    auto *eingabeHtml = new QLineEdit(html);
    haupt.show();
    haupt.activateWindow();

    // Each row pairs the owner of a command list with the control that has the focus. With the
    // focus in eingabeB, which lies in b, a command of a is refused and one of b runs. The same
    // owner a is let through once its list is tagged as a dialog list.
    const struct {
        const char *was;
        QObject *besitzer;
        QWidget *fokus;
        bool dialogliste;
        bool laeuft;
    } faelle[] = {
        {"another child's widget", a, eingabeB, false, false},
        {"the focused child's widget", b, eingabeB, false, true},
        {"the main window", &haupt, eingabeB, false, true},
        {"a dialog list of another child", a, eingabeB, true, true},
        {"another widget of the side frame", bild, eingabeHtml, false, false},
        {"the focused widget of the side frame", html, eingabeHtml, false, true},
        {"a side widget while a child has the focus", html, eingabeB, false, false},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.was);
        f.fokus->setFocus();
        // The focus may arrive late, and a row judged with the previous row's focus would prove
        // nothing, so the test stops here if it does not come.
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == f.fokus; }));
        TActionList liste(f.besitzer, QStringLiteral("Liste"));
        if (f.dialogliste)
            liste.Tag = TActionList::kDialogListTag;
        // Declared after the list it refers to, so it is destroyed first at the end of each round.
        TVeskAction befehl(&liste, QStringLiteral("AcBefehl"));
        int ausgefuehrt = 0;
        befehl.OnExecute = [&](TVeskAction *) { ++ausgefuehrt; };
        EXPECT_EQ(befehl.Execute(), f.laeuft);
        // The return value alone could be wrong, so the counter confirms that the handler ran
        // exactly once or not at all.
        EXPECT_EQ(ausgefuehrt, f.laeuft ? 1 : 0);
    }
}
