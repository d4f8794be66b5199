#include "link/Register_Transport.h"

#include "link/Connection_Mode_Core.h"
#include "link/Register_Link.h"
#include "link/Settings_Read.h"
#include "parameters/Read_Parameters_Block.h"

#include <QTimer>

Register_Transport::Register_Transport(Register_Link *link, Read_Parameters_Block *poll,
                                       Settings_Read *read, QObject *parent)
    : QObject(parent), link(link), poll(poll), read(read)
{
    connect(read, &Settings_Read::ended, this, [this](Read_End end, const QByteArray &data) {
        if (end != Read_End::Done) {
            if (core)
                core->settings_read_ended(read_session, end);
            return;
        }
        emit settings_data_read(data);
        // the mode is established on a turn of its own, after a timer: the tabs' fill and the
        // pages' enabling are two short stretches of the window's work, not one long one (a
        // posted call would run before the loop's timers and paints)
        const quint64 session = read_session;
        const quint64 mine = epoch;
        QTimer::singleShot(1, this, [this, session, mine]() {
            if (core && mine == epoch)
                core->settings_read_ended(session, Read_End::Done);
        });
    });
    connect(poll, &Read_Parameters_Block::pass_ended, this, [this](Pass_End end) {
        if (core)
            core->pass_ended(pass_session, end);
    });
}

void Register_Transport::start_settings_read(quint64 session, bool version_check)
{
    read_session = session;
    read->start(version_check);
}

void Register_Transport::start_pass(quint64 session)
{
    pass_session = session;
    poll->read_all_parameters_slot();
}

void Register_Transport::cut(Cut_Point point)
{
    if (poll->running())
        poll->cut(point);
    if (read->running())
        read->cut();
}

void Register_Transport::stop_all()
{
    ++epoch;
    poll->stop_pass();
    read->stop();
    link->cancel_all();
}
