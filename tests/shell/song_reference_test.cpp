// A song reference opens a song window through the program's song hook; the
// notice stands only while the program has no song window, and a song that
// cannot be opened takes its new window along. A hymnal reference hands its
// number to the outside hymnal program.
#include "tests/shell/text_window_fixture.h"

#include "core/vocabulary/last_error.h"
#include "shell/ui/hymnal_hook.h"
#include "shell/ui/main_form_logic.h"

using namespace textfenster;

namespace {

// Adds nothing to the base but the type wtLied. The class itself is the mark by which the tests
// recognise a song window, through dynamic_cast.
class LiedStandIn : public TFrameWidgetBase {
public:
    using TFrameWidgetBase::TFrameWidgetBase;
    TWidgetType WgTyp() const override { return wtLied; }
};

class LiedVerweise : public TextFenster {
protected:
    QStringList hinweise;
    // Every call of the song hook is recorded here before its outcome is decided, so a reference
    // that fails to open still counts: the size goes from 1 to 2 in the failing case.
    QList<TVerweisInfo> geoeffnet;
    // Read by the hook at each call through the captured this, so a test can flip it after the
    // hook is installed.
    bool gelingt = true;
    void SetUp() override
    {
        TextFenster::SetUp();
        GlobalNochNichtVerfuegbarHook = [this](const QString &was) { hinweise << was; };
    }
    void TearDown() override
    {
        // The hooks are globals whose lambdas refer to this fixture or to locals of a test, so
        // none may outlive the test. The empty creator likewise takes LiedStandIn out of the
        // factory, if there still is one.
        GlobalNochNichtVerfuegbarHook = nullptr;
        GlobalLiedVerweisOeffnen = nullptr;
        GlobalSendeLiedAnGesangbuch = nullptr;
        if (GlobalWidgetFactory)
            GlobalWidgetFactory->RegisterWidgetClass(wtLied, {});
        TextFenster::TearDown();
    }
    // Gives the program both halves of a song window, the widget class and the hook that opens the
    // reference in it. GlobalWidgetFactory is used directly, so call this after starten().
    void liedfensterEinbauen()
    {
        GlobalWidgetFactory->RegisterWidgetClass(
            wtLied, [](QWidget *o) -> TFrameWidgetBase * { return new LiedStandIn(o); });
        GlobalLiedVerweisOeffnen = [this](IWidget &, const TVerweisInfo &Info) {
            geoeffnet << Info;
            // The hook reports failure in two ways: the error code is left for the caller to
            // fetch, and the false result tells it to give up the window.
            if (!gelingt)
                SetzeFehler(62);
            return gelingt;
        };
    }
    // Each subwindow adds 0 or 1, as a failed cast gives nullptr. Other windows in the MDI area
    // are not counted.
    static int liedfenster(TVollMainForm &mf)
    {
        int n = 0;
        for (QMdiSubWindow *s : mf.MdiArea->subWindowList())
            n += dynamic_cast<LiedStandIn *>(s->widget()) != nullptr;
        return n;
    }
};

TEST_F(LiedVerweise, ASongReferenceOpensASongWindowOnceTheProgramHasOne)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    auto *logik = dynamic_cast<TMainForm *>(mf.MF.get());
    ASSERT_NE(logik, nullptr);
    TVerweisInfo info;
    info.VTyp = QChar(134);
    info.tc = azVerweis;
    info.St.U = 1;
    info.FText = QStringLiteral("12,34");
    logik->User_Par2Anzeige(info);
    EXPECT_EQ(hinweise, QStringList{QStringLiteral("Die Liedanzeige")});
    EXPECT_EQ(liedfenster(mf), 0);

    liedfensterEinbauen();
    logik->User_Par2Anzeige(info);
    processPendingEvents();
    EXPECT_EQ(hinweise.size(), 1);
    ASSERT_EQ(geoeffnet.size(), 1);
    EXPECT_EQ(geoeffnet[0].FText, QStringLiteral("12,34"));
    EXPECT_EQ(liedfenster(mf), 1);

    // A song the book does not hold: the window goes, the error is shown.
    gelingt = false;
    // Start-up may already have recorded dialogs, so only the difference of one is checked.
    const qsizetype vorher = dialoge->Aufrufe.size();
    logik->User_Par2Anzeige(info);
    processPendingEvents();
    EXPECT_EQ(geoeffnet.size(), 2);
    // The one window left is that of the earlier successful call; a failed window left standing
    // would make it 2.
    EXPECT_EQ(liedfenster(mf), 1);
    EXPECT_EQ(dialoge->Aufrufe.size(), vorher + 1);
    // The code 62 set by the hook must have been fetched when the message was shown, or a later
    // check would report it again.
    EXPECT_EQ(HoleFehler(), 0);
}

TEST_F(LiedVerweise, AHymnalReferenceHandsItsNumberToTheHymnalProgram)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    auto *logik = dynamic_cast<TMainForm *>(mf.MF.get());
    ASSERT_NE(logik, nullptr);
    // The song window is made available on purpose: only then does the empty geoeffnet at the end
    // prove that this kind of reference bypasses the song hook.
    liedfensterEinbauen();
    TVerweisInfo info;
    info.VTyp = u'G';
    info.St.U = 1;
    info.FText = QStringLiteral("123");
    logik->User_Par2Anzeige(info);
    EXPECT_EQ(hinweise, QStringList{QStringLiteral("Die Übergabe an das Gesangbuchprogramm")});

    QStringList gesendet;
    GlobalSendeLiedAnGesangbuch = [&](const QString &Nr) { gesendet << Nr; };
    logik->User_Par2Anzeige(info);
    processPendingEvents();
    EXPECT_EQ(gesendet, QStringList{QStringLiteral("123")});
    EXPECT_EQ(hinweise.size(), 1);
    EXPECT_TRUE(geoeffnet.isEmpty());
    EXPECT_EQ(liedfenster(mf), 0);
}

} // namespace
