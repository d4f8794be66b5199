/*
 * Reads and writes the connection cache as a QDataStream of four strings followed by three int32,
 * in the order encode writes them and decode expects them. read bounds the file size and hands the
 * bytes to decode, which checks each string's length prefix before the stream reads it. Every read
 * starts from reset defaults. A corrupt field brings all values back to defaults, while a short
 * file keeps the fields read before its end. write replaces the file through QSaveFile.
 */
#include "app/Connection_Cache.h"

#include <QBuffer>
#include <QDataStream>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QtEndian>

namespace {

// the cache is a handful of short strings; anything bigger is not ours
constexpr qint64 max_file_size = 64 * 1024;

// Ok means the value was read, Ended means too few bytes are left so the file stops early, and
// Corrupt means the bytes cannot be a valid field.
enum class Field_Result { Ok, Ended, Corrupt };

Field_Result read_string(QDataStream &in, QString &value)
{
    QIODevice *device = in.device();
    // peek leaves the length prefix unread, so its size can be checked before operator>> allocates
    // anything for it.
    const QByteArray head = device->peek(4);
    if (head.size() < 4)
        return Field_Result::Ended;
    const quint32 bytes = qFromBigEndian<quint32>(head.constData());
    // 0xFFFFFFFF is QDataStream's marker of a null QString, which has no payload to check.
    if (bytes != 0xFFFFFFFFu) {
        // The prefix counts UTF-16 bytes, two per code unit, so an odd count or more than 2048
        // bytes (1024 units) is refused.
        if (bytes % 2 != 0 || bytes > quint32(Connection_Cache::max_string_length) * 2)
            return Field_Result::Corrupt;
        // The extra 4 is the prefix itself: a 10-byte string needs 14 bytes available.
        if (device->bytesAvailable() < qint64(bytes) + 4)
            return Field_Result::Ended;
    }
    in >> value;
    return in.status() == QDataStream::Ok ? Field_Result::Ok : Field_Result::Corrupt;
}

Field_Result read_int(QDataStream &in, qint32 &value)
{
    if (in.device()->bytesAvailable() < 4)
        return Field_Result::Ended;
    in >> value;
    return in.status() == QDataStream::Ok ? Field_Result::Ok : Field_Result::Corrupt;
}

} // namespace

QString Connection_Cache::folder_path()
{
    return QDir::homePath() + QStringLiteral("/zelmor/KRD-7_Control");
}

QString Connection_Cache::file_name()
{
    return QStringLiteral("kd7con.bin");
}

void Connection_Cache::reset()
{
    params = Connection_Params();
    snmp_version_index = 0;
    snmp_auth_index = 0;
    snmp_priv_index = 0;
}

QByteArray Connection_Cache::encode() const
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out << params.modbus_address << params.modbus_port << params.snmp_address << params.snmp_port
        << snmp_version_index << snmp_auth_index << snmp_priv_index;
    return data;
}

Connection_Cache::Read_Result Connection_Cache::decode(const QByteArray &data)
{
    reset();
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);

    QString *const strings[] = {&params.modbus_address, &params.modbus_port,
                                &params.snmp_address, &params.snmp_port};
    qint32 *const ints[] = {&snmp_version_index, &snmp_auth_index, &snmp_priv_index};

    for (QString *field : strings) {
        const Field_Result r = read_string(in, *field);
        if (r == Field_Result::Corrupt) {
            reset();
            return Read_Result::Corrupt;
        }
        if (r == Field_Result::Ended) {
            field->clear();
            return Read_Result::Truncated;
        }
    }
    for (qint32 *field : ints) {
        const Field_Result r = read_int(in, *field);
        if (r == Field_Result::Corrupt) {
            reset();
            return Read_Result::Corrupt;
        }
        if (r == Field_Result::Ended)
            return Read_Result::Truncated;
    }
    return Read_Result::Complete;
}

Connection_Cache::Read_Result Connection_Cache::read(const QString &path)
{
    reset();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Read_Result::Missing;
    if (file.size() > max_file_size)
        return Read_Result::Corrupt;
    // Reading one byte past the limit catches a file that grew after size() was checked.
    const QByteArray data = file.read(max_file_size + 1);
    file.close();
    if (data.size() > max_file_size)
        return Read_Result::Corrupt;
    return decode(data);
}

bool Connection_Cache::write(const QString &folder) const
{
    const QDir dir(folder);
    if (!dir.exists() && !QDir().mkpath(folder)) {
        qDebug().noquote() << "Не удалось создать папку" << folder;
        return false;
    }
    QSaveFile file(dir.filePath(file_name()));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray data = encode();
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
