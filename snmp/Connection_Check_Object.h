#pragma once

#include <QObject>
#include <QString>

class QTimer;

// The read watchdog of a guarded walk chain (the settings read, the parameter poll). It ticks
// once a second while a walk of the chain is under way, counting the ticks of the whole read
// cycle; past tick_limit it aborts the cycle and asks for a restart from the first walk. It is
// bounded: after max_restarts aborts in one cycle it gives up instead, and the owner reports
// that the controller does not answer.
class Connection_Check_Object : public QObject
{
    Q_OBJECT
public:
    explicit Connection_Check_Object(QObject *parent = nullptr);

    QTimer *tick_timer;      // 1000 ms; not running until a walk starts
    int tick_count = 0;      // ticks in the owner's current read cycle
    int failed_attempts = 0; // aborts in the owner's current read cycle
    QString reader_kind;     // "settings" or "parameters", for the debug lines
    int tick_limit = 300;
    int max_restarts = 2;

    // a walk of the cycle starts: ticking (again) from now
    void walk_started();
    // the cycle is complete: stopped, both counts zero
    void cycle_completed();
    // the cycle ended otherwise (no answer, disconnect): stopped, the tick count zero
    void stop();
    // the debug line of the aborts so far in the cycle
    void log_failed_attempts() const;

signals:
    // the cycle is aborted: end the walk under way and start again from the first walk
    void restart_requested();
    // aborted once more than max_restarts allow: the cycle has failed
    void given_up();

public slots:
    void connection_check_slot();
};
