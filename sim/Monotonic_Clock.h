#pragma once

#include <QtGlobal>
#include <time.h>

// Milliseconds of CLOCK_MONOTONIC: the time base of the request log, shared with the tests.
inline qint64 monotonic_ms()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}
