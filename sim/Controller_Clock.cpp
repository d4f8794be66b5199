/*
 * Keeps the clock as a base second count plus the monotonic milliseconds elapsed since base_ms; an
 * empty time source falls back to monotonic_ms.
 */
#include "sim/Controller_Clock.h"

#include "sim/Monotonic_Clock.h"

Controller_Clock::Controller_Clock(Time_Source time_source)
    : source(time_source ? std::move(time_source) : Time_Source(monotonic_ms))
{
    base_ms = source();
}

void Controller_Clock::set(quint32 seconds)
{
    base = seconds;
    base_ms = source();
}

void Controller_Clock::set_running(bool running)
{
    // Folding elapsed time into base first keeps the time continuous when stopping or starting.
    base = now();
    base_ms = source();
    is_running = running;
}

quint32 Controller_Clock::now() const
{
    if (!is_running)
        return base;
    return quint32(base + quint32(elapsed_ms() / 1000));
}

qint64 Controller_Clock::elapsed_ms() const
{
    const qint64 d = source() - base_ms;
    return d > 0 ? d : 0;
}
