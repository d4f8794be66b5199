#pragma once

#include <QByteArray>
#include <QString>

// Texts of the controller (plant description, SNMP user names, communities, passwords): single
// Windows-1251 bytes, zero-padded to their field.
class Controller_Text
{
public:
    // the bytes up to the first zero byte, decoded
    static QString decode(const QByteArray &field);
    // the text's Windows-1251 bytes, no padding
    static QByteArray bytes(const QString &text);
    // the text encoded and cut or zero-padded to size bytes
    static QByteArray encode(const QString &text, int size);
    // every character has a single-byte Windows-1251 code
    static bool encodable(const QString &text);
};
