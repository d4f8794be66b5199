/*
 * Holds the alarm texts as one list of field, bit and text entries, built once on first use.
 * texts() walks that list in order and keeps the text of each set bit, so a table follows list
 * order, not bit order. A set bit with no entry is dropped.
 */
#include "parameters/Alarm_Texts.h"

namespace {

void add(QVector<Alarm_Texts::Entry> &list, int field, int bit, const QString &text)
{
    list.append({field, bit, text});
}

// bits first..last of field, the stem followed by bit + number_shift
void add_run(QVector<Alarm_Texts::Entry> &list, int field, int first, int last,
             const QString &stem, int number_shift)
{
    // Both ends are inclusive; the number shown is bit + number_shift, so the shift sets where the
    // numbering starts.
    for (int bit = first; bit <= last; ++bit)
        add(list, field, bit, stem + QString::number(bit + number_shift));
}

QVector<Alarm_Texts::Entry> build()
{
    QVector<Alarm_Texts::Entry> l;
    add(l, 0, 0, QStringLiteral("Неисправность контроллера КРД-7 (Р-7)"));

    add(l, 1, 0, QStringLiteral("Напряжение на нагрузке понижено"));
    add(l, 1, 1, QStringLiteral("Напряжение на нагрузке повышено"));
    add(l, 1, 2, QStringLiteral("Активна термокомпенсация"));
    // Bits 3 to 54 are numbered 1 to 52.
    add_run(l, 1, 3, 54, QStringLiteral("Отключен аппарат защиты нагрузки "), -2);
    add(l, 1, 55, QStringLiteral("Авария ЛИРС"));
    add(l, 1, 56, QStringLiteral("Перегрузка системы"));

    add(l, 2, 0, QStringLiteral("Батарея разряжается"));
    add(l, 2, 1, QStringLiteral("Глубокий разряд батареи"));
    add(l, 2, 2, QStringLiteral("Батарея в режиме заряда"));
    add(l, 2, 3, QStringLiteral("Батарея в режиме ускоренного заряда"));
    add(l, 2, 4, QStringLiteral("Батарея в режиме содержания"));
    add(l, 2, 5, QStringLiteral("Батарея в режиме в режиме выравнивающего заряда"));
    add(l, 2, 6, QStringLiteral("Идет батарейный тест"));
    // Bits 7 to 10 give groups 1 to 4; bits 11 to 14 have no text.
    add_run(l, 2, 7, 10, QStringLiteral("Отключен аппарат защиты батареи группы "), -6);
    // Bits 15 to 18 carry groups 1 to 4.
    for (int g = 1; g <= 4; ++g)
        add(l, 2, 14 + g,
            QStringLiteral("Авария моноблока группы %1 батареи (с СКЭБ)").arg(g));
    add(l, 2, 23, QStringLiteral("Ошибка связи с СКЭБ"));
    // Bits 24 to 28 stand for 1 to 5 A.
    for (int a = 1; a <= 5; ++a)
        add(l, 2, 23 + a, QStringLiteral("Ток заряда меньше %1А").arg(a));
    add(l, 2, 29, QStringLiteral("Перегрев батареи"));
    add(l, 2, 30, QStringLiteral("Идет короткий тест батареи"));
    add(l, 2, 31, QStringLiteral("Тест АБ не пройден"));

    add(l, 3, 0, QStringLiteral("Контактор батареи отключен"));
    add(l, 3, 1, QStringLiteral("Контактор LLVD1 отключен"));
    add(l, 3, 2, QStringLiteral("Контактор LLVD2 отключен"));
    add(l, 3, 3, QStringLiteral("Контактор LLVD3 отключен"));
    add(l, 3, 4, QStringLiteral("Авария контактора батареи"));
    add(l, 3, 5, QStringLiteral("Авария контактора LLVD1"));
    add(l, 3, 6, QStringLiteral("Авария контактора LLVD2"));
    add(l, 3, 7, QStringLiteral("Авария контактора LLVD3"));
    add(l, 3, 8, QStringLiteral("Контакторы в ручном режиме"));

    const QString module = QStringLiteral("Авария ДЗУ ");
    // The three module runs share one numbering: field 4 bits 0 to 63 are 1 to 64, field 5 bits 0
    // to 63 are 65 to 128, and field 6 bits 0 to 51 are 129 to 180.
    add_run(l, 4, 0, 63, module, 1);
    add_run(l, 5, 0, 63, module, 65);
    add_run(l, 6, 0, 51, module, 129);
    add(l, 6, 52, QStringLiteral("Нет резерва ДЗУ"));
    add(l, 6, 53, QStringLiteral("Активно повышение энергоэффективности"));
    add(l, 6, 54, QStringLiteral("Авария нескольких ДЗУ"));

    add(l, 7, 0, QStringLiteral("Авария фазы 1"));
    add(l, 7, 1, QStringLiteral("Авария фазы 2"));
    add(l, 7, 2, QStringLiteral("Авария фазы 3"));
    add(l, 7, 3, QStringLiteral("Ошибка контроля сети"));
    add(l, 7, 4, QStringLiteral("Авария грозозащиты"));

    add(l, 8, 0, QStringLiteral("Пониженная температура датчика Т2"));
    add(l, 8, 1, QStringLiteral("Повышенная температура датчика Т2"));
    add(l, 8, 2, QStringLiteral("Авария контроля температуры"));

    // Bits 0 to 15 are contacts 1 to 16; bits 16 to 29 have no text.
    add_run(l, 9, 0, 15, QStringLiteral("Авария сухого контакта "), 1);
    add(l, 9, 30, QStringLiteral("Авария Li-Ion АБ"));
    add(l, 9, 31, QStringLiteral("Нет связи с BMS"));
    return l;
}

} // namespace

const QVector<Alarm_Texts::Entry> &Alarm_Texts::entries()
{
    // A function-local static: it is built on the first call and shared by every later call.
    static const QVector<Entry> list = build();
    return list;
}

QStringList Alarm_Texts::texts(const Alarm_Bit_Set &set)
{
    QStringList out;
    // With no bit set, this returns at once and skips the walk over every entry.
    if (!set.any())
        return out;
    for (const Entry &e : entries())
        if (set.bit(e.field, e.bit))
            out.append(e.text);
    return out;
}
