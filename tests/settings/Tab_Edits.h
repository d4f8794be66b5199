#pragma once

#include "link/Settings_File_Image.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class Monitoring_Page;
class Settings_Page;

// One edit a person makes on a settings tab filled from the scenario, with what the controller
// must hold after an apply (the scenario image changed by exactly that) and the SNMP requests an
// SNMP apply queues for it, in order.
struct Tab_Edit
{
    QString name;
    // one edit per tab is also applied over USB against krd7-sim
    bool end_to_end = false;
    std::function<void(Settings_Page &, Monitoring_Page &)> edit;
    std::function<void(Settings_File_Image &)> change;
    QStringList snmp;
    // what an SNMP apply leaves where it differs from `change`: an editor collected but not sent
    // keeps what the controller held
    std::function<void(Settings_File_Image &)> snmp_change = {};
};

namespace Tab_Edits {

// the edits of every tab
QVector<Tab_Edit> all();
// a field of the image by name
void set(Settings_File_Image &image, const char *field, qint64 value, int element = 0);
void set_bytes(Settings_File_Image &image, const char *field, const QByteArray &bytes);

}
