// The alarm-mask table as data: its 299 rows, their captions, categories, object names and bits
// in an Alarm_Bit_Set, and the eight columns.

#include "link/Event_Mask_Table.h"
#include "link/Settings_Layout.h"

#include <QSet>
#include <QtTest>

class Test_Event_Mask_Table : public QObject
{
    Q_OBJECT

private slots:
    void rows_data()
    {
        // Each data row gives a row index, its caption, the object-name part, the category number,
        // the byte offset of its word in the 56-byte bit set, and the bit inside that word. The
        // sampled rows sit at word edges: row 153 is bit 63 of word 20 and row 154 is bit 0 of
        // word 28, so the 8-byte word 20 holds exactly the 64 rows 90 to 153.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name_part");
        QTest::addColumn<int>("category");
        QTest::addColumn<int>("word");
        QTest::addColumn<int>("bit");
        // Row 0 is the only row in word 0 and has category 0. The categories test lists it under
        // "Все" only.
        QTest::newRow("0") << 0 << "Неисправность контроллера КРД-7 (Р-7)" << "InternallError.0" << 0 << 0 << 0;
        // Row 3 lies in word 4 among the load rows, yet it carries category 2, as the battery rows
        // do. The categories test files it under "АБ", so a row's category does not follow its
        // word.
        QTest::newRow("3") << 3 << "Активна термокомпенсация" << "Termocompensation.0" << 2 << 4 << 2;
        // Fuse n is row n+3 at bit n+2: fuse 1 is row 4 at bit 3, and fuse 52 is row 55 at bit 54.
        QTest::newRow("4") << 4 << "Отключен аппарат защиты нагрузки 1" << "LoadFuses1.0" << 1 << 4 << 3;
        QTest::newRow("10") << 10 << "Отключен аппарат защиты нагрузки 7" << "LoadFuses7.0" << 1 << 4 << 9;
        QTest::newRow("55") << 55 << "Отключен аппарат защиты нагрузки 52" << "LoadFuses52.0" << 1 << 4 << 54;
        QTest::newRow("57") << 57 << "Перегрузка системы" << "OverloadAlarm.0" << 1 << 4 << 56;
        // Word 12 begins at row 58 with bit 0, so row 64 lands on bit 6 and row 68 on bit 10.
        QTest::newRow("64") << 64 << "Идет батарейный тест" << "BatteryTest.0" << 2 << 12 << 6;
        QTest::newRow("68") << 68 << "Отключен аппарат защиты батареи группы 4" << "BatteryFuse4Off.0" << 2 << 12 << 10;
        // Row 69 jumps to bit 15, which leaves bits 11 to 14 of word 12 without rows. The 0x87
        // byte checked in bits_are_distinct_and_inside_their_words relies on this gap.
        QTest::newRow("69") << 69 << "Авария моноблока группы 1 батареи (с СКЭБ)" << "BatteryBlockElGr1Alarm.0" << 2 << 12 << 15;
        // Rows 70 to 72 take bits 16 to 18, and row 73 jumps to bit 23, which leaves bits 19 to 22
        // empty.
        QTest::newRow("73") << 73 << "Ошибка связи с СКЭБ" << "SKEBAlarm.0" << 2 << 12 << 23;
        QTest::newRow("78") << 78 << "Ток заряда меньше 5А" << "ChargeCurrentLess5A.0" << 2 << 12 << 28;
        QTest::newRow("81") << 81 << "Тест АБ не пройден" << "BatteryTestFail.0" << 2 << 12 << 31;
        // Word 16 holds rows 82 to 89 at bits 0 to 7, so only its first byte has rows.
        QTest::newRow("82") << 82 << "Контактор батареи отключен" << "BLVDoff.0" << 3 << 16 << 0;
        QTest::newRow("85") << 85 << "Контактор LLVD3 отключен" << "LLVD3off.0" << 3 << 16 << 3;
        QTest::newRow("89") << 89 << "Авария контактора LLVD3" << "LLVD3alarm.0" << 3 << 16 << 7;
        QTest::newRow("90") << 90 << "Авария ДЗУ 1" << "DZU1Alarm.0" << 4 << 20 << 0;
        QTest::newRow("153") << 153 << "Авария ДЗУ 64" << "DZU64Alarm.0" << 4 << 20 << 63;
        QTest::newRow("154") << 154 << "Авария ДЗУ 65" << "DZU65Alarm.0" << 4 << 28 << 0;
        // Word 28 holds the 64 rows 154 to 217, and word 36 starts at row 218. Row 269 therefore
        // takes bit 269 - 218 = 51.
        QTest::newRow("269") << 269 << "Авария ДЗУ 180" << "DZU180Alarm.0" << 4 << 36 << 51;
        QTest::newRow("270") << 270 << "Нет резерва ДЗУ" << "DZUNoReserve.0" << 4 << 36 << 52;
        QTest::newRow("272") << 272 << "Авария нескольких ДЗУ" << "DZUMultipleAlarm.0" << 4 << 36 << 54;
        // Word 44 holds the five mains rows 273 to 277 at bits 0 to 4.
        QTest::newRow("275") << 275 << "Авария фазы 3" << "Phase3Alarm.0" << 5 << 44 << 2;
        QTest::newRow("277") << 277 << "Авария секции грозозащиты" << "LightProtectionAlarm.0" << 5 << 44 << 4;
        QTest::newRow("278") << 278 << "Температура понижена (с датчика Т2)" << "LowTemperature.0" << 6 << 48 << 0;
        // Dry contacts 1 to 16 are rows 281 to 296 at bits 0 to 15 of word 52.
        QTest::newRow("296") << 296 << "Авария сухого контакта 16" << "DryContact16.0" << 7 << 52 << 15;
        // Rows 297 and 298 share word 52 with the dry contacts but take bits 30 and 31 and
        // category 2. This leaves bits 16 to 29 of word 52 empty.
        QTest::newRow("297") << 297 << "Авария Li-Ion АБ" << "BatteryLiIonAlarm.0" << 2 << 52 << 30;
        QTest::newRow("298") << 298 << "Нет связи с BMS" << "BatteryBMSComFail.0" << 2 << 52 << 31;
    }

