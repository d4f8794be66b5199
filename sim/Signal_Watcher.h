#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM and SIGINT into a Qt signal, through a self-pipe.
class Signal_Watcher : public QObject
{
    Q_OBJECT

public:
    explicit Signal_Watcher(QObject *parent = nullptr);
    ~Signal_Watcher() override;

    bool install(QString *error);

signals:
    void stop_requested();

private:
    static void on_signal(int number);
    static int write_fd;
    int pipe_fds[2] = {-1, -1};
    QSocketNotifier *notifier = nullptr;
};
