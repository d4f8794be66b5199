#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The monitoring password that every guarded write carries: six characters of 0-9, A-Z, a-z.
class Monitoring_Password
{
public:
    static constexpr int length = 6;

    // the 62 characters a password may hold, in the order 0-9, A-Z, a-z
    static QString allowed_characters();
    // the text with every character outside the allowed set removed
    static QString filtered(const QString &text);

    // the six bytes a request carries: the UTF-8 bytes of the password, 0 where it is shorter
    static QByteArray bytes(const QString &password);
    // the same six bytes as decimal command-line arguments
    static QStringList byte_arguments(const QString &password);
};