    void rows()
    {
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(QString, name_part);
        QFETCH(int, category);
        QFETCH(int, word);
        QFETCH(int, bit);
        // The total row count is checked again in every data row, so a changed table fails each
        // case, not just one.
        QCOMPARE(Event_Mask_Table::rows().size(), 299);
        const Event_Mask_Row &r = Event_Mask_Table::rows().at(row);
        QCOMPARE(r.text, text);
        QCOMPARE(r.name_part, name_part);
        QCOMPARE(r.category, category);
        QCOMPARE(r.word_offset, word);
        QCOMPARE(r.bit, bit);
        // row_texts() must stay index-parallel to rows(), giving the same caption at the same
        // position.
        QCOMPARE(Event_Mask_Table::row_texts().at(row), text);
    }

    void object_names_and_headers()
    {
        // The prefix depends on the column: column 0 gives "a1" and column 1 gives "a2". In the
        // samples, columns 2, 4 and 7 give "r1", "r3" and "r6".
        QCOMPARE(Event_Mask_Table::object_name(0, 2), QStringLiteral("r1InternallError.0"));
        QCOMPARE(Event_Mask_Table::object_name(271, 0), QStringLiteral("a1DZUHighEfficiency.0"));
        QCOMPARE(Event_Mask_Table::object_name(296, 7), QStringLiteral("r6DryContact16.0"));
        QCOMPARE(Event_Mask_Table::object_name(154, 1), QStringLiteral("a2DZU65Alarm.0"));
        QCOMPARE(Event_Mask_Table::object_name(64, 4), QStringLiteral("r3BatteryTest.0"));
        // The headers are compared with their trailing blanks, so the padding is part of the
        // expected text.
        QCOMPARE(Event_Mask_Table::column_header(0), QStringLiteral("Авария 1 ст.  "));
        QCOMPARE(Event_Mask_Table::column_header(1), QStringLiteral("Авария 2 ст.  "));
        QCOMPARE(Event_Mask_Table::column_header(7), QStringLiteral("Реле 6      "));
        // every object name is distinct
        QSet<QString> names;
        for (int c = 0; c < 8; ++c)
            for (int r = 0; r < 299; ++r)
                names.insert(Event_Mask_Table::object_name(r, c));
        // 8 columns times 299 rows gives 2392 names, so any clash between two rows or two columns
        // lowers the count.
        QCOMPARE(names.size(), 2392);
        // the mask blocks of the columns
        const int offsets[] = {28, 84, 140, 196, 252, 308, 1654, 1710};
        for (int c = 0; c < 8; ++c)
            QCOMPARE(Settings_Layout::alarm_mask_offset(c), offsets[c]);
    }

    void bits_are_distinct_and_inside_their_words()
    {
        QSet<QPair<int, int>> used;
        for (const Event_Mask_Row &r : Event_Mask_Table::rows()) {
            // The bit must fit inside its word: 0 to 31 for a 4-byte word, 0 to 63 for an 8-byte
            // one.
            QVERIFY(r.bit >= 0 && r.bit < 8 * r.word_size);
            // Every word must end inside the 56-byte set.
            QVERIFY(r.word_offset + r.word_size <= 56);
            // Each (word, bit) pair may belong to one row only. On a clash, the caption of the
            // second row is printed.
            QVERIFY2(!used.contains({r.word_offset, r.bit}), qPrintable(r.text));
            used.insert({r.word_offset, r.bit});
        }
        // the words and widths of an Alarm_Bit_Set
        const QMap<int, int> widths{{0, 4}, {4, 8}, {12, 4}, {16, 4}, {20, 8}, {28, 8}, {36, 8}, {44, 4}, {48, 4}, {52, 4}};
        for (const Event_Mask_Row &r : Event_Mask_Table::rows())
            QCOMPARE(r.word_size, widths.value(r.word_offset));
        // no rows in word 12 bits 11-14 and 19-22, word 52 bits 16-29
        const QByteArray bits = Event_Mask_Table::row_bits();
        const quint32 word12 = quint32(quint8(bits[12])) | quint32(quint8(bits[13])) << 8
            | quint32(quint8(bits[14])) << 16 | quint32(quint8(bits[15])) << 24;
        // 0xFF8787FF leaves bits 11 to 14 and 19 to 22 clear. That gives 8 + 4 + 4 + 8 = 24 set
        // bits, one for each of rows 58 to 81.
        QCOMPARE(word12, 0xFF8787FFu);
        const quint32 word52 = quint32(quint8(bits[52])) | quint32(quint8(bits[53])) << 8
            | quint32(quint8(bits[54])) << 16 | quint32(quint8(bits[55])) << 24;
        // 16 low bits for the dry contacts plus bits 30 and 31 give 18 rows in word 52.
        QCOMPARE(word52, 0xC000FFFFu);
        QCOMPARE(quint8(bits[16]), quint8(0xFF));
        QCOMPARE(quint8(bits[17]), quint8(0));
        // Only row 0 lives in word 0, at bit 0.
        QCOMPARE(quint8(bits[0]), quint8(1));
    }

