/*
 * Takes settings, from registers, an SNMP agent or a file, into the image and the editable record.
 * It then emits image_read() for the forms and read_done() for whatever waits on the read.
 */
#include "link/Settings_Model.h"

#include "link/Settings_Read_Image.h"

Settings_Model::Settings_Model(QObject *parent) : QObject(parent) {}

void Settings_Model::take_read(Link_Kind link, const QByteArray &register_bytes)
{
    take_read_image(link, register_bytes);
    emit read_done();
}

void Settings_Model::take_read_image(Link_Kind link, const QByteArray &register_bytes)
{
    // agent describes only the last SNMP read. take_agent_read() sets agent before arriving here
    // with Link_Kind::Snmp, so that value survives.
    if (link != Link_Kind::Snmp)
        agent = Snmp_Settings_Result();
    source = link;
    Settings_Read_Image::decode(register_bytes, image);
    record.take_from_image(image);
    emit image_read();
}

// A file leaves source and agent as they were.
void Settings_Model::take_image(const Settings_File_Image &taken)
{
    image = taken;
    record.take_from_image(image);
    emit image_read();
    emit read_done();
}

void Settings_Model::take_agent_read(const QByteArray &register_bytes,
                                     const Snmp_Settings_Result &found)
{
    agent = found;
    take_read(Link_Kind::Snmp, register_bytes);
}
