/*
 * Rewrites a copy of the clock text so its separators suit a file name, then joins prefix, serial
 * number, kind word and clock.
 */
#include "reports/Export_File_Name.h"

QString Export_File_Name::make(quint32 serial_number, const QString &kind_word,
                               const QString &clock_text)
{
    QString clock = clock_text;
    clock.replace(QLatin1Char(' '), QLatin1Char('_'));
    clock.replace(QLatin1Char(':'), QLatin1Char('-'));
    clock.replace(QLatin1Char('.'), QLatin1Char('-'));
    return QStringLiteral("КРД7-") + QString::number(serial_number) + kind_word + clock;
}
