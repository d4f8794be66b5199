/*
 * Connects a settings read and a poll pass on one register link to the connection-mode core. Each
 * start records the core's session number, and each end is reported to the core with the session
 * it began under. The core is set after construction; ends that arrive with no core are not
 * reported, though a completed read still emits its data signals.
 */
#include "link/Register_Transport.h"

#include "link/Connection_Mode_Core.h"
#include "link/Register_Link.h"
#include "link/Settings_Read.h"
#include "parameters/Read_Parameters_Block.h"

Register_Transport::Register_Transport(Register_Link *link, Read_Parameters_Block *poll,
                                       Settings_Read *read, QObject *parent)
    : QObject(parent), link(link), poll(poll), read(read)
{
    connect(read, &Settings_Read::ended, this, [this](Read_End end, const QByteArray &data) {
        // Captured now, so the deferred report carries this read's session even if another read
        // starts meanwhile.
        const quint64 session = read_session;
        if (end != Read_End::Done) {
            if (core)
                core->settings_read_ended(session, end);
            return;
        }
        emit settings_data_read(data);
        // the read ends on the next turn: the forms' fill and the pages' opening are two short
        // stalls of the window, not one long one
        shots.after(1, [this, session]() {
            emit settings_read_done();
            if (core)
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
    // Moving the epoch first drops a deferred read end that is still pending.
    shots.move_on();
    poll->stop_pass();
    read->stop();
    link->cancel_all();
}
