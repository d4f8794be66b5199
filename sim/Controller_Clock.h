#pragma once

#include <QtGlobal>
#include <functional>

// The controller's clock: seconds since 1970 (UTC), running from the moment it was set.
class Controller_Clock
{
public:
    using Time_Source = std::function<qint64()>;   // monotonic milliseconds

    explicit Controller_Clock(Time_Source source = {});

    void set(quint32 seconds);
    void set_running(bool running);
    bool running() const { return is_running; }
    quint32 now() const;

private:
    qint64 elapsed_ms() const;

    Time_Source source;
    quint32 base = 0;
    qint64 base_ms = 0;
    bool is_running = true;
};
