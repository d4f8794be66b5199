#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>

// The external-command runner: runs one program at a time in a thread of its own and hands its
// whole standard output back in one piece.
//
// Owner pattern for one request: set program and arguments, connect data_response() to the reply
// slot, start(); the reply slot copies response, calls exit(0) and disconnects.
//
// Every run ends with data_response(): a program that cannot be started and a run still going
// after time_limit_ms (killed) end with an empty response. A start() while the previous run is
// still going or ending waits for it to end (a run still going is ended, its reply dropped), then
// runs; a run's reply never reaches a later request.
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
    // start, crashed, was killed or overstayed its time limit)
    int exit_code = -1;
    // a run still going after this long is killed (0: no limit)
    int time_limit_ms = default_time_limit_ms;

    // starts a run of program with arguments (hides QThread::start)
    void start(QThread::Priority priority = QThread::InheritPriority);

signals:
    void data_response();

protected:
    void run() override;

private slots:
    void run_ended(quint64 run_id, const QByteArray &output, int exit_code);
    void start_waiting_request();

private:
    struct Request
    {
        quint64 id = 0;
        QString program;
        QStringList arguments;
        QByteArray standard_input;
        QStringList environment;
        int time_limit_ms = 0;
    };

    QMutex mutex;               // guards current, waiting, has_waiting, run_active
    Request current;            // taken by run()
    Request waiting;            // a request made while a run was still going or ending
    bool has_waiting = false;
    bool run_active = false;
    QThread::Priority waiting_priority = QThread::InheritPriority;
    quint64 last_request_id = 0; // GUI side: only the newest request's reply is delivered
};
