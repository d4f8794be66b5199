#pragma once

#include <QByteArray>
#include <QString>

// Typed values of the scenario file, turned into big-endian register bytes:
//   u16, i16, u32, i32, u64   one or more numbers (decimal or 0x hex), one field each
//   text:<n>                  a text, stored in Windows-1251 and zero-padded to n bytes;
//                             quote it ("...") to keep blanks
//   bytes                     hex bytes: "00 1A 2B" or "00:1A:2B"
//   ipv4                      a dotted address: 4 bytes
//   alarms                    an alarm bit set (56 bytes): A0=<hex> ... A9=<hex>, absent fields 0
class Scenario_Value
{
public:
    static bool encode(const QString &type, const QString &value, QByteArray *bytes, QString *error);
    // "yyyy-MM-dd hh:mm:ss" in UTC, or plain seconds
    static bool parse_time(const QString &text, quint32 *seconds);
    static bool parse_int(const QString &text, qint64 *value, qint64 min, qint64 max);
};
