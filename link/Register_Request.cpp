/*
 * Builds the register requests sent to the controller and turns each into its Modbus PDU. Guarded
 * writes keep their words and the password apart until register_data() splices the password in at
 * password_at, so the request can be labelled without exposing it. pdu() and reply_pdu_size()
 * switch on the same kind, so a caller can check a reply's length against the request that
 * produced it.
 */
#include "link/Register_Request.h"

#include "link/Monitoring_Password.h"

namespace {

// Big-endian, high byte first; only the low 16 bits of value are sent.
void put_word(QByteArray &bytes, int value)
{
    bytes.append(char((value >> 8) & 0xFF)).append(char(value & 0xFF));
}

Register_Request guarded(const char *label, int start, const QString &password,
                         QVector<quint16> words, int password_at)
{
    Register_Request r;
    r.kind = Register_Request::Kind::Guarded_Write;
    r.function = 16;
    r.start = start;
    r.words = std::move(words);
    r.password_at = password_at;
    r.password = Monitoring_Password::bytes(password);
    // count covers the carried words plus the three password registers, e.g. set_date_time's two
    // words make five.
    r.count = r.words.size() + Register_Request::password_registers;
    r.label = QLatin1String(label);
    return r;
}

}

Register_Request Register_Request::read(int function, int start, int count)
{
    Register_Request r;
    r.kind = Kind::Read;
    r.function = function;
    r.start = start;
    r.count = count;
    r.label = QStringLiteral("read");
    return r;
}

Register_Request Register_Request::open_write()
{
    Register_Request r;
    r.kind = Kind::Open_Write;
    r.function = 3;
    r.start = settings_session_register;
    r.count = 2;
    r.label = QStringLiteral("open_write");
    return r;
}

Register_Request Register_Request::write(int start, const QVector<quint16> &words)
{
    Register_Request r;
    r.kind = Kind::Write;
    r.function = 16;
    r.start = start;
    r.count = words.size();
    r.words = words;
    r.label = QStringLiteral("write");
    return r;
}

Register_Request Register_Request::close_write(const QByteArray &key,
                                               const QString &monitoring_password)
{
    QVector<quint16> words;
    // Takes the key's first four bytes as two big-endian words, with bytes past the key's end read
    // as zero; with password_at 2 the registers go key, key, password ×3, then 1.
    for (int i = 0; i + 1 < 4; i += 2) {
        const quint8 high = i < key.size() ? quint8(key.at(i)) : 0;
        const quint8 low = i + 1 < key.size() ? quint8(key.at(i + 1)) : 0;
        words.append(quint16(high << 8 | low));
    }
    words.append(1);
    return guarded("close_write", settings_session_register, monitoring_password, words, 2);
}

Register_Request Register_Request::set_date_time(const QString &monitoring_password,
                                                 quint32 seconds)
{
    // Example: seconds 0x12345678 gives the words 0x1234 and 0x5678 after the password field.
    return guarded("set_date_time", clock_register, monitoring_password,
                   {quint16(seconds >> 16), quint16(seconds & 0xFFFF)}, 0);
}

Register_Request Register_Request::ab_work(const QString &monitoring_password, int command)
{
    // Only the low byte of command is sent.
    return guarded("ab_work", battery_command_register, monitoring_password,
                   {quint16(command & 0xFF)}, 0);
}

Register_Request Register_Request::contactors_hand_change(const QString &monitoring_password,
                                                          int mask)
{
    return guarded("contactors_hand_change", contactor_register, monitoring_password,
                   {quint16(mask & 0xFF)}, 0);
}

Register_Request Register_Request::file_records(int file, int registers,
                                                const QVector<quint16> &records)
{
    Register_Request r;
    r.kind = Kind::File_Read;
    r.function = 20;
    r.start = file;
    r.count = registers;
    r.records = records;
    r.label = QStringLiteral("file %1 records").arg(file);
    return r;
}

Register_Request Register_Request::eventlog(const QVector<quint16> &records)
{
    // The label is replaced after file_records so the debug stream names the request kind instead
    // of the file.
    Register_Request r = file_records(event_file, event_record_registers, records);
    r.label = QStringLiteral("eventlog");
    return r;
}

Register_Request Register_Request::point_one(int file, quint16 record)
{
    Register_Request r = file_records(file, point_record_registers, {record});
    r.label = QStringLiteral("point_one");
    return r;
}

Register_Request Register_Request::tests(int file, quint16 record)
{
    Register_Request r = file_records(file, test_record_registers, {record});
    r.label = QStringLiteral("tests");
    return r;
}

QVector<quint16> Register_Request::register_data() const
{
    if (kind != Kind::Guarded_Write)
        return words;
    // Splits words at password_at and inserts the password as three big-endian words; a password
    // shorter than six bytes is padded with zero bytes.
    QVector<quint16> data = words.mid(0, password_at);
    for (int i = 0; i < password_registers; ++i) {
        const quint8 high = 2 * i < password.size() ? quint8(password.at(2 * i)) : 0;
        const quint8 low = 2 * i + 1 < password.size() ? quint8(password.at(2 * i + 1)) : 0;
        data.append(quint16(high << 8 | low));
    }
    data += words.mid(password_at);
    return data;
}

QByteArray Register_Request::pdu() const
{
    QByteArray p;
    p.append(char(function & 0xFF));
    switch (kind) {
    case Kind::Read:
    case Kind::Open_Write:
        put_word(p, start);
        put_word(p, count);
        break;
    case Kind::File_Read:
        // The byte count is seven bytes per sub-request (reference type 6, file, record, length),
        // e.g. 14 for two records.
        p.append(char((7 * records.size()) & 0xFF));
        for (quint16 record : records) {
            p.append(char(6));
            put_word(p, start);
            put_word(p, record);
            put_word(p, count);
        }
        break;
    case Kind::Write:
    case Kind::Guarded_Write: {
        const QVector<quint16> data = register_data();
        put_word(p, start);
        put_word(p, data.size());
        // The byte count of the register data, two per register, kept to one byte.
        p.append(char((2 * data.size()) & 0xFF));
        for (quint16 word : data)
            put_word(p, word);
        break;
    }
    }
    return p;
}

int Register_Request::reply_pdu_size() const
{
    switch (kind) {
    case Kind::Read:
    case Kind::Open_Write:
        return 2 + 2 * count;
    case Kind::File_Read:
        // Function code and byte count, then per record a length byte, a reference-type byte and
        // two bytes per register; e.g. three event records of 6 registers give 2 + 3*14 = 44.
        return 2 + records.size() * (2 * count + 2);
    case Kind::Write:
    case Kind::Guarded_Write:
        // The echo of function code, start and quantity.
        return 5;
    }
    return 0;
}
