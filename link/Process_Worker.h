#pragma once

#include "link/Spawned_Process.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

class QSocketNotifier;
class QTimer;

// One run of an external program inside the runner's thread: starts the program with its
// arguments (Spawned_Process: nothing of the window's process is copied), writes its standard
// input (then closes it), collects its whole standard output and reports it once, when the
// program has ended. A program that cannot be started, or has written nothing for the time limit
// (a program that keeps writing runs on), is killed and reported with an empty output. The exit
// code goes with the output: -1 when the program did not end by itself (it could not start,
// crashed, was killed or fell silent).
class Process_Worker : public QObject
{
    Q_OBJECT
public:
    Process_Worker(quint64 run_id, const QString &program, const QStringList &arguments,
                   const QByteArray &standard_input, int time_limit_ms);
    ~Process_Worker() override;

    // "NAME=value" entries set on top of this process's environment
    QStringList environment;
    // the program writes to a terminal (each line as it prints it), not to a pipe
    bool output_terminal = false;

    void start_process();

signals:
    void run_ended(quint64 run_id, const QByteArray &output, int exit_code);

private slots:
    void on_output();
    void on_input();
    void on_exit();
    void on_time_limit();

private:
    void read_output();
    void stop_input();
    void report(const QByteArray &output, int exit_code);

    quint64 run_id;
    QString program;
    QStringList arguments;
    QByteArray standard_input;
    int input_written = 0;
    int time_limit_ms;
    Spawned_Process process;
    QByteArray output;
    QSocketNotifier *output_notifier = nullptr;
    QSocketNotifier *input_notifier = nullptr;
    QSocketNotifier *exit_notifier = nullptr;
    QTimer *exit_poll = nullptr;  // where the system has no process descriptors
    QTimer *limit_timer;
    bool reported = false;
};
