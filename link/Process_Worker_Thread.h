#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QThread>

// The external-command runner: runs one program at a time in a thread of its own and hands its
// whole standard output back in one piece. The thread starts with the first run and lives as
// long as the runner, so a run costs no thread start and one hand-off each way.
//
// Owner pattern for one request: set program and arguments, connect data_response() to the reply
// slot, start(); the reply slot copies response, calls exit(0) and disconnects.
//
// Every run ends with data_response(): a program that cannot be started and a run silent for
// time_limit_ms (no new output; killed) end with an empty response. A start() while the previous run is
// still going or ending waits for it to end (a run still going is ended, its reply dropped), then
// runs; a run's reply never reaches a later request, nor an owner that has ended it with exit().
class Process_Worker_Thread : public QThread
{
    Q_OBJECT
public:
    static constexpr int default_time_limit_ms = 30000;

    explicit Process_Worker_Thread(QObject *parent = nullptr);
    ~Process_Worker_Thread() override;

    // the next run: a program and its arguments, each argument passed as it is
    QString program;
    QStringList arguments;
    // bytes written to the program's standard input, which is then closed; never logged
    QByteArray standard_input;
    // "NAME=value" entries set in the program's environment on top of this process's own
    QStringList environment;
    // whole standard output of the last finished run; set before data_response()
    QByteArray response;
    // its exit code, set with it: -1 when the program did not end by itself (it could not
    // start, crashed, was killed or stayed silent past its time limit)
    int exit_code = -1;
    // a run with no new output for this long is killed (0: no limit)
    int time_limit_ms = default_time_limit_ms;
    // the program's standard output is a terminal, so that a program whose stdio buffers a
    // pipe's output in blocks writes each line as it prints it; the time limit then bounds the
    // program's own silence
    bool output_terminal = false;

    // starts a run of program with arguments (hides QThread::start)
    void start(QThread::Priority priority = QThread::InheritPriority);
    // ends the run (hides QThread::exit and quit: the thread stays for the next run): a program
    // still running is killed, and nothing more of the run is reported
    void exit(int return_code = 0);
    void quit() { exit(0); }

signals:
    void data_response();

protected:
    void run() override;

private slots:
    void run_ended(quint64 run_id, const QByteArray &output, int exit_code);

private:
    class Runs;  // the runs' side, in the thread

    Runs *runs;
    quint64 last_request_id = 0;  // only the newest request's reply is delivered...
    quint64 ended_id = 0;         // ...unless the owner has ended it
};
