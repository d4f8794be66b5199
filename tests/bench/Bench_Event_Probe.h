#pragma once

#include <QApplication>
#include <QEvent>
#include <QMap>
#include <QMetaEnum>
#include <QWidget>

#include <cstdio>
#include <ctime>

// An application whose event deliveries on the GUI thread are timed: with KRD7_BENCH_STALLS=MS
// set (10 when it is no number), every top-level delivery of more than MS of the thread's
// processor time is named on the error stream (receiver class and name, its parent's class, the
// event type), to find what holds the loop.
class Probed_Application : public QApplication
{
public:
    // GUI-thread processor time spent on purpose inside a delivery (a floor taken with the loop
    // held), left out of that delivery's time
    static inline long long excluded_ns = 0;
    // the deliveries since the list was last taken, by receiver and event type
    struct Recent
    {
        int count = 0;
        double ms = 0;
    };
    static inline QMap<QByteArray, Recent> recent;

    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (!probing || depth > 0)
            return QApplication::notify(receiver, event);
        ++depth;
        const long long before = cpu_ns() - excluded_ns;
        const int type = event->type();
        const QByteArray what = QByteArray(receiver->metaObject()->className()) + " "
                                + receiver->objectName().toUtf8();
        const QByteArray parent = receiver->parent()
                                      ? QByteArray(receiver->parent()->metaObject()->className())
                                      : QByteArray();
        const bool result = QApplication::notify(receiver, event);
        const double ms = double(cpu_ns() - excluded_ns - before) / 1e6;
        --depth;
        if (ms > threshold_ms)
            std::fprintf(stderr, "event: %.1f ms, %s (in %s), event type %d\n", ms,
                         what.constData(), parent.constData(), type);
        // the deliveries since the stall meter's last tick, for the stall it may report
        Recent &r = recent[what + " (in " + parent + ") type " + QByteArray::number(type)];
        ++r.count;
        r.ms += ms;
        return result;
    }

private:
    static long long cpu_ns()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return (long long)t.tv_sec * 1000000000 + t.tv_nsec;
    }
    const bool probing = qEnvironmentVariableIsSet("KRD7_BENCH_STALLS");
    const double threshold_ms = qEnvironmentVariableIntValue("KRD7_BENCH_STALLS") > 0
                                    ? qEnvironmentVariableIntValue("KRD7_BENCH_STALLS")
                                    : 10;
    int depth = 0;
};
