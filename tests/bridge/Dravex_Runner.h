#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// One finished run of the real dravex program ($KRD7_BIN_DIR/dravex).
struct Dravex_Run {
    QByteArray out;
    QByteArray err;
    int exit_code = -1;
    bool exited_normally = false;
    qint64 elapsed_ms = 0;
};

// Where the run's standard output goes.
enum class Dravex_Stdout { Pipe, Full_Device, Broken_Pipe, Closed };

// What the run's standard input holds: without one it reads /dev/null.
struct Dravex_Input {
    QByteArray bytes;        // written into a pipe before the run
    bool hold_open = false;  // the pipe stays open after the bytes until dravex ends
};

class Dravex_Runner
{
public:
    // env: variables set for the run (an empty value removes the variable); the krd7 test
    // switches of the calling environment are never inherited.
    static Dravex_Run run(const QStringList &args, const QMap<QString, QString> &env,
                          Dravex_Stdout stdout_kind = Dravex_Stdout::Pipe);
    static Dravex_Run run(const QStringList &args, const QMap<QString, QString> &env,
                          const Dravex_Input &input);
    static QString program();
};
