#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

class QTimer;

// One run of an external program inside the runner's thread: starts the program with its
// arguments, writes its standard input (then closes it), collects its whole standard output and reports it once. A program that cannot be
// started, or is still running when the time limit passes, is reported with an empty output.
// The exit code goes with the output: -1 when the program did not end by itself (it could not
// start, crashed, was killed or overstayed).
class Process_Worker : public QObject
{
    Q_OBJECT
public:
    Process_Worker(quint64 run_id, const QString &program, const QStringList &arguments,
                   const QByteArray &standard_input, int time_limit_ms);
    ~Process_Worker() override;

    // "NAME=value" entries set on top of this process's environment
    QStringList environment;

    void start_process();

signals:
    void run_ended(quint64 run_id, const QByteArray &output, int exit_code);

private slots:
    void onFinished();
    void on_error(QProcess::ProcessError error);
    void on_time_limit();

private:
    void report(const QByteArray &output, int exit_code);
    void stop_process();

    quint64 run_id;
    QString program;
    QStringList arguments;
    QByteArray standard_input;
    int time_limit_ms;
    QProcess *process;
    QTimer *limit_timer;
    bool reported = false;
};
