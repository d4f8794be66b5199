/*
 * Serves the control socket. listen prepares the path and opens a QLocalServer limited to the
 * current user. accept_clients connects each new client's readyRead to read_lines. read_lines
 * passes each complete line to Control_Commands and writes back its answer line.
 */
#include "sim/Control_Server.h"

#include "sim/Socket_Path.h"

#include <QLocalServer>
#include <QLocalSocket>

namespace {
constexpr qint64 max_line = 4096;
}

Control_Server::Control_Server(Control_Commands &control_commands, QObject *parent)
    : QObject(parent), commands(control_commands)
{
}

Control_Server::~Control_Server()
{
    if (server)
        server->close();   // also removes the socket file
}

bool Control_Server::listen(const QString &path, QString *error)
{
    if (!Socket_Path::prepare(path, error))
        return false;
    server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(path)) {
        *error = QStringLiteral("cannot listen on %1: %2").arg(path, server->errorString());
        return false;
    }
    connect(server, &QLocalServer::newConnection, this, &Control_Server::accept_clients);
    return true;
}

void Control_Server::accept_clients()
{
    while (QLocalSocket *socket = server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read_lines(socket); });
        // The socket deletes itself on disconnect, which also drops the readyRead connection that
        // captures it.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Lines may already be buffered before readyRead was connected, so they are read once
        // here.
        read_lines(socket);
    }
}

void Control_Server::read_lines(QLocalSocket *socket)
{
    while (socket->canReadLine()) {
        const QString line = QString::fromUtf8(socket->readLine(max_line)).trimmed();
        // Blank lines get no answer.
        if (line.isEmpty())
            continue;
        socket->write(commands.execute(line).toUtf8() + '\n');
    }
    // A partial line longer than max_line with no newline yet ends the connection after an error
    // line, bounding what one client can leave buffered.
    if (socket->bytesAvailable() > max_line) {
        socket->write("error line too long\n");
        socket->abort();
    }
}
