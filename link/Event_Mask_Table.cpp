/*
 * Builds the fixed list of alarm-mask rows once and maps each row to one bit of a 56-byte set, so
 * each mask column can be read, edited and trimmed bit by bit. build() fills the rows in table
 * order through add() and add_family(), and rows() keeps them in a function-local static.
 * byte_of() and mask_of() turn a row into a byte index and a bit mask for row_bit(), set_row_bit()
 * and row_bits(). row_bits() is itself made by setting each row's bit, so it reaches rows() first.
 */
#include "link/Event_Mask_Table.h"

namespace {

// The numbers match the positions in category_texts(), so a row's category indexes the filter list
// directly; all_only rows match only filter 0.
enum Category { all_only = 0, load = 1, battery = 2, contactors = 3, rectifiers = 4, mains = 5,
                temperature = 6, dry_contacts = 7 };

void add(QVector<Event_Mask_Row> &rows, const QString &text, const QString &name, int category,
         int word_offset, int bit)
{
    // Words at 4, 20, 28 and 36 are 8 bytes and the rest 4: offsets 0, 4, 12, 16, 20, 28, 36, 44,
    // 48, 52 with these sizes end exactly at byte 56.
    const int size = (word_offset == 4 || word_offset == 20 || word_offset == 28 || word_offset == 36) ? 8 : 4;
    rows.append({text, name, category, word_offset, size, bit});
}

// a numbered family: text + n, prefix + n + suffix, bits rising with n
void add_family(QVector<Event_Mask_Row> &rows, const QString &text, const QString &text_end,
                const QString &name, const QString &name_end, int first, int last, int category,
                int word_offset, int first_bit)
{
    // Example: LoadFuses with first 1 and first_bit 3 gives "LoadFuses1.0" on bit 3 up to
    // "LoadFuses52.0" on bit 54 of word 4; an empty text_end adds nothing after the number.
    for (int n = first; n <= last; ++n)
        add(rows, text + QString::number(n) + text_end, name + QString::number(n) + name_end,
            category, word_offset, first_bit + n - first);
}

QVector<Event_Mask_Row> build()
{
    QVector<Event_Mask_Row> r;
    r.reserve(Event_Mask_Table::row_count);
    add(r, QStringLiteral("Неисправность контроллера КРД-7 (Р-7)"), QStringLiteral("InternallError.0"), all_only, 0, 0);
    add(r, QStringLiteral("Напряжение нагрузки понижено"), QStringLiteral("LoadUnderVoltageAlarm.0"), load, 4, 0);
    add(r, QStringLiteral("Напряжение нагрузки повышено"), QStringLiteral("LoadOverVoltageAlarm.0"), load, 4, 1);
    add(r, QStringLiteral("Активна термокомпенсация"), QStringLiteral("Termocompensation.0"), battery, 4, 2);
    add_family(r, QStringLiteral("Отключен аппарат защиты нагрузки "), QString(), QStringLiteral("LoadFuses"),
               QStringLiteral(".0"), 1, 52, load, 4, 3);
    add(r, QStringLiteral("Авария устройства дискретных вводов (ЛИРС)"), QStringLiteral("LIRSAlarm.0"), load, 4, 55);
    add(r, QStringLiteral("Перегрузка системы"), QStringLiteral("OverloadAlarm.0"), load, 4, 56);
    add(r, QStringLiteral("Батарея разряжается"), QStringLiteral("BatteryDischarge.0"), battery, 12, 0);
    add(r, QStringLiteral("Глубокий разряд батареи"), QStringLiteral("LowBatteryVoltage.0"), battery, 12, 1);
    add(r, QStringLiteral("Батарея в режиме заряда"), QStringLiteral("BatteryCharge.0"), battery, 12, 2);
    add(r, QStringLiteral("Батарея в режиме ускоренного заряда"), QStringLiteral("BatteryBoost.0"), battery, 12, 3);
    add(r, QStringLiteral("Батарея в режиме содержания"), QStringLiteral("BatteryFloat.0"), battery, 12, 4);
    add(r, QStringLiteral("Батарея в режиме выравнивающего заряда"), QStringLiteral("BatteryEqualize.0"), battery, 12, 5);
    add(r, QStringLiteral("Идет батарейный тест"), QStringLiteral("BatteryTest.0"), battery, 12, 6);
    add_family(r, QStringLiteral("Отключен аппарат защиты батареи группы "), QString(),
               QStringLiteral("BatteryFuse"), QStringLiteral("Off.0"), 1, 4, battery, 12, 7);
    add_family(r, QStringLiteral("Авария моноблока группы "), QStringLiteral(" батареи (с СКЭБ)"),
               QStringLiteral("BatteryBlockElGr"), QStringLiteral("Alarm.0"), 1, 4, battery, 12, 15);
    add(r, QStringLiteral("Ошибка связи с СКЭБ"), QStringLiteral("SKEBAlarm.0"), battery, 12, 23);
    add_family(r, QStringLiteral("Ток заряда меньше "), QStringLiteral("А"), QStringLiteral("ChargeCurrentLess"),
               QStringLiteral("A.0"), 1, 5, battery, 12, 24);
    add(r, QStringLiteral("Перегрев батареи"), QStringLiteral("BatteryOverheat.0"), battery, 12, 29);
    add(r, QStringLiteral("Идет короткий тест батареи"), QStringLiteral("BatteryShortTest.0"), battery, 12, 30);
    add(r, QStringLiteral("Тест АБ не пройден"), QStringLiteral("BatteryTestFail.0"), battery, 12, 31);
    add(r, QStringLiteral("Контактор батареи отключен"), QStringLiteral("BLVDoff.0"), contactors, 16, 0);
    add_family(r, QStringLiteral("Контактор LLVD"), QStringLiteral(" отключен"), QStringLiteral("LLVD"),
               QStringLiteral("off.0"), 1, 3, contactors, 16, 1);
    add(r, QStringLiteral("Авария контактора батареи"), QStringLiteral("BLVDalarm.0"), contactors, 16, 4);
    add_family(r, QStringLiteral("Авария контактора LLVD"), QString(), QStringLiteral("LLVD"),
               QStringLiteral("alarm.0"), 1, 3, contactors, 16, 5);
    // Rectifiers 1 to 180 span three words: 1 to 64 on bits 0 to 63 of word 20, 65 to 128 on word
    // 28, and 129 to 180 on bits 0 to 51 of word 36, which leaves bits 52 to 54 there for the next
    // three rows.
    add_family(r, QStringLiteral("Авария ДЗУ "), QString(), QStringLiteral("DZU"), QStringLiteral("Alarm.0"),
               1, 64, rectifiers, 20, 0);
    add_family(r, QStringLiteral("Авария ДЗУ "), QString(), QStringLiteral("DZU"), QStringLiteral("Alarm.0"),
               65, 128, rectifiers, 28, 0);
    add_family(r, QStringLiteral("Авария ДЗУ "), QString(), QStringLiteral("DZU"), QStringLiteral("Alarm.0"),
               129, 180, rectifiers, 36, 0);
    // A row's index is its position in this list: after 58 load, 24 battery, 8 contactor and 180
    // rectifier rows, this one lands at index 270, the hidden_row.
    add(r, QStringLiteral("Нет резерва ДЗУ"), QStringLiteral("DZUNoReserve.0"), rectifiers, 36, 52);
    add(r, QStringLiteral("Активен режим энергосбережения"), QStringLiteral("DZUHighEfficiency.0"), rectifiers, 36, 53);
    add(r, QStringLiteral("Авария нескольких ДЗУ"), QStringLiteral("DZUMultipleAlarm.0"), rectifiers, 36, 54);
    add_family(r, QStringLiteral("Авария фазы "), QString(), QStringLiteral("Phase"), QStringLiteral("Alarm.0"),
               1, 3, mains, 44, 0);
    add(r, QStringLiteral("Ошибка контроля сети"), QStringLiteral("MainsSensorError.0"), mains, 44, 3);
    add(r, QStringLiteral("Авария секции грозозащиты"), QStringLiteral("LightProtectionAlarm.0"), mains, 44, 4);
    add(r, QStringLiteral("Температура понижена (с датчика Т2)"), QStringLiteral("LowTemperature.0"), temperature, 48, 0);
    add(r, QStringLiteral("Температура повышена (с датчика Т2)"), QStringLiteral("HighTemperature.0"), temperature, 48, 1);
    add(r, QStringLiteral("Ошибка контроля температуры"), QStringLiteral("TemperatureSensorError.0"), temperature, 48, 2);
    add_family(r, QStringLiteral("Авария сухого контакта "), QString(), QStringLiteral("DryContact"),
               QStringLiteral(".0"), 1, 16, dry_contacts, 52, 0);
    // These two battery rows sit in the dry-contact word at bits 30 and 31, above the 16 contacts
    // on bits 0 to 15, yet they filter under the battery category.
    add(r, QStringLiteral("Авария Li-Ion АБ"), QStringLiteral("BatteryLiIonAlarm.0"), battery, 52, 30);
    add(r, QStringLiteral("Нет связи с BMS"), QStringLiteral("BatteryBMSComFail.0"), battery, 52, 31);
    return r;
}

// byte of the set that holds the row's bit, and the bit in it (words are little-endian)
int byte_of(const Event_Mask_Row &row)
{
    // Because words are little-endian, bit 54 of the word at 4 lies in byte 4 + 6 = 10 with mask
    // 0x40; word_size plays no part here.
    return row.word_offset + row.bit / 8;
}

int mask_of(const Event_Mask_Row &row)
{
    return 1 << (row.bit % 8);
}

QByteArray build_row_bits()
{
    // Starts all zero and sets only the rows' bits, so bits without a row stay 0.
    QByteArray set(Event_Mask_Table::set_size, '\0');
    for (int r = 0; r < Event_Mask_Table::row_count; ++r)
        Event_Mask_Table::set_row_bit(set, r, true);
    return set;
}

} // namespace

