#pragma once

#include <QEventLoop>
#include <QTimer>

#include <functional>

// Runs the event loop until the condition holds or timeout_ms has passed, looking every
// millisecond. Unlike QTest::qWaitFor, which sleeps 10 ms between two looks, the loop keeps
// running, so a chain of short timers goes at its own pace while the test waits.
inline bool wait_until(const std::function<bool()> &condition, int timeout_ms)
{
    if (condition())
        return true;
    QEventLoop loop;
    QTimer look;
    look.setTimerType(Qt::PreciseTimer);
    QObject::connect(&look, &QTimer::timeout, &loop, [&]() {
        if (condition())
            loop.quit();
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    look.start(1);
    deadline.start(timeout_ms);
    loop.exec();
    return condition();
}

// runs the event loop for ms milliseconds, for a check that nothing further happens
inline void run_events_for(int ms)
{
    wait_until([]() { return false; }, ms);
}

// QTRY_VERIFY_WITH_TIMEOUT and QTRY_COMPARE_WITH_TIMEOUT with the event loop kept running
#define WAIT_VERIFY(condition, timeout_ms)                                                     \
    QVERIFY2(wait_until([&]() { return bool(condition); }, timeout_ms), #condition)
#define WAIT_COMPARE(actual, expected, timeout_ms)                                             \
    do {                                                                                       \
        wait_until([&]() { return (actual) == (expected); }, timeout_ms);                     \
        QCOMPARE(actual, expected);                                                            \
    } while (false)
