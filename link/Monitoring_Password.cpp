/*
 * Turns typed text into a password of the allowed characters, and a password into the six bytes a
 * request carries or those bytes as decimal strings.
 */
#include "link/Monitoring_Password.h"

QString Monitoring_Password::allowed_characters()
{
    return QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
}

QString Monitoring_Password::filtered(const QString &text)
{
    static const QString allowed = allowed_characters();
    QString kept;
    for (const QChar c : text) {
        if (allowed.contains(c, Qt::CaseSensitive))
            kept.append(c);
    }
    return kept;
}

QByteArray Monitoring_Password::bytes(const QString &password)
{
    // A longer password is cut to six bytes; a shorter one, such as "ab1", gets three zero bytes
    // after its own three.
    QByteArray six = password.toUtf8().left(length);
    six.append(QByteArray(length - six.size(), '\0'));
    return six;
}

QStringList Monitoring_Password::byte_arguments(const QString &password)
{
    QStringList arguments;
    for (const char b : bytes(password))
        arguments << QString::number(quint8(b));
    return arguments;
}
