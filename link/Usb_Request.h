#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

// One dravex run: its command line after the program, what it takes on standard input, and what
// the reply must be. The arguments and the input may hold the monitoring password: never logged.
struct Usb_Request
{
    enum class Kind {
        Read,          // read: registers of function 3 or 4
        File_Read,     // eventlog, point_one, tests: Read File Record, one record per sub-request
        Open_Write,    // open_write: the settings-write session key from 0x4000
        Write,         // write: registers from 0x3000, echoed
        Guarded_Write  // close_write, set_date_time, ab_work, contactors_hand_change: echoed
    };

    static constexpr int settings_session_register = 0x4000;
    static constexpr int clock_register = 0x4100;
    static constexpr int battery_command_register = 0x4200;
    static constexpr int contactor_register = 0x4700;
    static constexpr int event_file = 2;
    static constexpr int event_record_registers = 6;
    static constexpr int point_record_registers = 14;
    static constexpr int test_record_registers = 63;

    Kind kind = Kind::Read;
    int function = 0;     // Modbus function of the request
    int start = 0;        // first register
    int count = 0;        // registers asked for or written; File_Read: registers per record
    int records = 0;      // File_Read: sub-requests
    QStringList arguments;
    QByteArray standard_input;
    QString label;        // for the debug stream

    // "read 6 <function> <start> <count>"
    static Usb_Request read(int function, int start, int count);
    static Usb_Request open_write();
    // "write <start> <count> <words...>"
    static Usb_Request write(int start, const QVector<quint16> &words);
    // "close_write <four key bytes> -", the six password bytes on standard input
    static Usb_Request close_write(const QByteArray &key, const QString &monitoring_password);
    // "set_date_time - <four bytes of seconds, high first>", the password on standard input
    static Usb_Request set_date_time(const QString &monitoring_password, quint32 seconds);

    // "eventlog <N> <records...>": N event records of file 2
    static Usb_Request eventlog(const QVector<quint16> &records);
    // "point_one <file> 1 <record>": one control-point record of 14 registers
    static Usb_Request point_one(int file, quint16 record);
    // "tests <file> 1 <record>": one battery-test record of 63 registers
    static Usb_Request tests(int file, quint16 record);
    // "ab_work - <command>": the battery-test and equalizing-charge command, password on input
    static Usb_Request ab_work(const QString &monitoring_password, int command);
    // "contactors_hand_change - <mask>": the contactor hand-control mask, password on input
    static Usb_Request contactors_hand_change(const QString &monitoring_password, int mask);

    // bytes dravex prints for a good reply
    int reply_size() const;
};
