#pragma once

#include "link/Settings_Field.h"

#include <QByteArray>
#include <QVector>

class Device_Settings;

// The 881 holding registers of the settings write: word w is register 0x3000 + w and carries
// Device_Settings bytes 4 + 2w and 5 + 2w, every field big-endian as a whole.
class Settings_Register_Image
{
public:
    Settings_Register_Image() = default;

    // clears the image and fills it from the record (serialize, then big-endian words)
    void build(const Device_Settings &settings);
    static Settings_Register_Image from_settings(const Device_Settings &settings);
    void clear() { registers.clear(); }

    bool isEmpty() const { return registers.isEmpty(); }
    int size() const { return registers.size(); }
    const QVector<quint16> &words() const { return registers; }
    quint16 word(int index) const { return registers.at(index); }
    // count words from word index first
    QVector<quint16> words(int first, int count) const { return registers.mid(first, count); }
    // the word of a holding register 0x3000..0x3370
    quint16 at_register(int reg) const { return registers.at(reg - Settings_Layout::first_write_register); }
    // the 1762 bytes as sent, register by register, high byte first
    QByteArray wire_bytes() const;

    // a field as it travels: element e of a number field, read with its signedness
    qint64 value(const Settings_Field &field, int element = 0) const;
    // the bytes of a byte-array field in index order
    QByteArray field_bytes(const Settings_Field &field) const;

private:
    QVector<quint16> registers;
};
