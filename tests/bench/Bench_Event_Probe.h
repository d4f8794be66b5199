#pragma once

#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QHash>
#include <QMetaObject>
#include <QThread>
#include <QWidget>

#include <cstdio>
#include <ctime>

// An application whose event deliveries on the GUI thread are timed: with KRD7_BENCH_STALLS=MS
// set (10 when it is no number), every top-level delivery of more than MS of the thread's
// processor time is named on the error stream (receiver class and name, its parent's class, the
// event type), to find what holds the loop. Deliveries are counted by class pointers and the
// names built only when printed; nested deliveries are timed on the monotonic clock, so the
// probe adds little to a stall made of thousands of them.
class Probed_Application : public QApplication
{
public:
    // GUI-thread processor time spent on purpose inside a delivery (a floor taken with the loop
    // held), left out of that delivery's time
    static inline long long excluded_ns = 0;
    // the deliveries since the list was last taken, by receiver class, parent class, event type
    // and whether another delivery held them
    struct Key
    {
        const QMetaObject *receiver = nullptr;
        const QMetaObject *parent = nullptr;
        int type = 0;
        bool nested = false;
        bool operator==(const Key &o) const
        {
            return receiver == o.receiver && parent == o.parent && type == o.type
                   && nested == o.nested;
        }
        QByteArray text() const
        {
            return QByteArray(receiver->className()) + " (in "
                   + (parent ? QByteArray(parent->className()) : QByteArray()) + ") type "
                   + QByteArray::number(type) + (nested ? " nested" : "");
        }
    };
    struct Recent
    {
        int count = 0;
        double ms = 0;
    };
    static inline QHash<Key, Recent> recent;

    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        // other threads' deliveries (the runners', the pool's) go by untimed: the table is the
        // GUI thread's alone
        if (!probing || QThread::currentThread() != gui_thread)
            return QApplication::notify(receiver, event);
        const Key key{receiver->metaObject(),
                      receiver->parent() ? receiver->parent()->metaObject() : nullptr,
                      int(event->type()), depth > 0};
        // the thread's processor time (a system call) for top-level deliveries, the cheap
        // monotonic clock for the nested ones, which only break a stall down
        const auto now = [&key]() { return key.nested ? wall_ns() : cpu_ns() - excluded_ns; };
        ++depth;
        const long long before = now();
        const bool result = QApplication::notify(receiver, event);
        const double ms = double(now() - before) / 1e6;
        --depth;
        if (!key.nested && ms > threshold_ms)
            std::fprintf(stderr, "event: %.1f ms, %s %s\n", ms, key.text().constData(),
                         receiver->objectName().toUtf8().constData());
        // the deliveries since the stall meter's last tick, for the stall it may report
        Recent &r = recent[key];
        ++r.count;
        r.ms += ms;
        return result;
    }

private:
    static long long wall_ns()
    {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        return (long long)t.tv_sec * 1000000000 + t.tv_nsec;
    }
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
    QThread *const gui_thread = QThread::currentThread();
    int depth = 0;
};

inline uint qHash(const Probed_Application::Key &k, uint seed = 0)
{
    return qHash(quintptr(k.receiver), seed) ^ qHash(quintptr(k.parent), seed) ^ uint(k.type * 2 + k.nested);
}
