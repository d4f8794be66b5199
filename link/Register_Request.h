#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// One register exchange with the controller, whatever carries it: a read of input or holding
// registers, a Read File Record of whole records, the open read of a settings-write session, a
// write of registers, or a write to a command group that carries the monitoring password.
// The password bytes are never logged; label names the request in the debug stream.
struct Register_Request
{
    enum class Kind {
        Read,          // function 3 or 4: count registers from start
        File_Read,     // function 20: one sub-request per record, count registers each
        Open_Write,    // function 3 of the two session registers at 0x4000
        Write,         // function 16 of words from start, echoed
        Guarded_Write  // function 16 to a command group: words with the password field, echoed
    };

    static constexpr int settings_session_register = 0x4000;
    static constexpr int clock_register = 0x4100;
    static constexpr int battery_command_register = 0x4200;
    static constexpr int contactor_register = 0x4700;
    static constexpr int event_file = 2;
    static constexpr int event_record_registers = 6;
    static constexpr int point_record_registers = 14;
    static constexpr int test_record_registers = 63;
    static constexpr int password_registers = 3;

    Kind kind = Kind::Read;
    int function = 0;
    int start = 0;            // first register; File_Read: the file
    int count = 0;            // registers read or written; File_Read: registers per record
    QVector<quint16> records; // File_Read: the first register of each record in the file
    // Write: the registers; Guarded_Write: the registers around the password field
    QVector<quint16> words;
    int password_at = 0;      // Guarded_Write: the register the password field starts at
    QByteArray password;      // Guarded_Write: the six password bytes; never logged
    int give_up_ms = 0;       // given up unanswered after this long; 0: the link's own rule
    bool counted = true;      // the exchange counter counts it (a link may leave it out)
    QString label;

    static Register_Request read(int function, int start, int count);
    static Register_Request open_write();
    static Register_Request write(int start, const QVector<quint16> &words);
    // the session key as the open read returned it, the password field, then 1
    static Register_Request close_write(const QByteArray &key, const QString &monitoring_password);
    // the password field, then the seconds since 1970, high word first
    static Register_Request set_date_time(const QString &monitoring_password, quint32 seconds);
    // the password field, then the battery-test or equalizing-charge command
    static Register_Request ab_work(const QString &monitoring_password, int command);
    // the password field, then the contactor hand-control mask
    static Register_Request contactors_hand_change(const QString &monitoring_password, int mask);

    // records of registers each from file
    static Register_Request file_records(int file, int registers, const QVector<quint16> &records);
    // event records of file 2
    static Register_Request eventlog(const QVector<quint16> &records);
    // one battery-test record of 14 registers (the record and its rated capacity)
    static Register_Request point_one(int file, quint16 record);
    // one control-point block of 63 registers
    static Register_Request tests(int file, quint16 record);

    // the registers a write carries, the password field in its place
    QVector<quint16> register_data() const;
    // the request's Modbus PDU: function code, then its data
    QByteArray pdu() const;
    // the size of the good reply's PDU
    int reply_pdu_size() const;
};
