/*
 * Finds the MainWindow above an object through its parent chain, and updates that window's sent
 * and received counters and their label. An object with no MainWindow ancestor leaves every
 * counter untouched.
 */
#include "app/Main_Window_Of.h"

#include "app/MainWindow.h"

MainWindow *main_window_of(const QObject *object)
{
    // The walk starts at the object itself, so a MainWindow passed in is returned as is.
    for (QObject *o = const_cast<QObject *>(object); o; o = o->parent()) {
        if (MainWindow *w = qobject_cast<MainWindow *>(o))
            return w;
    }
    return nullptr;
}

void count_request_sent(const QObject *object)
{
    if (MainWindow *w = main_window_of(object)) {
        ++w->requests_sent;
        w->update_exchange_counter_label();
    }
}

void count_response_received(const QObject *object)
{
    if (MainWindow *w = main_window_of(object)) {
        ++w->responses_received;
        w->update_exchange_counter_label();
    }
}

void reset_exchange_counters(const QObject *object)
{
    if (MainWindow *w = main_window_of(object)) {
        w->requests_sent = 0;
        w->responses_received = 0;
        w->update_exchange_counter_label();
    }
}
