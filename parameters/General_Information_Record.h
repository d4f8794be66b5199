#pragma once

#include <QByteArray>
#include <QString>

// Block 0 of the live registers: 17 big-endian registers (34 bytes), the 32-bit values high
// word first. Registers the program does not interpret are kept as read.
struct General_Information_Record
{
    static constexpr int register_count = 17;

    quint16 register_0 = 0;
    quint16 protocol_version = 0;
    quint16 software_version = 0;
    quint32 serial_number = 0;
    quint32 controller_time = 0;   // seconds since 1970 before the time-zone shift
    quint16 register_7 = 0;
    quint16 newest_event_index = 0;
    quint16 register_9 = 0;
    quint16 newest_standard_test_slot = 0;
    quint16 register_11 = 0;
    quint16 register_12 = 0;
    quint16 register_13 = 0;
    quint16 register_14 = 0;
    quint16 register_15 = 0;
    quint16 newest_short_test_slot = 0;

    // the registers of data in order; registers beyond its end read 0, surplus bytes are ignored
    static General_Information_Record decode(const QByteArray &data);
    // the 34 register bytes of this record, as decode() takes them
    QByteArray encode() const;

    // protocol versions 1 to 500 are no longer supported; 0 and 501 on are
    static bool is_outdated_protocol(quint16 version) { return version >= 1 && version <= 500; }

    // the decimal digits joined by points: 2011 -> "2.0.1.1", 7 -> "7"
    static QString software_version_text(quint16 version);
    // a point after the first decimal digit: 501 -> "5.01", 1000 -> "1.000", 0 -> "0."
    static QString protocol_version_text(quint16 version);
    // the three lines of the device-information label
    QString device_info_text(const QString &pad_long, const QString &pad_short) const;
    // the controller clock shifted by the time zone (quarter hours), as UTC "dd.MM.yyyy hh:mm:ss"
    QString clock_text(qint16 time_zone_code) const;
};
