#pragma once

class MainWindow;
class QObject;

// The main window a page or a hidden block belongs to, found through its parent chain;
// nullptr for an object that stands alone (as in a unit test).
MainWindow *main_window_of(const QObject *object);

// one request sent or one reply handled, shown in the main window's exchange counter
void count_request_sent(const QObject *object);
void count_response_received(const QObject *object);
// both counters back to 0 at the end of an operation
void reset_exchange_counters(const QObject *object);
