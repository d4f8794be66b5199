#pragma once

#include "snmp/Snmp_Line.h"
#include "snmp/Snmp_Walk.h"

#include <QSet>
#include <QString>
#include <QVector>

class Settings_File_Image;

// What a settings read over SNMP found besides the image itself.
struct Snmp_Settings_Result
{
    // psProtocolVer missing or 500 or less: the read is refused and the image was not touched
    bool outdated = false;
    quint16 protocol_version = 0;
    // the objects delivered with a value, by name without instance ("stFloatVoltage"); an
    // object missing here is one the controller does not have, whichever way the agent said so,
    // or an IP address that is no dotted quad ("10.0.300.1"): not read
    QSet<QString> present;
    // no alarm-mask object came: the eight mask blocks were left as they were
    bool masks_absent = true;

    bool has(const QString &object) const { return present.contains(object); }
};

// The settings read over SNMP as a codec: the answers of the settings walks into the same
// Settings_File_Image the USB and Modbus TCP reads fill (so Settings_Read_Image::encode gives
// the register bytes those reads deliver). Every object is found by its name, in any walk and
// any order; an object that is missing writes nothing, so its field keeps what the image held,
// and the pages disable its editors by the result's present set.
class Snmp_Settings_Decoder
{
public:
    // the walks of one settings read, in order
    static const QVector<Snmp_Walk> &snmp_settings_objects();

    // decodes every line into image (the alarm masks included) unless the protocol version is
    // refused; the same lines give the same image whatever it held for the fields they carry
    static Snmp_Settings_Result decode(const QVector<Snmp_Line> &lines, Settings_File_Image &image);
    // the walk outputs in order, parsed and decoded
    static Snmp_Settings_Result decode_outputs(const QVector<QByteArray> &outputs,
                                               Settings_File_Image &image);
    // one settings read: image becomes what the outputs carry, every field the agent did not
    // send (or SNMP never carries) as never read, 0; nothing of an earlier read is kept
    static Snmp_Settings_Result read_image(const QVector<QByteArray> &outputs,
                                           Settings_File_Image &image);

    // protocol versions up to 500 are refused over SNMP
    static constexpr quint16 last_refused_protocol = 500;
};
