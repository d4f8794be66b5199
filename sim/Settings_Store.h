#pragma once

#include <QByteArray>
#include <QVector>

// The controller's settings and its settings-write session.
//
// The settings are kept as the bytes of the record from its offset 4 to 1765, in register
// order: the write image (881 holding registers from 0x3000), word w being register 0x3000 + w.
// The read image (887 holding registers from 0x5000) is that image with six read-only
// registers put in: 0x5000 to 0x5002 before it and 0x5339 to 0x533B after the record's
// offset 1647, so write word w appears as read word w + 3 (w < 822) or w + 6 (w >= 822).
//
// A settings write opens a session (read of 0x4000 x2, which returns a session key), stages
// chunks of the write image and closes with the key, the monitoring password and the value 1;
// only an accepted close commits the staged image. Every close ends the session.
class Settings_Store
{
public:
    static constexpr int write_start = 0x3000;
    static constexpr int write_words = 881;
    static constexpr int read_start = 0x5000;
    static constexpr int read_words = 887;
    static constexpr int read_only_count = 6;
    // first write word of the part behind the three inner read-only registers
    static constexpr int second_part_word = 822;
    // record offset of the monitoring password (6 bytes)
    static constexpr int password_offset = 1338;

    Settings_Store();

    // committed bytes of record offsets 4 to 1765 (1762 bytes, register order)
    QByteArray &bytes() { return committed; }
    const QByteArray &bytes() const { return committed; }

    quint16 write_word(int w) const;
    quint16 read_word(int r) const;
    // read word that carries write word w
    static int read_word_of(int w);

    // read-only registers 0x5000, 0x5001, 0x5002, 0x5339, 0x533A, 0x533B (index 0 to 5)
    void set_read_only(int index, quint16 value);
    quint16 read_only(int index) const;
    // index 0 to 5 of read word r, or -1 when r carries a write word
    static int read_only_index(int r);

    QByteArray monitoring_password() const;   // 6 bytes
    void set_monitoring_password(const QByteArray &six);

    // session
    QVector<quint16> open_session();   // the two key words
    bool session_open() const { return is_open; }
    // stages words from write word w on; false when they do not fit the image
    bool stage(int w, const QVector<quint16> &words);
    // true: committed; false: refused, nothing committed. Both end the session.
    bool close_session(quint16 key_0, quint16 key_1, const QByteArray &password, quint16 trailer);
    int commits() const { return commit_count; }

private:
    QByteArray committed;
    QByteArray staging;
    quint16 read_only_values[read_only_count] = {};
    bool is_open = false;
    quint16 key[2] = {};
    quint32 session_number = 0;
    int commit_count = 0;
};
