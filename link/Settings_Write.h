#pragma once

#include "link/Epoch_Single_Shot.h"
#include "link/Guarded_Write_Outcome.h"
#include "link/Register_Link.h"
#include "link/Settings_Register_Image.h"
#include "link/Settings_Write_Flags.h"

#include <QByteArray>
#include <QObject>
#include <QString>

// The settings write over a register link: open the write session (two registers at 0x4000),
// the register image in the runs of Settings_Write_Plan (a secret field's run only when its flag
// is set), then the guarded close with the session key and the monitoring password. Every reply
// must be good; a failed step ends the job at once without the close, so the controller keeps
// its settings.
class Settings_Write : public QObject
{
    Q_OBJECT
public:
    Settings_Write(Register_Link *link, QObject *parent = nullptr);
    ~Settings_Write() override;

    int step_gap_ms = 10;
    // a step unanswered after this long is lost (0: the link's own bound)
    int give_up_ms = 0;

    // ignored while a job runs
    void start(const Settings_Register_Image &image, const Settings_Write_Flags &flags,
               const QString &monitoring_password);
    bool running() const { return busy; }

signals:
    void ended(Guarded_Write_Outcome outcome);

private:
    void send(Register_Request request, Register_Link::Handler handler);
    void schedule_step();
    void step();
    void finish(Guarded_Write_Outcome outcome);

    Register_Link *link;
    Epoch_Single_Shot steps{this};
    bool busy = false;
    bool opened = false;
    int word_index = 0;
    QByteArray session_key;
    Settings_Register_Image image;
    Settings_Write_Flags flags;
    QString password; // never logged
};
