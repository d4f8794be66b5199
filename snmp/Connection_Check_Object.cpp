/*
 * Counts one-second ticks while a walk runs, without resetting the count between walks of a cycle.
 * When the count passes tick_limit, it stops and counts a failed attempt. It then emits
 * restart_requested, or given_up once the attempts exceed max_restarts.
 */
#include "snmp/Connection_Check_Object.h"

#include <QTimer>
#include <QtDebug>

Connection_Check_Object::Connection_Check_Object(QObject *parent)
    : QObject(parent), tick_timer(new QTimer(this))
{
    tick_timer->setInterval(1000);
    connect(tick_timer, &QTimer::timeout, this, &Connection_Check_Object::connection_check_slot);
}

void Connection_Check_Object::walk_started()
{
    tick_timer->start();
}

void Connection_Check_Object::cycle_completed()
{
    tick_timer->stop();
    tick_count = 0;
    // Only a completed cycle clears failed_attempts; stop keeps it for the next restart.
    failed_attempts = 0;
}

void Connection_Check_Object::stop()
{
    tick_timer->stop();
    tick_count = 0;
}

void Connection_Check_Object::connection_check_slot()
{
    ++tick_count;
    qDebug() << tick_count;
    // With tick_limit 300, the 301st tick aborts; with max_restarts 2, the third abort gives up
    // and resets the attempts.
    if (tick_count <= tick_limit)
        return;
    tick_count = 0;
    tick_timer->stop();
    ++failed_attempts;
    log_failed_attempts();
    if (failed_attempts > max_restarts) {
        failed_attempts = 0;
        emit given_up();
    } else {
        emit restart_requested();
    }
}

void Connection_Check_Object::log_failed_attempts() const
{
    qDebug().noquote() << QStringLiteral("БЕЗУСПЕШНЫЕ ПОПЫТКИ ПОДКЛЮЧЕНИЯ (%1): ").arg(reader_kind)
                       << failed_attempts;
}
