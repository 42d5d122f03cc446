// The text-information widget: a caret request waits 200 ms, runs on the
// worker while the event loop goes on, and the widget shows the first page,
// then the complete one.
#include "search/ui/text_information_widget.h"
#include "shell/ui/html_widget.h"

#include "core/configuration_io.h"
#include "shell/startup.h"
#include "tests/search/sample_analysis.h"
#include "tests/support/event_waits.h"
#include "tests/support/silent_window_communication.h"
#include "tests/support/test_application.h"

#include <QTemporaryDir>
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

// Records the results the widget hands on for display.
struct Anzeigen : TStilleFensterKomm {
    struct Anzeige {
        int ziel, typ, stellen;
    };
    void FkErgebnisAnzeige(IErgebnisPtr &Erg, int Ziel, int typ) override
    {
        liste.push_back({Ziel, typ, Erg ? int(Erg->GetListe()->Count()) : -1});
    }
    std::vector<Anzeige> liste;
};

TEST_F(TextInformationWidget, LinksAndDoubleClicksShowTheResultInTheirTargets)
{
    widget->ZeigeAnTextinfo({kStelleUndefiniert, QStringLiteral("love")});
    ASSERT_TRUE(waitUntil([&] { return enden == 1; }));
    ASSERT_EQ(widget->Textinfo->TextinfoWork->ErgebnisAnzahl(), 1u);
    auto anzeigen = std::make_shared<Anzeigen>();
    const auto alt = GlobalFensterKomm;
    GlobalFensterKomm = anzeigen;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    GlobalKfgObjekt = std::make_unique<TKnfData>(dir.path());

    // A link shows its result in the side text display; a position beyond the
    // list hands on an empty result; a link without a position shows nothing.
    struct Fall {
        const char *link;
        bool gezeigt;
        bool mitStellen;
    };
    const Fall faelle[] = {
        {"vesk:@0", true, true}, {"vesk:@7", true, false}, {"vesk:@x", false, false},
        {"vesk:0", false, false}};
    for (const Fall &f : faelle) {
        anzeigen->liste.clear();
        widget->HTMLViewerHotSpotClick(QString::fromLatin1(f.link));
        ASSERT_EQ(anzeigen->liste.size(), f.gezeigt ? 1u : 0u) << f.link;
        if (!f.gezeigt)
            continue;
        EXPECT_EQ(anzeigen->liste[0].ziel, 7) << f.link;
        EXPECT_EQ(anzeigen->liste[0].typ, 5) << f.link;
        EXPECT_EQ(anzeigen->liste[0].stellen > 0, f.mitStellen) << f.link;
    }

    // A double click shows the last followed link's result: in a new text
    // window, or with "StrgDoppelklick" off in the first one.
    widget->HTMLViewerHotSpotClick(QStringLiteral("vesk:@0"));
    for (const auto &[strg, ziel] : {std::pair{true, 2}, std::pair{false, 1}}) {
        GlobalKfgObjekt->SetBool(kbStrgDoppelklick, strg);
        anzeigen->liste.clear();
        widget->HTMLViewerMouseDouble();
        ASSERT_EQ(anzeigen->liste.size(), 1u);
        EXPECT_EQ(anzeigen->liste[0].ziel, ziel);
        EXPECT_GT(anzeigen->liste[0].stellen, 0);
    }
    GlobalKfgObjekt.reset();
    GlobalFensterKomm = alt;
}

} // namespace
