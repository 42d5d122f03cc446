// The text-information widget: a caret request waits 200 ms, runs on the
// worker while the event loop goes on, and the widget shows the first page,
// then the complete one.
#include "search/ui/text_information_widget.h"
#include "shell/ui/html_widget.h"

#include "tests/search/sample_analysis.h"
#include "tests/support/event_waits.h"
#include "tests/support/test_application.h"

#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class TextInformationWidget : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApplication();
        if (!sample.ok())
            FAIL() << kNoSampleWork;
        widget = std::make_unique<TWidgetTextInfo>(nullptr);
        widget->AfterConstruction();
        GlobalTextinfoNachricht = [this](int w, const QString &s) {
            if (w == 0) {
                seiten << s;
                widget->NeueTextinfoEvent(s);
            } else {
                ++enden;
            }
        };
    }
    void TearDown() override
    {
        widget.reset();
        GlobalTextinfoNachricht = nullptr;
    }
    SampleAnalysis sample;
    std::unique_ptr<TWidgetTextInfo> widget;
    QStringList seiten;
    int enden = 0;
};

TEST_F(TextInformationWidget, AClickedVerseFillsTheWidgetWithoutBlockingTheEventLoop)
{
    widget->ZeigeAnTextinfoVerzoegert({sample.stelle(53, 3, 16), QStringLiteral("love")});
    EXPECT_TRUE(widget->TimerInfoVerzoegert->isActive());
    EXPECT_TRUE(seiten.isEmpty());
    // The event loop keeps running while the worker computes.
    int runden = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++runden; });
    tick.start(0);
    ASSERT_TRUE(waitUntil([&] { return enden == 1; }));
    tick.stop();
    EXPECT_GT(runden, 0);
    ASSERT_GE(seiten.size(), 2);
    EXPECT_NE(seiten.first(), seiten.last());
    EXPECT_EQ(widget->LastHtmlCode, seiten.last());
    const QString text = widget->HTMLViewer->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Zu Joh 3,16 (KJV)")));
    EXPECT_TRUE(text.contains(QStringLiteral("Stellen mit \"love\", auch in anderer Wortform")));
}

TEST_F(TextInformationWidget, RequestsWithinTheDelayComputeTheLastOneOnly)
{
    widget->ZeigeAnTextinfoVerzoegert({kStelleUndefiniert, QStringLiteral("love")});
    widget->ZeigeAnTextinfoVerzoegert({kStelleUndefiniert, QStringLiteral("God")});
    ASSERT_TRUE(waitUntil([&] { return enden == 1; }));
    for (const QString &s : std::as_const(seiten))
        EXPECT_FALSE(s.contains(QStringLiteral("&quot;love&quot;")));
    EXPECT_TRUE(seiten.last().contains(QStringLiteral("Zu &quot;God&quot;")));

    // An empty request only stops a pending one.
    widget->ZeigeAnTextinfoVerzoegert({kStelleUndefiniert, QStringLiteral("love")});
    widget->ZeigeAnTextinfoVerzoegert({kStelleUndefiniert, QString()});
    EXPECT_FALSE(widget->TimerInfoVerzoegert->isActive());
    processPendingEvents();
    EXPECT_EQ(enden, 1);
}

TEST_F(TextInformationWidget, ALinkHandsOnTheResultAtItsPosition)
{
    widget->ZeigeAnTextinfo({kStelleUndefiniert, QStringLiteral("love")});
    ASSERT_TRUE(waitUntil([&] { return enden == 1; }));
    auto erg = NeuesErgebnisStd();
    widget->Textinfo->HoleErgebnis(0, *erg);
    EXPECT_GT(erg->GetListe()->Count(), 0);
    auto leer = NeuesErgebnisStd();
    widget->Textinfo->HoleErgebnis(5, *leer);
    EXPECT_EQ(leer->GetListe()->Count(), 0);
    // A double click before any link was followed does nothing.
    EXPECT_TRUE(widget->LastHotSpot.isEmpty());
    widget->HTMLViewerMouseDouble();
    EXPECT_EQ(widget->WgFormname(), QStringLiteral("TTextinfoForm"));
    EXPECT_EQ(widget->WgTyp(), wtTextInfo);
}

} // namespace
