#pragma once

#include "journal/AB_Work_Command.h"
#include "link/Guarded_Write_Outcome.h"

#include <QObject>

class QTimer;
class Usb_Link;

// One battery-test or equalizing-charge command over USB: the code written to 0x4200 with the
// monitoring password ("ab_work", the password on dravex's standard input). Accepted only on the
// controller's echo; its exception reply is a refusal; anything else, and no answer within
// give_up_ms, is a lost command. finished() comes exactly once per command.
class AB_Work_Usb_Command : public QObject
{
    Q_OBJECT
public:
    AB_Work_Usb_Command(Usb_Link *link, QObject *parent = nullptr);
    ~AB_Work_Usb_Command() override;

    int give_up_ms = 11000;

    // ignored while a command waits
    void send(const QString &monitoring_password, AB_Work_Command command);
    void stop();

    bool running() const { return busy; }
    AB_Work_Command command() const { return current; }

signals:
    void finished(Guarded_Write_Outcome outcome);

private:
    void end(Guarded_Write_Outcome outcome);

    Usb_Link *link;
    QTimer *give_up;
    AB_Work_Command current = AB_Work_Command::Stop_Standard_Test;
    bool busy = false;
    quint64 ticket = 0;
};
