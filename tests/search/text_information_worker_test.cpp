// The text-information front end and its worker: requests, the order of the
// messages, cancelling, closing, the reload of the works and a worker that
// ended by an exception. The worker waits only where a test holds it, in the
// report's wait for a resting mouse.
#include "search/text_information_worker.h"

#include "bibhandler/display/reference_actions.h"
#include "core/vocabulary/engine_hooks.h"
#include "tests/search/sample_analysis.h"
#include "tests/support/event_waits.h"
#include "tests/support/test_application.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace {

struct Nachricht {
    int w;
    QString seite;
};

class TextInformationWorker : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApplication();
        if (!sample.ok())
            FAIL() << kNoSampleWork;
        GlobalMausBewegt = false;
        info = std::make_unique<TTextinfo>([this](int w, const QString &s) {
            EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
            nachrichten.push_back({w, s});
        });
    }
    void TearDown() override
    {
        info.reset();
        GlobalMausBewegt = false;
        TextinfoNachWerkeGeladen();
    }
    int enden() const
    {
        int n = 0;
        for (const Nachricht &m : nachrichten)
            n += m.w == 1;
        return n;
    }
    // Holds the worker in its first report until the request is cancelled.
    void festhaltenBisAbbruch()
    {
        info->TextinfoWork->FWarten = [this](int) {
            drin = true;
            while (!info->TextinfoWork->Break)
                std::this_thread::yield();
        };
        GlobalMausBewegt = true;
    }

    SampleAnalysis sample;
    std::unique_ptr<TTextinfo> info;
    std::vector<Nachricht> nachrichten;
    std::atomic<bool> drin{false};
};

TEST_F(TextInformationWorker, AnIdleWorkerTakesTheRequestAndEndsItWithOneMessage)
{
    info->DoInfo({sample.stelle(53, 3, 16), QStringLiteral("love")});
    // Nothing is sent before the computation has started its reports.
    EXPECT_TRUE(nachrichten.empty());
    ASSERT_TRUE(waitUntil([&] { return enden() == 1; }));
    ASSERT_GE(nachrichten.size(), 3u);
    EXPECT_EQ(nachrichten.back().w, 1);
    EXPECT_TRUE(nachrichten.back().seite.isNull());
    for (size_t i = 0; i + 1 < nachrichten.size(); ++i)
        EXPECT_EQ(nachrichten[i].w, 0);
    EXPECT_TRUE(nachrichten[nachrichten.size() - 2].seite.contains(QStringLiteral("Stellen mit")));
    auto erg = NeuesErgebnisStd();
    info->HoleErgebnis(0, *erg);
    EXPECT_GT(erg->GetListe()->Count(), 0);
}

TEST_F(TextInformationWorker, APassageTextThatDoesNotParseIsDropped)
{
    // The edition to read it in exists; the text names no book.
    (*sample.work->handler->XReihenfolgen)[2]->Add(400);
    info->DoInfo(QStringLiteral("Qqq 1,1"), QString());
    EXPECT_NE(HoleFehler(), 0);
    processPendingEvents();
    EXPECT_FALSE(info->Beschaeftigt());
    EXPECT_TRUE(nachrichten.empty());
    LoescheFehler();
}

TEST_F(TextInformationWorker, APassageOrAWordGivenAsTextIsComputed)
{
    struct Fall {
        const char *stelle;
        const char *wort;
        const char *kopf;
    };
    // Passages without a work name are read in the first edition of the
    // second order.
    (*sample.work->handler->XReihenfolgen)[2]->Add(400);
    const Fall faelle[] = {
        {"Joh 3,16", "", "Zu Joh 3,16 (KJV)"},
        {"", "love", "Zu &quot;love&quot;"},
    };
    for (const Fall &f : faelle) {
        // The last request is over, so the next one cancels nothing.
        ASSERT_TRUE(waitUntil([&] { return !info->Beschaeftigt(); }));
        nachrichten.clear();
        info->DoInfo(QString::fromLatin1(f.stelle), QString::fromLatin1(f.wort));
        EXPECT_EQ(HoleFehler(), 0) << f.stelle << f.wort;
        ASSERT_TRUE(waitUntil([&] { return enden() == 1; })) << f.stelle << f.wort;
        ASSERT_GE(nachrichten.size(), 2u);
        EXPECT_TRUE(nachrichten[nachrichten.size() - 2].seite.contains(QString::fromLatin1(f.kopf)))
            << f.stelle << f.wort;
    }
}

