#pragma once

#include <QString>

#include <functional>

// What an export takes from the window at the moment it starts: the controller's serial number
// as last polled, the text of the controller clock field, and the plant description, time zone
// and battery group count of the settings as last read.
struct Export_Source
{
    quint32 serial_number = 0;
    QString clock_text;
    QString description;
    qint16 time_zone = 0;             // quarter hours
    quint16 battery_group_count = 0;
};

using Export_Source_Function = std::function<Export_Source()>;
