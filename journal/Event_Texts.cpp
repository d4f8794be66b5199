/*
 * Builds the time, kind and event texts of a record. The code's two top bits pick out the
 * settings-save and password-reset groups first. Any other code goes to code_text(), which tries
 * single codes before the numbered and contactor ranges; a code found nowhere gives an empty text.
 */
#include "journal/Event_Texts.h"

#include <QDateTime>

namespace {

struct Single_Code
{
    quint16 code;
    const char *text;
};

const Single_Code single_codes[] = {
    {0, "Неисправность контроллера КРД-7 (Р-7)"},
    {32, "Напряжение на нагрузке понижено"},
    {33, "Напряжение на нагрузке повышено"},
    {34, "Активна термокомпенсация"},
    {87, "Авария ЛИРС"},
    {88, "Перегрузка системы"},
    {96, "Разряд АБ"},
    {97, "АБ разряжена"},
    {98, "Заряд АБ"},
    {99, "Ускоренный заряд АБ"},
    {100, "АБ в содержании"},
    {101, "Выравнивающий заряд АБ"},
    {102, "Тест АБ"},
    {119, "Авария СКЭБ"},
    {120, "Ток заряда меньше 1 А"},
    {121, "Ток заряда меньше 2 А"},
    {122, "Ток заряда меньше 3 А"},
    {123, "Ток заряда меньше 4 А"},
    {124, "Ток заряда меньше 5 А"},
    {125, "Перегрев АБ"},
    {126, "Короткий тест АБ"},
    {127, "Тест АБ не пройден"},
    {136, "Контакторы в ручном режиме"},
    {340, "Нет резерва ДЗУ"},
    {341, "Активно повышение энергоэффекивности"},
    {342, "Авария нескольких ДЗУ"},
    {355, "Ошибка контроля сети"},
    {356, "Авария грозозащиты"},
    {384, "Пониженная температура датчика Т2"},
    {385, "Повышенная температура датчика Т2"},
    {386, "Авария контроля температуры"},
    {480, "Авария Li-Ion АБ"},
    {481, "Нет связи с BMS"},
    {512, "Включение КРД-7"},
    {513, "Сохранение настроек"},
    {514, "Установка часов"},
    {515, "Запуск батарейного теста"},
    {516, "Запуск выравнивающего заряда"},
    {517, "Запуск кортокого теста АБ"},
};

struct Numbered_Range
{
    quint16 first;
    quint16 last;
    const char *prefix;
    int number_of_first;
};

const Numbered_Range numbered_ranges[] = {
    {35, 86, "Отключен аппарат защиты нагрузки ", 1},
    {103, 110, "Отключен автомат защиты батареи группы ", 1},
    {111, 118, "Авария блока группы ", 1},
    {160, 339, "Авария ДЗУ ", 1},
    {352, 354, "Авария фазы ", 1},
    {416, 431, "Авария сухого контакта ", 1},
};

// Indexed by the code's offset from 128 or from 132, so both contactor ranges share these four
// names.
const char *const contactor_names[] = {"батареи", "LLVD1", "LLVD2", "LLVD3"};

QString kind_name(int kind)
{
    switch (kind) {
    case 0:
        return QStringLiteral("Завершение");
    case 1:
        return QStringLiteral("Начало");
    case 2:
        return QStringLiteral("Факт события");
    default:
        // Kinds outside 0..2 show an empty cell.
        return QString();
    }
}

constexpr quint16 save_group_bits = 0xC000;

// the station that saved the settings: kind bits 2-15, code bits 0-13 and extra bits 12-15 as one
// 32-bit value, shown lowest byte first
QString station_address(const Event_Record &r)
{
    const quint32 a = (r.kind >> 2) & 0xFF;
    const quint32 b = (quint32(r.kind) >> 10) | ((quint32(r.code) & 3) << 6);
    const quint32 c = (r.code >> 2) & 0xFF;
    const quint32 d = ((quint32(r.code) >> 10) & 0xF) | ((quint32(r.extra) >> 12) << 4);
    return QStringLiteral("%1.%2.%3.%4").arg(a).arg(b).arg(c).arg(d);
}

}

QString Event_Texts::time_text(quint32 time, qint16 zone)
{
    // zone x 900 turns quarter hours into seconds: zone 12 adds 10800 s, three hours. A negative
    // zone wraps in the unsigned sum and so subtracts.
    const quint32 shifted = time + quint32(qint32(zone) * 900);
    return QDateTime::fromSecsSinceEpoch(qint64(shifted), Qt::UTC)
        .toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

QString Event_Texts::kind_text(const Event_Record &record)
{
    const quint16 group = record.code & save_group_bits;
    // In the settings-save groups the upper bits of kind hold address bits, so only the two low
    // bits name the kind. The password-reset group takes kind whole.
    if (group == save_group_bits || group == 0x8000)
        return kind_name(record.kind & 3);
    return kind_name(record.kind);
}

QString Event_Texts::event_text(const Event_Record &record)
{
    // Only the masked top two bits are compared, so the address bits in the rest of the code do
    // not change which group is chosen.
    const quint16 group = record.code & save_group_bits;
    if (group == save_group_bits)
        return QStringLiteral("Сохранение настроек (MB: ") + station_address(record)
               + QLatin1Char(')');
    if (group == 0x8000)
        return QStringLiteral("Сохранение настроек (SNMPv3: ") + station_address(record)
               + QLatin1Char(')');
    if (group == 0x4000)
        return QStringLiteral("Сброс пароля меню и настроек SNMPv3 ");
    return code_text(record.code);
}

QString Event_Texts::code_text(quint16 code)
{
    for (const Single_Code &single : single_codes)
        if (single.code == code)
            return QString::fromUtf8(single.text);
    // A code inside a range shows the prefix and its place counted from number_of_first: code 170
    // in 160-339 gives number 11.
    for (const Numbered_Range &range : numbered_ranges)
        if (code >= range.first && code <= range.last)
            return QString::fromUtf8(range.prefix)
                   + QString::number(code - range.first + range.number_of_first);
    // Codes 128-135 sit in no table above, so they reach these checks.
    if (code >= 128 && code <= 131)
        return QStringLiteral("Контактор ") + QString::fromUtf8(contactor_names[code - 128])
               + QStringLiteral(" отключен");
    if (code >= 132 && code <= 135)
        return QStringLiteral("Авария контактора ") + QString::fromUtf8(contactor_names[code - 132]);
    // A code with no text, for example 1, gives an empty event text.
    return QString();
}
