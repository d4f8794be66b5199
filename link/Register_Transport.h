#pragma once

#include "link/Connection_Transport.h"
#include "link/Epoch_Single_Shot.h"

#include <QByteArray>
#include <QObject>

class Connection_Mode_Core;
class Read_Parameters_Block;
class Register_Link;
class Settings_Read;

// A transport of the connection-mode core over a register link (USB, Modbus TCP): the settings
// read and the poll pass, both over the one link.
class Register_Transport : public QObject, public Connection_Transport
{
    Q_OBJECT
public:
    Register_Transport(Register_Link *link, Read_Parameters_Block *poll, Settings_Read *read,
                       QObject *parent = nullptr);

    void set_core(Connection_Mode_Core *mode_core) { core = mode_core; }

    void start_settings_read(quint64 session, bool version_check) override;
    void start_pass(quint64 session) override;
    void cut(Cut_Point point) override;
    void stop_all() override;

signals:
    // a settings read brought the whole image, to be shown now; the read ends with
    // settings_read_done() on the next turn, before the core hears of it
    void settings_data_read(const QByteArray &data);
    void settings_read_done();

private:
    Register_Link *link;
    Read_Parameters_Block *poll;
    Settings_Read *read;
    Connection_Mode_Core *core = nullptr;
    quint64 read_session = 0;
    quint64 pass_session = 0;
    Epoch_Single_Shot shots{this}; // moves on with every stop_all(): a read's end due on the
                                   // next turn reaches nobody after it
};
