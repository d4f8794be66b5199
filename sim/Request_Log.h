#pragma once

#include "sim/Sim_Log_Entry.h"

#include <QFile>

// The optional request log: one line per request, written when its outcome is known
// (answered, lost, dropped with its connection), flushed at once.
class Request_Log
{
public:
    bool open(const QString &path, QString *error);
    bool is_open() const { return file.isOpen(); }
    void write(const Sim_Log_Entry &entry, bool answered);
    // starts the log afresh
    void clear();

private:
    QFile file;
};