TEST_F(TextInformationWorker, ANewRequestCancelsTheBusyOneFirst)
{
    festhaltenBisAbbruch();
    info->DoInfo({sample.stelle(53, 3, 16), QStringLiteral("love")});
    ASSERT_TRUE(waitUntil([&] { return drin.load(); }));
    EXPECT_TRUE(info->Beschaeftigt());
    info->DoInfo({kStelleUndefiniert, QStringLiteral("God")});
    // The cancel's message, the cancelled request's pages, its end: all
    // before the new request starts.
    ASSERT_GE(nachrichten.size(), 3u);
    EXPECT_EQ(nachrichten.front().w, 1);
    EXPECT_EQ(nachrichten.back().w, 1);
    EXPECT_EQ(enden(), 2);
    for (size_t i = 1; i + 1 < nachrichten.size(); ++i) {
        EXPECT_EQ(nachrichten[i].w, 0);
        EXPECT_FALSE(nachrichten[i].seite.contains(QStringLiteral("Zu &quot;God&quot;")));
    }
    ASSERT_TRUE(waitUntil([&] { return enden() == 3; }));
    EXPECT_TRUE(
        nachrichten[nachrichten.size() - 2].seite.contains(QStringLiteral("Zu &quot;God&quot;")));
}

TEST_F(TextInformationWorker, ClosingWaitsForTheComputationUnderWay)
{
    std::atomic<bool> frei{false};
    info->TextinfoWork->FWarten = [&](int) {
        drin = true;
        while (!frei)
            std::this_thread::yield();
    };
    GlobalMausBewegt = true;
    info->DoInfo({sample.stelle(53, 3, 16), QStringLiteral("love")});
    ASSERT_TRUE(waitUntil([&] { return drin.load(); }));
    // Released from the event loop the closing serves while it waits.
    QTimer::singleShot(0, [&] { frei = true; });
    info.reset();
    ASSERT_FALSE(nachrichten.empty());
    EXPECT_EQ(nachrichten.back().w, 1);
    EXPECT_EQ(enden(), 1);
    // The computation was not cancelled: its complete page came.
    EXPECT_TRUE(nachrichten[nachrichten.size() - 2].seite.contains(QStringLiteral("Stellen mit")));
}

TEST_F(TextInformationWorker, TheReloadOfTheWorksStopsTheWorkerAndDropsRequestsMeanwhile)
{
    festhaltenBisAbbruch();
    info->DoInfo({sample.stelle(53, 3, 16), QStringLiteral("love")});
    ASSERT_TRUE(waitUntil([&] { return drin.load(); }));
    TextinfoVorWerkeFreigeben();
    EXPECT_FALSE(info->Beschaeftigt());
    EXPECT_EQ(enden(), 2);
    info->DoInfo({kStelleUndefiniert, QStringLiteral("God")});
    processPendingEvents();
    EXPECT_FALSE(info->Beschaeftigt());
    EXPECT_EQ(enden(), 2);
    TextinfoNachWerkeGeladen();
    GlobalMausBewegt = false;
    info->DoInfo({kStelleUndefiniert, QStringLiteral("God")});
    ASSERT_TRUE(waitUntil([&] { return enden() == 3; }));
}

TEST_F(TextInformationWorker, AWorkerEndedByAnExceptionLeavesTheFrontEndReady)
{
    info->TextinfoWork->FWarten = [](int) { throw std::runtime_error("Lesefehler"); };
    GlobalMausBewegt = true;
    info->DoInfo({sample.stelle(53, 3, 16), QStringLiteral("love")});
    ASSERT_TRUE(waitUntil([&] { return !info->Beschaeftigt(); }));
    processPendingEvents();
    // The pass that raised sends no end message.
    EXPECT_EQ(enden(), 0);
    info->TextinfoWork->FWarten = [](int) {};
    GlobalMausBewegt = false;
    info->DoInfo({kStelleUndefiniert, QStringLiteral("love")});
    ASSERT_TRUE(waitUntil([&] { return enden() == 1; }));
}

TEST_F(TextInformationWorker, TheWorkerNeitherPumpsMessagesNorTakesTheAbortRequest)
{
    std::atomic<int> fremdeAufrufe{0};
    const QThread *bedien = QCoreApplication::instance()->thread();
    GlobalWarteSchritt = [&] {
        if (QThread::currentThread() != bedien)
            ++fremdeAufrufe;
    };
    GlobalAbbruch = true;
    // A mask walks the word index word by word.
    info->DoInfo({kStelleUndefiniert, QStringLiteral("lov*")});
    ASSERT_TRUE(waitUntil([&] { return enden() == 1; }));
    EXPECT_EQ(fremdeAufrufe.load(), 0);
    EXPECT_TRUE(GlobalAbbruch.load());
    EXPECT_TRUE(nachrichten[nachrichten.size() - 2].seite.contains(QStringLiteral("Stellen mit")));
    resetEngineHooks();
}

} // namespace
