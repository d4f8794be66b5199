/*
 * Converts block 0 between register bytes and the record. decode reads each field big-endian in
 * register order through QDataStream, and encode writes the same fields back in the same order.
 * The text helpers format the software and protocol versions, the device-information lines and the
 * clock shifted by the time zone.
 */
#include "parameters/General_Information_Record.h"

#include <QDataStream>
#include <QDateTime>

General_Information_Record General_Information_Record::decode(const QByteArray &data)
{
    // a stream that runs out yields 0 for every value it cannot read whole
    QDataStream in(data.left(2 * register_count));
    in.setByteOrder(QDataStream::BigEndian);
    General_Information_Record r;
    const auto read16 = [&in](quint16 &v) {
        v = 0;
        in >> v;
    };
    const auto read32 = [&in](quint32 &v) {
        v = 0;
        in >> v;
    };
    read16(r.register_0);
    read16(r.protocol_version);
    read16(r.software_version);
    // Each 32-bit field spans two registers, high word first: the serial number fills registers
    // 3-4 and the time 5-6, so the next field is register 7.
    read32(r.serial_number);
    read32(r.controller_time);
    read16(r.register_7);
    read16(r.newest_event_index);
    read16(r.register_9);
    read16(r.newest_standard_test_slot);
    read16(r.register_11);
    read16(r.register_12);
    read16(r.register_13);
    read16(r.register_14);
    read16(r.register_15);
    read16(r.newest_short_test_slot);
    return r;
}

QByteArray General_Information_Record::encode() const
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::BigEndian);
    out << register_0 << protocol_version << software_version << serial_number << controller_time
        << register_7 << newest_event_index << register_9 << newest_standard_test_slot
        << register_11 << register_12 << register_13 << register_14 << register_15
        << newest_short_test_slot;
    // The stream writes 11 16-bit and 2 32-bit values, 34 bytes in all, the layout decode reads.
    return data;
}

QString General_Information_Record::software_version_text(quint16 version)
{
    const QString digits = QString::number(version);
    QString text;
    // Each decimal digit becomes a part: 2011 gives "2", ".0", ".1", ".1".
    for (int i = 0; i < digits.size(); ++i) {
        if (i > 0)
            text += QLatin1Char('.');
        text += digits.at(i);
    }
    return text;
}

QString General_Information_Record::protocol_version_text(quint16 version)
{
    QString text = QString::number(version);
    // The point goes after the first character, whatever the length: 501 gives "5.01", 0 gives
    // "0.".
    text.insert(1, QLatin1Char('.'));
    return text;
}

QString General_Information_Record::device_info_text(const QString &pad_long,
                                                     const QString &pad_short) const
{
    return QStringLiteral("Серийный номер:     ") + QString::number(serial_number)
           + QStringLiteral("\nВерсия ПО:") + pad_long + software_version_text(software_version)
           + QStringLiteral("\nВерсия протокола:") + pad_short
           + protocol_version_text(protocol_version);
}

QString General_Information_Record::clock_text(qint16 time_zone_code) const
{
    // The code counts quarter hours: 12 adds 10800 s (3 h). A negative code wraps through unsigned
    // arithmetic, so -4 takes 3600 s off modulo 2^32.
    const quint32 seconds = controller_time + quint32(qint32(time_zone_code) * 900);
    return QDateTime::fromSecsSinceEpoch(qint64(seconds), Qt::UTC)
        .toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}
