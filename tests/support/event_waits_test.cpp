/*
 * Checks the waiting helpers against a running event loop, and that the test application is a
 * single object. The fixture asks for the application before its first test; the event tests then
 * post calls or timers to target and let waitUntil or processPendingEvents run them. The callbacks
 * write to local variables by reference, so none may run after its test has returned.
 */
#include "tests/support/event_waits.h"
#include "tests/support/test_application.h"

#include <QMetaObject>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

class EventWaits : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testApplication(); }
    QObject target;
};

TEST_F(EventWaits, TheApplicationIsMadeOnce)
{
    QCoreApplication &a = testApplication("other");
    EXPECT_EQ(&a, QCoreApplication::instance());
    EXPECT_EQ(&testApplication(), &a);
}

TEST_F(EventWaits, WaitUntilReturnsWhetherTheConditionHeld)
{
    struct Row {
        const char *name;
        int queuedBeforeTrue; // -1: never true
        bool held;
    } rows[] = {
        {"true at once", 0, true},
        {"true after one queued call", 1, true},
        {"true after a chain of queued calls", 5, true},
        {"never true", -1, false},
    };
    for (const Row &r : rows) {
        int runs = 0;
        std::function<void()> step = [&] {
            // Queues itself again until the count is reached, so 5 means five calls, each queued
            // by the one before.
            if (++runs < r.queuedBeforeTrue)
                QMetaObject::invokeMethod(&target, step, Qt::QueuedConnection);
        };
        if (r.queuedBeforeTrue > 0)
            QMetaObject::invokeMethod(&target, step, Qt::QueuedConnection);
        // The row that never holds gets 20 ms, or it would sit out the full 30 seconds.
        const bool held = waitUntil(
            [&] { return r.queuedBeforeTrue >= 0 && runs >= r.queuedBeforeTrue; },
            r.held ? kTestDeadline : 20ms);
        EXPECT_EQ(held, r.held) << r.name;
        processPendingEvents();
    }
}

TEST_F(EventWaits, WaitUntilSeesAnotherThreadsResult)
{
    std::atomic<bool> done{false};
    std::thread worker([&] { done = true; });
    // No event announces the store, so this rests on waitUntil polling.
    EXPECT_TRUE(waitUntil([&] { return done.load(); }));
    // Reached even if the wait failed, since EXPECT carries on; destroying an unjoined thread
    // would end the program.
    worker.join();
}

TEST_F(EventWaits, PendingEventsRunWithWhatTheyQueueButNotLaterTimers)
{
    QStringList order;
    QMetaObject::invokeMethod(
        &target,
        [&] {
            order << QStringLiteral("first");
            QMetaObject::invokeMethod(
                &target, [&] { order << QStringLiteral("queued by first"); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    QTimer::singleShot(0, &target, [&] { order << QStringLiteral("zero timer"); });
    // Tied to target, so it is dropped with the fixture and never touches order afterwards.
    QTimer::singleShot(1h, &target, [&] { order << QStringLiteral("later timer"); });
    EXPECT_TRUE(order.isEmpty()); // queued, not run
    processPendingEvents();
    EXPECT_TRUE(order.contains(QStringLiteral("first")));
    EXPECT_TRUE(order.contains(QStringLiteral("queued by first")));
    EXPECT_TRUE(order.contains(QStringLiteral("zero timer")));
    EXPECT_FALSE(order.contains(QStringLiteral("later timer")));
    // Only the order within the chain is checked; the zero timer may fall anywhere.
    EXPECT_LT(order.indexOf(QStringLiteral("first")),
              order.indexOf(QStringLiteral("queued by first")));
}

} // namespace
