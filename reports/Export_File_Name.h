#pragma once

#include <QString>

// The file name a save dialog proposes for an export: "КРД7-", the controller's serial number,
// the kind word, then the controller clock text with " " as "_" and ":" and "." as "-".
class Export_File_Name
{
public:
    static QString settings_kind() { return QStringLiteral("-настройки_"); }
    static QString event_log_kind() { return QStringLiteral("-журнал_"); }
    static QString battery_test_kind(bool snmp_mode)
    {
        return snmp_mode ? QStringLiteral("-БТ_snmp_") : QStringLiteral("-БТ_");
    }

    static QString make(quint32 serial_number, const QString &kind_word, const QString &clock_text);
};
