/*
 * Converts controller text fields to and from Windows-1251 through one codec, looked up once.
 */
#include "link/Controller_Text.h"

#include <QTextCodec>

namespace {
QTextCodec *codec()
{
    static QTextCodec *const c = QTextCodec::codecForName("Windows-1251");
    return c;
}
}

QString Controller_Text::decode(const QByteArray &field)
{
    // When there is no zero byte, the whole field is decoded.
    const int end = field.indexOf('\0');
    return codec()->toUnicode(end < 0 ? field : field.left(end));
}

QByteArray Controller_Text::bytes(const QString &text)
{
    return codec()->fromUnicode(text);
}

QByteArray Controller_Text::encode(const QString &text, int size)
{
    // For example, a text of 3 bytes with size 5 gets two zero bytes; a longer text is cut to 5
    // bytes.
    QByteArray bytes = codec()->fromUnicode(text).left(size);
    bytes.append(QByteArray(size - bytes.size(), '\0'));
    return bytes;
}

bool Controller_Text::encodable(const QString &text)
{
    return codec()->canEncode(text);
}