const QVector<Event_Mask_Row> &Event_Mask_Table::rows()
{
    // Built on the first call and kept for the program's life; the other functions reach the rows
    // through here.
    static const QVector<Event_Mask_Row> table = build();
    return table;
}

QStringList Event_Mask_Table::row_texts()
{
    QStringList texts;
    texts.reserve(row_count);
    for (const Event_Mask_Row &row : rows())
        texts << row.text;
    return texts;
}

QStringList Event_Mask_Table::category_texts()
{
    return {QStringLiteral("Все"), QStringLiteral("Нагрузка"), QStringLiteral("АБ"),
            QStringLiteral("Контакторы"), QStringLiteral("ДЗУ"), QStringLiteral("Сеть"),
            QStringLiteral("Температура"), QStringLiteral("Сухие контакты")};
}

int Event_Mask_Table::category_of_text(const QString &text)
{
    // Only an exact caption matches; a text not in the list gives -1.
    return category_texts().indexOf(text);
}

bool Event_Mask_Table::in_category(int row, int category)
{
    // An out-of-range row or category belongs to no category.
    if (row < 0 || row >= row_count || category < 0 || category >= category_count)
        return false;
    return category == 0 || rows().at(row).category == category;
}

QString Event_Mask_Table::column_prefix(int column)
{
    if (column < 0 || column >= column_count)
        return QString();
    // Columns 0 and 1 are the two alarm levels a1 and a2; columns 2 to 7 become relays r1 to r6.
    if (column < 2)
        return QStringLiteral("a") + QString::number(column + 1);
    return QStringLiteral("r") + QString::number(column - 1);
}

