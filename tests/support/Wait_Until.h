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
