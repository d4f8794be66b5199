#pragma once

#include "app/Connection_Params.h"

#include <QByteArray>
#include <QString>

// The connection cache "kd7con.bin": the last addresses, ports and SNMP selector indices, kept
// in the user's home folder between runs. A big-endian data stream of four strings and three
// int32, no header. Communities, user names and passwords are never stored.
class Connection_Cache
{
public:
    enum class Read_Result {
        Missing,   // no file or cannot be opened: defaults
        Complete,  // all seven values read
        Truncated, // the file ends early: what was read is kept, the rest are defaults
        Corrupt    // stream error or an implausible string: defaults
    };

    // longest address or port text taken from the file, in UTF-16 code units
    static constexpr int max_string_length = 1024;

    Connection_Params params;
    qint32 snmp_version_index = 0;
    qint32 snmp_auth_index = 0;
    qint32 snmp_priv_index = 0;

    static QString folder_path(); // home + "/zelmor/KRD-7_Control"
    static QString file_name();   // "kd7con.bin"

    QByteArray encode() const;
    Read_Result decode(const QByteArray &data);

    Read_Result read(const QString &path);
    // creates the folder when missing and replaces the file atomically; false when it failed
    bool write(const QString &folder) const;

private:
    void reset();
};