    void bit_positions()
    {
        // row 5 of column 3: bit 4 of the uint64 at 4, i.e. the block's byte 4
        QByteArray set(56, '\0');
        Event_Mask_Table::set_row_bit(set, 5, true);
        QByteArray expected(56, '\0');
        expected[4] = char(0x10);
        QCOMPARE(set, expected);
        // Reading back sees row 5, and the neighbouring row 4 (bit 3 of the same byte) stays
        // clear.
        QVERIFY(Event_Mask_Table::row_bit(set, 5));
        QVERIFY(!Event_Mask_Table::row_bit(set, 4));
        Event_Mask_Table::set_row_bit(set, 5, false);
        // Clearing the bit must restore an all-zero set and touch no other byte.
        QCOMPARE(set, QByteArray(56, '\0'));
        // row 154: bit 0 of the uint64 at 28; row 298: bit 31 of the uint32 at 52
        Event_Mask_Table::set_row_bit(set, 154, true);
        Event_Mask_Table::set_row_bit(set, 298, true);
        // Row 154 is bit 0 of word 28, so byte 28 reads 1.
        QCOMPARE(quint8(set[28]), quint8(1));
        // Row 298 is bit 31 of the 4-byte word at 52, which falls in its highest byte, 52 + 3 =
        // 55, as mask 0x80.
        QCOMPARE(quint8(set[55]), quint8(0x80));
        // cutting to the rows drops the other bits
        QByteArray all(56, char(0xFF));
        // rows_only keeps only row bits, so an all-ones set shrinks to exactly row_bits(). The
        // gaps and the unused words become zero.
        QCOMPARE(Event_Mask_Table::rows_only(all), Event_Mask_Table::row_bits());
        int count = 0;
        for (int r = 0; r < 299; ++r)
            count += Event_Mask_Table::row_bit(all, r);
        // Every one of the 299 rows must read as raised in an all-ones set.
        QCOMPARE(count, 299);
    }

    void categories_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QList<int>>("rows");
        // The helper builds an inclusive range: range(4, 57) gives 54 numbers, 4 through 57.
        const auto range = [](int a, int b) {
            QList<int> r;
            for (int i = a; i <= b; ++i)
                r << i;
            return r;
        };
        // Row 3 is missing here because it belongs to the battery category, not the load category.
        QTest::newRow("Нагрузка") << "Нагрузка" << (QList<int>{1, 2} + range(4, 57));
        // Rows 297 and 298 are battery rows, although they sit in word 52 after the dry contacts.
        QTest::newRow("АБ") << "АБ" << (QList<int>{3} + range(58, 81) + QList<int>{297, 298});
        QTest::newRow("Контакторы") << "Контакторы" << range(82, 89);
        QTest::newRow("ДЗУ") << "ДЗУ" << range(90, 272);
        QTest::newRow("Сеть") << "Сеть" << range(273, 277);
        QTest::newRow("Температура") << "Температура" << range(278, 280);
        QTest::newRow("Сухие контакты") << "Сухие контакты" << range(281, 296);
        // "Все" contains every row, including row 0, which no other category lists.
        QTest::newRow("Все") << "Все" << range(0, 298);
    }

    void categories()
    {
        QFETCH(QString, category);
        QFETCH(QList<int>, rows);
        // category_of_text turns a caption into a category number, and an unknown caption gives
        // -1.
        const int c = Event_Mask_Table::category_of_text(category);
        QVERIFY(c >= 0);
        QList<int> in;
        for (int r = 0; r < 299; ++r)
            if (Event_Mask_Table::in_category(r, c))
                in << r;
        // in_category must hold for exactly the listed rows, collected in ascending order.
        QCOMPARE(in, rows);
        QCOMPARE(Event_Mask_Table::category_of_text(QStringLiteral("Прочее")), -1);
        // Category 8 holds no row, not even row 5, which is in the load category.
        QVERIFY(!Event_Mask_Table::in_category(5, 8));
    }
};

QTEST_MAIN(Test_Event_Mask_Table)
#include "test_event_mask_table.moc"
