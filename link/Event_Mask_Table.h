#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

// One controller event of the alarm-mask table: its caption, the name part of its SNMP objects,
// its filter category and its bit in an Alarm_Bit_Set.
struct Event_Mask_Row
{
    QString text;
    QString name_part;   // column prefix + name part = object name, "a1LoadFuses7.0"
    int category = 0;    // 0 "Все" only, 1 to 7 one of the filter categories
    int word_offset = 0; // byte offset of its word in the 56-byte set
    int word_size = 0;   // 4 or 8 bytes
    int bit = 0;         // bit inside the word, 0 the least significant
};

// The 299 events of the alarm-mask tab, in table order, and the eight mask columns. Each column
// is one Alarm_Bit_Set (56 bytes, ten words, little-endian in the settings record); a row is one
// bit of it. Bits that carry no row belong to no editor.
class Event_Mask_Table
{
public:
    static constexpr int row_count = 299;
    static constexpr int column_count = 8;
    static constexpr int category_count = 8;
    static constexpr int set_size = 56;
    // "Нет резерва ДЗУ": never shown, yet filled, collected and compared like every row
    static constexpr int hidden_row = 270;

    static const QVector<Event_Mask_Row> &rows();
    static QStringList row_texts();
    // "Все", "Нагрузка", "АБ", "Контакторы", "ДЗУ", "Сеть", "Температура", "Сухие контакты"
    static QStringList category_texts();
    // the category of this item text, -1 for none
    static int category_of_text(const QString &text);
    // row shown under this category (0 "Все" shows every row)
    static bool in_category(int row, int category);
    // "a1", "a2", "r1" ... "r6"
    static QString column_prefix(int column);
    // the header texts with their trailing blanks
    static QString column_header(int column);
    static QString object_name(int row, int column);

    // the row's bit in a 56-byte set
    static bool row_bit(const QByteArray &set, int row);
    static void set_row_bit(QByteArray &set, int row, bool on);
    // a 56-byte set with exactly the bits that carry rows
    static const QByteArray &row_bits();
    // the set cut to the bits that carry rows
    static QByteArray rows_only(const QByteArray &set);
};
