#pragma once

#include "link/Device_Settings.h"
#include "link/Link_Kind.h"
#include "link/Settings_File_Image.h"
#include "link/Settings_Register_Image.h"
#include "link/Settings_Write_Flags.h"
#include "settings/SNMP_Set_Request_List.h"
#include "snmp/Snmp_Settings_Decoder.h"

#include <QByteArray>
#include <QObject>
#include <QString>

// The controller's settings as the program holds them, whatever the transport: the image as
// last read (the reference of every change and of a settings file), the one editable record the
// forms collect into, the register image a write sends, the secret fields a write includes and
// the monitoring password of that write.
class Settings_Model : public QObject
{
    Q_OBJECT
public:
    explicit Settings_Model(QObject *parent = nullptr);

    Settings_File_Image image;          // the settings as last read
    Device_Settings record;             // the editable record
    Settings_Register_Image register_image;
    Settings_Write_Flags write_flags;
    QString password;                   // the monitoring password of a write; never logged
    Link_Kind source = Link_Kind::None; // what the image as last read came over
    SNMP_Set_Request_List snmp_requests; // what an SNMP write sets, in order; may hold secrets
    // which settings objects the agent had at the last SNMP read (empty after another read)
    Snmp_Settings_Result agent;

    // the checked register bytes of 0x5000..0x5376, read over link, into the image and the
    // record; then image_read() and read_done()
    void take_read(Link_Kind link, const QByteArray &register_bytes);
    // the same in two steps, for a reader that ends its read on a later turn: the image, the
    // record and image_read() now, read_done() at finish_read()
    void take_read_image(Link_Kind link, const QByteArray &register_bytes);
    void finish_read() { emit read_done(); }
    // the same from an agent's read, with the objects it has
    void take_agent_read(const QByteArray &register_bytes, const Snmp_Settings_Result &found);
    // the image in hand (a settings file) as if it had been read; then image_read() and
    // read_done()
    void take_image(const Settings_File_Image &taken);
    // the register image from the record, once the forms have collected into it
    void build_register_image() { register_image.build(record); }
    // no secret field goes out and no password or set request is held
    void forget_write()
    {
        write_flags.clear_all();
        password.clear();
        snmp_requests.clear();
    }

signals:
    // the forms are to show the image
    void image_read();
    // the read that brought it is over: what waits for a read goes on
    void read_done();
};
