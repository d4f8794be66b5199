#pragma once

#include "sim/Control_Commands.h"

#include <QObject>

class QLocalServer;
class QLocalSocket;

// The control socket: a Unix stream socket; one text command per line, one answer line each.
class Control_Server : public QObject
{
    Q_OBJECT

public:
    Control_Server(Control_Commands &commands, QObject *parent = nullptr);
    ~Control_Server() override;

    bool listen(const QString &path, QString *error);

private:
    void accept_clients();
    void read_lines(QLocalSocket *socket);

    Control_Commands &commands;
    QLocalServer *server = nullptr;
};
