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
        if (end == Read_End::Done)
            emit settings_data_read(data);
        if (core)
            core->settings_read_ended(read_session, end);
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
    poll->stop_pass();
    read->stop();
    link->cancel_all();
}
