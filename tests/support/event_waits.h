#pragma once
// Waiting in tests: for a condition, never for a time. A test that waits a
// fixed time fails on a loaded machine and wastes the time on an idle one.

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <chrono>
#include <functional>

// Long enough for any condition on a loaded machine; only a failing test
// ever waits that long.
inline constexpr std::chrono::milliseconds kTestDeadline = std::chrono::seconds(30);

// Serves the event loop until `condition` holds; false when the deadline
// passes first. The condition is checked before any event runs.
inline bool waitUntil(const std::function<bool()> &condition,
                      std::chrono::milliseconds deadline = kTestDeadline)
{
    const QDeadlineTimer timer(deadline);
    while (!condition()) {
        if (timer.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Conditions that no event announces (a file another process writes,
        // a thread's result) are polled; the core goes to other work between.
        if (!condition())
            QThread::yieldCurrentThread();
    }
    return true;
}

// Runs the events already queued and those they queue in turn, for a test
// that must let queued work finish but has nothing to wait for. Timers that
// are not yet due do not run. Bounded, so an event that keeps queueing
// itself cannot hang the test.
inline void processPendingEvents()
{
    for (int round = 0; round < 100; ++round) {
        QCoreApplication::sendPostedEvents();
        QAbstractEventDispatcher *d = QAbstractEventDispatcher::instance();
        if (!d || !d->processEvents(QEventLoop::AllEvents))
            break;
    }
}
