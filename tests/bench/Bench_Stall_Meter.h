#pragma once

#include "tests/bench/Bench_Event_Probe.h"
#include "tests/bench/Bench_Loop.h"
#include "tests/bench/Spawn_Floor.h"

#include <QString>
#include <QTimer>

#include <algorithm>
#include <cstdio>

#include <sys/resource.h>

// The event loop's latency: the longest gap between two ticks of a 5 ms timer, and the most
// processor time the GUI thread spent between two ticks, while it is armed (and not paused)
class Stall_Meter
{
    // the GUI thread's page faults and the times it was put off the processor
    struct Thread_Counts
    {
        long minor_faults = 0, major_faults = 0, preempted = 0;
        static Thread_Counts now()
        {
            rusage u{};
            getrusage(RUSAGE_THREAD, &u);
            return {u.ru_minflt, u.ru_majflt, u.ru_nivcsw};
        }
    };

public:
    Stall_Meter()
    {
        ticker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticker, &QTimer::timeout, [this]() { tick(); });
    }
    // the gap to the first tick counts: work right after arming stalls the loop too
    void arm()
    {
        longest_wall = longest_busy = 0;
        last_wall = armed = Spawn_Floor::monotonic_ns();
        last_cpu = thread_cpu_ns();
        last_counts = Thread_Counts::now();
        ticker.start(5);
    }
    void disarm()
    {
        tick();
        ticker.stop();
    }
    // a floor taken with the loop blocked on purpose is no stall: the longest so far are kept
    void pause()
    {
        if (!ticker.isActive())
            return;
        tick();
        ticker.stop();
        paused = true;
        paused_cpu = thread_cpu_ns();
    }
    void resume()
    {
        if (!paused)
            return;
        paused = false;
        last_wall = Spawn_Floor::monotonic_ns();
        last_cpu = thread_cpu_ns();
        last_counts = Thread_Counts::now();
        Probed_Application::excluded_ns += last_cpu - paused_cpu;
        ticker.start(5);
    }
    double longest_wall = 0;  // ms beyond the 5 ms period
    double longest_busy = 0;  // the GUI thread's most processor time between two ticks, ms

private:
    void tick()
    {
        const qint64 wall = Spawn_Floor::monotonic_ns();
        const qint64 cpu = thread_cpu_ns();
        const Thread_Counts counts = Thread_Counts::now();
        if (last_wall >= 0) {
            longest_wall = std::max(longest_wall, double(wall - last_wall) / 1e6 - 5.0);
            const double busy = double(cpu - last_cpu) / 1e6;
            longest_busy = std::max(longest_busy, busy);
            // KRD7_BENCH_STALLS=MS set: every stretch of more than MS (20 when it is no number)
            // of GUI-thread work, on the error stream, with the deliveries it held summed by
            // receiver and event type
            const int report_ms = qEnvironmentVariableIntValue("KRD7_BENCH_STALLS") > 0
                                      ? qEnvironmentVariableIntValue("KRD7_BENCH_STALLS")
                                      : 20;
            if (busy > report_ms && qEnvironmentVariableIsSet("KRD7_BENCH_STALLS")) {
                std::fprintf(stderr,
                             "stall: %.1f ms of GUI-thread work, %.1f ms after arming; %ld minor "
                             "and %ld major page faults, put off the processor %ld times\n",
                             busy, double(wall - armed) / 1e6,
                             counts.minor_faults - last_counts.minor_faults,
                             counts.major_faults - last_counts.major_faults,
                             counts.preempted - last_counts.preempted);
                for (auto d = Probed_Application::recent.cbegin(); d != Probed_Application::recent.cend(); ++d)
                    if (d.value().ms >= 0.2)
                        std::fprintf(stderr, "  in it: %.1f ms in %d deliveries, %s\n", d.value().ms,
                                     d.value().count, d.key().text().constData());
            }
        }
        Probed_Application::recent.clear();
        last_wall = wall;
        last_cpu = cpu;
        last_counts = counts;
    }
    QTimer ticker;
    bool paused = false;
    qint64 paused_cpu = 0;
    qint64 last_wall = -1;
    qint64 armed = 0;
    qint64 last_cpu = 0;
    Thread_Counts last_counts;
};

inline QString stall_text(const Stall_Meter &m)
{
    return QString::number(m.longest_wall, 'f', 1) + " ms wall, "
           + QString::number(m.longest_busy, 'f', 1) + " ms of GUI-thread work";
}