QString Event_Mask_Table::column_header(int column)
{
    if (column < 0 || column >= column_count)
        return QString();
    if (column < 2)
        return QStringLiteral("Авария %1 ст.  ").arg(column + 1);
    return QStringLiteral("Реле %1      ").arg(column - 1);
}

QString Event_Mask_Table::object_name(int row, int column)
{
    // Example: row 10 (LoadFuses7) in column 2 gives "r1LoadFuses7.0".
    return column_prefix(column) + rows().at(row).name_part;
}

bool Event_Mask_Table::row_bit(const QByteArray &set, int row)
{
    const Event_Mask_Row &r = rows().at(row);
    const int at = byte_of(r);
    // A set too short to hold the row's byte reads as bit off.
    return at < set.size() && (quint8(set.at(at)) & mask_of(r)) != 0;
}

void Event_Mask_Table::set_row_bit(QByteArray &set, int row, bool on)
{
    const Event_Mask_Row &r = rows().at(row);
    const int at = byte_of(r);
    // A set too short to hold the byte is left untouched, so the bit only sticks in a set that
    // reaches that byte.
    if (at >= set.size())
        return;
    const quint8 byte = quint8(set.at(at));
    // Only the row's bit changes; the other seven bits of that byte keep their values.
    set[at] = char(on ? (byte | mask_of(r)) : (byte & ~mask_of(r)));
}

const QByteArray &Event_Mask_Table::row_bits()
{
    // Computed once: the mask of every bit that some row uses.
    static const QByteArray bits = build_row_bits();
    return bits;
}

QByteArray Event_Mask_Table::rows_only(const QByteArray &set)
{
    // Starting from the row mask makes the result exactly set_size bytes: bytes the given set
    // lacks count as 0, and bytes past 56 are dropped.
    QByteArray cut = row_bits();
    for (int i = 0; i < cut.size(); ++i)
        cut[i] = char(quint8(cut.at(i)) & (i < set.size() ? quint8(set.at(i)) : 0));
    return cut;
}
