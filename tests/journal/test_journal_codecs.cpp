// The event-log and battery-test codecs without widgets: event records, the ring walk, the event
// texts, test records and control-point blocks, the test files ring, the result-box texts and the
// battery-test settings fields. Dates are checked under the tests' non-UTC zone.

#include "journal/AB_Work_Command.h"
#include "journal/Battery_Test_Fields.h"
#include "journal/Control_Point_Block.h"
#include "journal/Event_Log_Model.h"
#include "journal/Event_Record.h"
#include "journal/Event_Ring.h"
#include "journal/Event_Texts.h"
#include "journal/Test_Files.h"
#include "journal/Test_Info_Record.h"
#include "journal/Test_Texts.h"
#include "link/Device_Settings.h"
#include "link/Settings_File_Image.h"

#include <QtTest>

namespace {

// Presence 0 makes the record present; only presence 0xFFFF and the default record count as
// absent.
Event_Record make_event(quint16 kind, quint16 code, quint16 extra = 0, quint32 time = 0)
{
    Event_Record r;
    r.presence = 0;
    r.extra = extra;
    r.time = time;
    r.kind = kind;
    r.code = code;
    return r;
}

// a ring with present records only at the given indexes; record k carries time k
QVector<Event_Record> ring_with(const QVector<int> &present)
{
    // Default records are not present, so only the listed indexes can be shown; each stores its
    // own index as its time.
    QVector<Event_Record> ring(Event_Ring::ring_size);
    for (int k : present)
        ring[k] = make_event(1, 98, 0, quint32(k));
    return ring;
}

QVector<int> times_of(const QVector<Event_Record> &records)
{
    // Because ring_with stores each index as the time, this list is the ring positions in the
    // order shown.
    QVector<int> times;
    for (const Event_Record &r : records)
        times.append(int(r.time));
    return times;
}

} // namespace

// Codec and text checks for the event log and the battery tests; every date is formatted from a
// zone argument, never from the local zone.
class Test_Journal_Codecs : public QObject
{
    Q_OBJECT

private slots:
    void zone_is_not_utc();
    void event_record_bytes();
    void event_code_texts_data();
    void event_code_texts();
    void settings_save_groups_data();
    void settings_save_groups();
    void event_times_data();
    void event_times();
    void ring_walk_data();
    void ring_walk();
    void shown_records();
    void event_log_model_rows();
    void test_record_bytes();
    void test_record_kinds_data();
    void test_record_kinds();
    void control_point_block_bytes();
    void test_files_data();
    void test_files();
    void result_texts();
    void durations_data();
    void durations();
    void box_values_data();
    void box_values();
    void box_texts();
    void point_and_block_cells();
    void battery_test_fields();
    void min_current_texts();
    void command_texts();
};

void Test_Journal_Codecs::zone_is_not_utc()
{
    // every date below must come out the same whatever the local zone
    QVERIFY(QDateTime::currentDateTime().offsetFromUtc() != 0);
}

void Test_Journal_Codecs::event_record_bytes()
{
    // presence 0, extra 0xC000, time 0x5F5E1000, kind 0x502A, code 0xA078
    const QByteArray bytes = QByteArray::fromHex("0000C0005F5E1000502AA078");
    // Twelve big-endian bytes: presence 2, extra 2, time 4, kind 2, code 2.
    const Event_Record r = Event_Record::decode(bytes);
    QVERIFY(r.present());
    QCOMPARE(r.extra, quint16(0xC000));
    QCOMPARE(r.time, 0x5F5E1000u);
    QCOMPARE(r.kind, quint16(0x502A));
    QCOMPARE(r.code, quint16(0xA078));
    QCOMPARE(r.encode(), bytes);

    // groups in order; a short last group reads 0 past its end
    const QVector<Event_Record> all =
        Event_Record::decode_all(QByteArray::fromHex("FFFF00000000000000000000") + bytes
                                 + QByteArray::fromHex("000000000001"));
    // 12 + 12 + 6 bytes give three records; the third has presence 0, extra 0, time bytes 00 01
    // and two missing bytes read as 0, so time is 0x00010000, with kind and code 0.
    QCOMPARE(all.size(), 3);
    QVERIFY(!all[0].present());
    QCOMPARE(all[1].code, quint16(0xA078));
    QCOMPARE(all[2].time, 1u << 16 | 0);
    QCOMPARE(all[2].time, 0x00010000u);
    QCOMPARE(all[2].code, quint16(0));
    QVERIFY(!Event_Record().present());   // the placeholder of a record not received
}

void Test_Journal_Codecs::event_code_texts_data()
{
    // Codes with no table entry, up to 0x3FFF, give an empty text.
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "Неисправность контроллера КРД-7 (Р-7)";
    QTest::newRow("1: none") << 1 << "";
    QTest::newRow("31: none") << 31 << "";
    QTest::newRow("35") << 35 << "Отключен аппарат защиты нагрузки 1";
    QTest::newRow("86") << 86 << "Отключен аппарат защиты нагрузки 52";
    QTest::newRow("87") << 87 << "Авария ЛИРС";
    QTest::newRow("89: none") << 89 << "";
    QTest::newRow("103") << 103 << "Отключен автомат защиты батареи группы 1";
    QTest::newRow("110") << 110 << "Отключен автомат защиты батареи группы 8";
    QTest::newRow("111") << 111 << "Авария блока группы 1";
    QTest::newRow("118") << 118 << "Авария блока группы 8";
    QTest::newRow("119") << 119 << "Авария СКЭБ";
    QTest::newRow("128") << 128 << "Контактор батареи отключен";
    QTest::newRow("131") << 131 << "Контактор LLVD3 отключен";
    QTest::newRow("132") << 132 << "Авария контактора батареи";
    QTest::newRow("133") << 133 << "Авария контактора LLVD1";
    QTest::newRow("135") << 135 << "Авария контактора LLVD3";
    QTest::newRow("136") << 136 << "Контакторы в ручном режиме";
    QTest::newRow("137: none") << 137 << "";
    QTest::newRow("160") << 160 << "Авария ДЗУ 1";
    QTest::newRow("339") << 339 << "Авария ДЗУ 180";
    QTest::newRow("340") << 340 << "Нет резерва ДЗУ";
    QTest::newRow("341") << 341 << "Активно повышение энергоэффекивности";
    QTest::newRow("352") << 352 << "Авария фазы 1";
    QTest::newRow("354") << 354 << "Авария фазы 3";
    QTest::newRow("356") << 356 << "Авария грозозащиты";
    QTest::newRow("416") << 416 << "Авария сухого контакта 1";
    QTest::newRow("431") << 431 << "Авария сухого контакта 16";
    QTest::newRow("432: none") << 432 << "";
    QTest::newRow("481") << 481 << "Нет связи с BMS";
    QTest::newRow("512") << 512 << "Включение КРД-7";
    QTest::newRow("517") << 517 << "Запуск кортокого теста АБ";
    QTest::newRow("518: none") << 518 << "";
    QTest::newRow("0x3FFF: none") << 0x3FFF << "";
}

void Test_Journal_Codecs::event_code_texts()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    // Kind stays 1, so these rows check the code alone.
    QCOMPARE(Event_Texts::event_text(make_event(1, quint16(code))), text);
}

void Test_Journal_Codecs::settings_save_groups_data()
{
    // The same kind 0x0805 gives "Начало" with code 0xD00C but nothing with 0x4123, so kind_text
    // looks at the code as well as the kind; code 98 gives the same text under kinds 7 and 0.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("extra");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kind_text");
    QTest::newRow("MB 1.2.3.4") << 0x0805 << 0xD00C << 0 << "Сохранение настроек (MB: 1.2.3.4)"
                                << "Начало";
    QTest::newRow("SNMPv3 10.20.30.200")
        << 0x502A << 0xA078 << 0xC000 << "Сохранение настроек (SNMPv3: 10.20.30.200)"
        << "Факт события";
    QTest::newRow("MB 192.168.1.20") << 0xA302 << 0xD006 << 0x1000
                                     << "Сохранение настроек (MB: 192.168.1.20)" << "Факт события";
    QTest::newRow("MB 0.0.0.0, kind 3") << 3 << 0xC000 << 0 << "Сохранение настроек (MB: 0.0.0.0)"
                                        << "";
    QTest::newRow("MB 255.255.255.255") << 0xFFFC << 0xFFFF << 0xF000
                                        << "Сохранение настроек (MB: 255.255.255.255)"
                                        << "Завершение";
    QTest::newRow("password reset, kind 1") << 1 << 0x4000 << 0
                                            << "Сброс пароля меню и настроек SNMPv3 " << "Начало";
    QTest::newRow("password reset, kind 0x0805") << 0x0805 << 0x4123 << 0
                                                 << "Сброс пароля меню и настроек SNMPv3 " << "";
    QTest::newRow("plain code, kind 7") << 7 << 98 << 0 << "Заряд АБ" << "";
    QTest::newRow("plain code, kind 0") << 0 << 98 << 0 << "Заряд АБ" << "Завершение";
}

void Test_Journal_Codecs::settings_save_groups()
{
    QFETCH(int, kind);
    QFETCH(int, code);
    QFETCH(int, extra);
    QFETCH(QString, text);
    QFETCH(QString, kind_text);
    const Event_Record r = make_event(quint16(kind), quint16(code), quint16(extra));
    QCOMPARE(Event_Texts::event_text(r), text);
    QCOMPARE(Event_Texts::kind_text(r), kind_text);
}

void Test_Journal_Codecs::event_times_data()
{
    // The zone counts 15-minute steps: 12 is +3 h, -4 is -1 h, 1 is +900 s.
    QTest::addColumn<quint32>("time");
    QTest::addColumn<int>("zone");
    QTest::addColumn<QString>("text");
    QTest::newRow("0, zone 0") << 0u << 0 << "01.01.1970 00:00:00";
    QTest::newRow("0, zone 12") << 0u << 12 << "01.01.1970 03:00:00";
    QTest::newRow("summer date, zone 0") << 1720000000u << 0 << "03.07.2024 09:46:40";
    QTest::newRow("zone -4") << 1741932900u << -4 << "14.03.2025 05:15:00";
    // 100 - 900 wraps modulo 2^32 to 4294966496, 799 s before the top: 06:28:15 - 13:19 =
    // 06:14:56.
    QTest::newRow("wraps below 0") << 100u << -1 << "07.02.2106 06:14:56";
    QTest::newRow("top of 32 bits") << 0xFFFFFFFFu << 0 << "07.02.2106 06:28:15";
    // 0xFFFFFFFF + 900 wraps to 899 s past the epoch, 00:14:59.
    QTest::newRow("wraps past the top") << 0xFFFFFFFFu << 1 << "01.01.1970 00:14:59";
}

void Test_Journal_Codecs::event_times()
{
    QFETCH(quint32, time);
    QFETCH(int, zone);
    QFETCH(QString, text);
    QCOMPARE(Event_Texts::time_text(time, qint16(zone)), text);
}

void Test_Journal_Codecs::ring_walk_data()
{
    QTest::addColumn<int>("newest");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("wrap_at");   // the position after 12287, or -1
    QTest::addColumn<int>("last");
    QTest::newRow("9999") << 9999 << 0 << -1 << 9999;
    // 9998 - 9999 = -1 becomes 12287, so the wrap comes at position 1.
    QTest::newRow("9998") << 9998 << 12287 << 1 << 9998;
    QTest::newRow("0") << 0 << 2289 << 9999 << 0;
    QTest::newRow("12287") << 12287 << 2288 << -1 << 12287;
    QTest::newRow("3141") << 3141 << 5430 << 6858 << 3141;
}

void Test_Journal_Codecs::ring_walk()
{
    QFETCH(int, newest);
    QFETCH(int, first);
    QFETCH(int, wrap_at);
    QFETCH(int, last);
    const QVector<int> walk = Event_Ring::walk(newest);
    QCOMPARE(walk.size(), 10000);
    QCOMPARE(walk.first(), first);
    QCOMPARE(walk.last(), last);
    for (int k = 1; k < walk.size(); ++k) {
        // Every step is +1 modulo 12288.
        const int expected = (walk[k - 1] + 1) % 12288;
        QCOMPARE(walk[k], expected);
        if (walk[k] == 0)
            QCOMPARE(k, wrap_at);
    }
    // the 2288 oldest positions are left out
    QSet<int> visited(walk.begin(), walk.end());
    for (int k = 1; k <= 2288; ++k)
        QVERIFY(!visited.contains((newest + k) % 12288));
}

void Test_Journal_Codecs::shown_records()
{
    // an index outside the ring reads nothing and shows nothing
    QVERIFY(Event_Ring::walk(12288).isEmpty());
    QVERIFY(Event_Ring::walk(65535).isEmpty());
    QVERIFY(Event_Ring::walk(-1).isEmpty());
    QVERIFY(Event_Ring::shown_records(ring_with({0, 1, 2}), 12288).isEmpty());

    // three present records at n, n - 1 and n - 5: newest first, nothing else
    QCOMPARE(times_of(Event_Ring::shown_records(ring_with({700, 699, 695}), 700)),
             QVector<int>({700, 699, 695}));
    // across the wrap: 2 and 12280 (walked) and 2290 (among the 2288 oldest, not walked)
    QCOMPARE(times_of(Event_Ring::shown_records(ring_with({2, 12280, 2290}), 2)),
             QVector<int>({2, 12280}));

    // a full ring: exactly 10000 shown, the newest first and the oldest shown last
    QVector<int> all(12288);
    std::iota(all.begin(), all.end(), 0);
    const QVector<Event_Record> full = Event_Ring::shown_records(ring_with(all), 100);
    QCOMPARE(full.size(), 10000);
    QCOMPARE(int(full.first().time), 100);
    // (100 - 9999 + 12288) % 12288 = 2389, the first walked position.
    QCOMPARE(int(full.last().time), (100 - 9999 + 12288) % 12288);

    // presence 0xFFFF takes no row; the rows stay packed
    QVector<Event_Record> ring = ring_with({10, 11, 12});
    // Position 11 stays in the ring but is skipped.
    ring[11].presence = 0xFFFF;
    QCOMPARE(times_of(Event_Ring::shown_records(ring, 12)), QVector<int>({12, 10}));

    // a list shorter than the ring: positions without an entry are passed over
    QCOMPARE(times_of(Event_Ring::shown_records(ring_with({5, 6}).mid(0, 6), 6)),
             QVector<int>({5}));
}

void Test_Journal_Codecs::event_log_model_rows()
{
    Event_Log_Model model;
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(Event_Log_Model::header_labels(),
             QStringList({"№", "Время события", "Тип", "Событие"}));
    QVector<Event_Record> ring(Event_Ring::ring_size);
    ring[3141] = make_event(2, 514, 0, 1741932900);          // 2025-03-14 06:15:00 UTC
    ring[3139] = make_event(1, 0xC000 | 5, 0, 1741932000);
    ring[3138] = make_event(5, 999, 0, 1741931000);
    // Zone 12 adds 3 h; 3140 is absent, so the rows are 3141, 3139 and 3138, numbered 1 to 3.
    model.show_ring(ring, 3141, 12);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.columnCount(), 4);
    QCOMPARE(model.row_texts(0), QStringList({"1", "14.03.2025 09:15:00", "Факт события",
                                              "Установка часов"}));
    QCOMPARE(model.row_texts(1)[0], QString("2"));
    QCOMPARE(model.row_texts(1)[2], QString("Начало"));
    // a kind and a code outside the tables: empty cells, the row is still numbered
    QCOMPARE(model.row_texts(2), QStringList({"3", "14.03.2025 08:43:20", "", ""}));
    QCOMPARE(model.data(model.index(0, 3)).toString(), QString("Установка часов"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QString("Время события"));

    // a second log with fewer events leaves nothing of the first behind
    QVector<Event_Record> second(Event_Ring::ring_size);
    second[0] = make_event(0, 98, 0, 0);
    model.show_ring(second, 0, 0);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.row_texts(0), QStringList({"1", "01.01.1970 00:00:00", "Завершение", "Заряд АБ"}));
    // A row past the end gives an empty cell text.
    QCOMPARE(model.cell_text(1, 1), QString());
    // An out-of-range newest index clears every row.
    model.show_ring(second, 12288, 0);
    QCOMPARE(model.rowCount(), 0);
}

void Test_Journal_Codecs::test_record_bytes()
{
    // state 0, spare 7, end 1600000000, duration 3723, result 10, groups 0x0005,
    // capacity 123456, 48.50 V, 23.5 degC, 12.34 A, rated 100 Ah
    const QByteArray bytes = QByteArray::fromHex("000000075F5E100000000E8B000A00050001E240"
                                                 "12F200EB04D20064");
    // 28 big-endian bytes: state 2, spare 2, end 4, duration 4, result 2, groups 2, capacity 4,
    // voltage 2, temperature 2, current 2, rated capacity 2; with false the last two are not read.
    const Test_Info_Record r = Test_Info_Record::decode(bytes, true);
    QCOMPARE(r.record_state, qint16(0));
    QCOMPARE(r.spare, qint16(7));
    QCOMPARE(r.end_time, 1600000000);
    QCOMPARE(r.duration, 3723);
    QCOMPARE(r.result_code, qint16(10));
    QCOMPARE(r.group_mask, quint16(5));
    QCOMPARE(r.capacity, 123456u);
    QCOMPARE(r.end_voltage, quint16(4850));
    QCOMPARE(r.end_temperature, qint16(235));
    QCOMPARE(r.mean_current, quint16(1234));
    QCOMPARE(r.rated_capacity, quint16(100));
    QCOMPARE(r.encode(true), bytes);
    // a point record carries no rated capacity
    QCOMPARE(Test_Info_Record::decode(bytes, false).rated_capacity, quint16(0));
    // negative values and the missing temperature
    const Test_Info_Record n = Test_Info_Record::decode(QByteArray::fromHex(
        "FFFF0000FFFFFFFF00000000000000000000000000007FFF0000"), false);
    QCOMPARE(n.record_state, qint16(-1));
    QVERIFY(!n.in_use());
    QCOMPARE(n.end_time, -1);
    QCOMPARE(n.end_temperature, Test_Info_Record::no_temperature);
    // fields past the end read 0
    const Test_Info_Record s = Test_Info_Record::decode(bytes.left(9), true);
    QCOMPARE(s.end_time, 1600000000);
    QCOMPARE(s.duration, 0);
    QCOMPARE(s.rated_capacity, quint16(0));
}

void Test_Journal_Codecs::test_record_kinds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("kind");
    // Builds 28 bytes: state, spare 0 and end time 1600000000, zero duration, the result code,
    // then 14 zero bytes.
    const auto record = [](const char *state, const char *result) {
        return QByteArray::fromHex(state) + QByteArray::fromHex("00005F5E1000") + QByteArray(4, '\0')
               + QByteArray::fromHex(result) + QByteArray(14, '\0');
    };
    using K = Test_Info_Record::Kind;
    QTest::newRow("erased") << record("FFFF", "FFFF") << int(K::Empty);
    // State 0x0001 counts as empty but 0x0100 passes as a summary.
    QTest::newRow("state 0x0001") << record("0001", "000A") << int(K::Empty);
    QTest::newRow("state 0x0100 passes") << record("0100", "000A") << int(K::Summary);
    // Results 1 and 0x0101 make a point record; 0 and 12 make a summary.
    QTest::newRow("result 1: a point") << record("0000", "0001") << int(K::Zero_Point);
    QTest::newRow("result 0x0101: a point") << record("0000", "0101") << int(K::Zero_Point);
    QTest::newRow("result 0") << record("0000", "0000") << int(K::Summary);
    QTest::newRow("result 12") << record("0000", "000C") << int(K::Summary);
    // An all-zero record is empty even though state 0 passes, and even with a rated capacity of
    // 200 in its last two bytes (26 + 2 = 28).
    QTest::newRow("all zero: no test") << QByteArray(28, '\0') << int(K::Empty);
    QTest::newRow("zero record, rated capacity 200") << QByteArray(26, '\0') + QByteArray::fromHex("00C8")
                                                    << int(K::Empty);
    QTest::newRow("nothing") << QByteArray() << int(K::Empty);
}

void Test_Journal_Codecs::test_record_kinds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, kind);
    QCOMPARE(int(Test_Info_Record::classify(bytes)), kind);
}

void Test_Journal_Codecs::control_point_block_bytes()
{
    // Header of 6 bytes, 2 zero and then a 4-byte capacity of FFFFFFFF (the no-capacity marker),
    // followed by 30 blocks of 4 bytes: 6 + 120 = 126.
    QByteArray bytes = QByteArray::fromHex("0000FFFFFFFF");
    for (int k = 0; k < 30; ++k) {
        // Block 6 carries the no-voltage and no-temperature markers.
        const quint16 mv = k == 6 ? 0xFFFF : quint16(12000 + k);
        const qint16 t = k == 6 ? 0x7FFF : qint16(-5 + k);
        bytes.append(char(mv >> 8)).append(char(mv & 0xFF));
        bytes.append(char(quint16(t) >> 8)).append(char(quint16(t) & 0xFF));
    }
    QCOMPARE(bytes.size(), Control_Point_Block::size);
    const Control_Point_Block b = Control_Point_Block::decode(bytes);
    QCOMPARE(b.group_capacity, Control_Point_Block::no_capacity);
    QCOMPARE(b.block_voltage[0], quint16(12000));
    QCOMPARE(b.block_temperature[0], qint16(-5));
    QCOMPARE(b.block_voltage[6], Control_Point_Block::no_voltage);
    QCOMPARE(b.block_temperature[6], Control_Point_Block::no_temperature);
    QCOMPARE(b.block_voltage[29], quint16(12029));
    QCOMPARE(b.block_temperature[29], qint16(24));
    QCOMPARE(b.encode(), bytes);
    // Eight bytes hold the header and block 0's voltage; its missing temperature reads 0.
    QCOMPARE(Control_Point_Block::decode(bytes.left(8)).block_temperature[0], qint16(0));
}

void Test_Journal_Codecs::test_files_data()
{
    QTest::addColumn<bool>("is_short");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QVector<int>>("order");   // fourth latest first, newest last
    // Standard files are 16 to 21 and short files 32 to 37; entry i is base + (slot + 3 + i) % 6,
    // so slot 0 gives 19, 20, 21, 16 and file base + slot is always the newest.
    QTest::newRow("standard 0") << false << 0 << QVector<int>{19, 20, 21, 16};
    QTest::newRow("standard 1") << false << 1 << QVector<int>{20, 21, 16, 17};
    QTest::newRow("standard 2") << false << 2 << QVector<int>{21, 16, 17, 18};
    QTest::newRow("standard 5") << false << 5 << QVector<int>{18, 19, 20, 21};
    QTest::newRow("short 2") << true << 2 << QVector<int>{37, 32, 33, 34};
    QTest::newRow("short 4") << true << 4 << QVector<int>{33, 34, 35, 36};
    // Slots past 5 give no order.
    QTest::newRow("slot 6: nothing") << false << 6 << QVector<int>{};
    QTest::newRow("slot 0xFFFF: nothing") << true << 0xFFFF << QVector<int>{};
}

void Test_Journal_Codecs::test_files()
{
    QFETCH(bool, is_short);
    QFETCH(int, slot);
    QFETCH(QVector<int>, order);
    const Test_Files::Kind kind = is_short ? Test_Files::Kind::Short : Test_Files::Kind::Standard;
    QCOMPARE(Test_Files::read_order(kind, slot), order);
    for (int i = 0; i < order.size(); ++i) {
        // Place 3 is the fourth latest and place 0 the newest.
        const int place = 3 - i;
        QCOMPARE(Test_Files::file_of_place(kind, slot, place), order[i]);
        QCOMPARE(Test_Files::place_of_file(kind, slot, order[i]), place);
        if (i > 0)
            QCOMPARE(Test_Files::next_file(kind, order[i - 1]), order[i]);
    }
    if (order.isEmpty()) {
        for (int place = 0; place < 4; ++place)
            QCOMPARE(Test_Files::file_of_place(kind, slot, place), 0);
        // With no order, every place maps to file 0, yet file 0 belongs to no place.
        QCOMPARE(Test_Files::place_of_file(kind, slot, 0), -1);
        QCOMPARE(Test_Files::place_of_file(kind, slot, 16), -1);
    }
    // the two files of the ring that hold no shown test belong to no place
    QCOMPARE(Test_Files::place_of_file(kind, slot, 99), -1);
}

void Test_Journal_Codecs::result_texts()
{
    // The index is the result code; 8, 13 and 14 have no text.
    const QStringList standard{"Успешное завершение", "Причина заверш. неизв.",
                               "Прерван пользователем", "Малый разрядный ток",
                               "АБ перешла в заряд", "АБ отключена", "Таймаут",
                               "Ошибка измерения", "", "Ошибка", "Короткий тест пройден",
                               "Тест не пройден", "Низкая ост. емкость", "", ""};
    for (int code = 0; code < standard.size(); ++code)
        QCOMPARE(Test_Texts::result_text(qint16(code)), standard[code]);
    // The short window hides code 9, which the standard window shows as "Ошибка".
    QCOMPARE(Test_Texts::result_text(9, Test_Texts::Window::Short), QString());
    QCOMPARE(Test_Texts::result_text(10, Test_Texts::Window::Short), QString("Короткий тест пройден"));
    // A negative code has no text.
    QCOMPARE(Test_Texts::result_text(-1), QString());
    QVERIFY(Test_Texts::hidden_result(8));
    QVERIFY(!Test_Texts::hidden_result(9));
}

void Test_Journal_Codecs::durations_data()
{
    QTest::addColumn<quint32>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0u << "00:00:00";
    QTest::newRow("59") << 59u << "00:00:59";
    QTest::newRow("60") << 60u << "00:01:00";
    QTest::newRow("3600") << 3600u << "01:00:00";
    QTest::newRow("3723") << 3723u << "01:02:03";
    QTest::newRow("25 h 61 s") << 90061u << "25:01:01";
    QTest::newRow("100 h") << 360000u << "100:00:00";
    // Hours are not capped at 24: 4294967295 s is 1193046 h and 1695 s, that is 28 min 15 s.
    QTest::newRow("top") << 0xFFFFFFFFu << "1193046:28:15";
}

void Test_Journal_Codecs::durations()
{
    QFETCH(quint32, seconds);
    QFETCH(QString, text);
    QCOMPARE(Test_Texts::seconds_to_hms(seconds), text);
}

void Test_Journal_Codecs::box_values_data()
{
    QTest::addColumn<QString>("got");
    QTest::addColumn<QString>("expected");
    // Capacity is in thousandths, shown with six significant digits: 12345.678 becomes 12345.7,
    // 100.000 becomes 100, and 4294967.295 turns into exponent form.
    QTest::newRow("capacity 123456") << Test_Texts::capacity_text(123456) << "123.456";
    QTest::newRow("capacity 100000") << Test_Texts::capacity_text(100000) << "100";
    QTest::newRow("capacity 12345678") << Test_Texts::capacity_text(12345678) << "12345.7";
    QTest::newRow("capacity 0xFFFFFFFF") << Test_Texts::capacity_text(0xFFFFFFFF) << "4.29497e+06";
    // Voltage is in hundredths with 2 decimals, temperature in tenths with 1 decimal and " C"
    // (0x7FFF shows "-"), current in hundredths with 3 decimals.
    QTest::newRow("voltage 4850") << Test_Texts::voltage_text(4850) << "48.50";
    QTest::newRow("voltage 65535") << Test_Texts::voltage_text(65535) << "655.35";
    QTest::newRow("temperature 235") << Test_Texts::temperature_text(235) << "23.5 C";
    QTest::newRow("temperature -5") << Test_Texts::temperature_text(-5) << "-0.5 C";
    QTest::newRow("temperature none") << Test_Texts::temperature_text(0x7FFF) << "-";
    QTest::newRow("current 1234") << Test_Texts::current_text(1234) << "12.340";
    QTest::newRow("current 65535") << Test_Texts::current_text(65535) << "655.350";
}

void Test_Journal_Codecs::box_values()
{
    QFETCH(QString, got);
    QFETCH(QString, expected);
    QCOMPARE(got, expected);
}

void Test_Journal_Codecs::box_texts()
{
    Test_Info_Record r;
    r.end_time = 1600000000;
    r.duration = 3723;
    r.capacity = 123456;
    r.end_voltage = 4850;
    r.end_temperature = 235;
    r.mean_current = 1234;
    r.rated_capacity = 100;
    r.result_code = 10;
    const QString result = Test_Texts::result_text(r.result_code);
    // The start is end minus duration: 1600000000 - 3723 = 1599996277, 11:24:37 UTC, and zone 12
    // adds 3 h; the temperature value ends with a newline inside its bold tag.
    QCOMPARE(Test_Texts::box_text(r, 12, false, result),
             QString("Время начала: <b>13.09.2020 14:24:37</b><br>Длительность: <b>01:02:03"
                     "</b><br>Емкость батареи: <b>123.456 Ач</b><br>Напряжение завершения: <b>48.50"
                     " В</b><br>Температура завершения: <b>23.5 C\n</b><br>Средний ток разряда: "
                     "<b>12.340 А</b><br>Установленная емкость: <b>100 Ач</b><br>Результат: <b>"
                     "Короткий тест пройден</b>"));
    // With true, the temperature and mean current lines are left out.
    QCOMPARE(Test_Texts::box_text(r, 12, true, result),
             QString("Время начала: <b>13.09.2020 14:24:37</b><br>Длительность: <b>01:02:03"
                     "</b><br>Емкость батареи: <b>123.456 Ач</b><br>Напряжение завершения: <b>48.50"
                     " В</b><br>Установленная емкость: <b>100 Ач</b><br>Результат: <b>"
                     "Короткий тест пройден</b>"));
    // the zone moves the start: 12 three hours later, -4 one hour earlier than UTC
    QCOMPARE(Test_Texts::start_time_text(r, 0), QString("13.09.2020 11:24:37"));
    QCOMPARE(Test_Texts::start_time_text(r, -4), QString("13.09.2020 10:24:37"));
    r.end_temperature = 0x7FFF;
    QVERIFY(Test_Texts::box_text(r, 0, false, QString())
                .contains("Температура завершения: <b>-\n</b>"));
}

void Test_Journal_Codecs::point_and_block_cells()
{
    Test_Info_Record p;
    p.end_time = 1710036000;   // 2024-03-10 02:00:00 UTC
    p.duration = 3600;
    p.capacity = 20010;
    p.end_temperature = -5;
    // The point time uses the end time itself, with no duration taken off: 02:00 UTC + 3 h is
    // 05:00, with date and time on two lines.
    QCOMPARE(Test_Texts::point_time_text(p, 12), QString("10.03.2024\n05:00:00"));
    QCOMPARE(Test_Texts::point_seconds_text(p), QString("3600"));
    // 20010 thousandths is 20.01, shown with one decimal.
    QCOMPARE(Test_Texts::point_capacity_text(p), QString("20.0"));
    QCOMPARE(Test_Texts::point_temperature_text(p), QString("-0.5"));
    p.end_temperature = 0x7FFF;
    QCOMPARE(Test_Texts::point_temperature_text(p), QString("-"));
    p.duration = -1;
    // A duration of -1 is printed as an unsigned 32-bit value.
    QCOMPARE(Test_Texts::point_seconds_text(p), QString("4294967295"));
    // Group capacity is in thousandths with 3 decimals, and 0xFFFFFFFF shows "-"; monoblock
    // voltage 12754 is 12.754 and rounds to 12.75.
    QCOMPARE(Test_Texts::group_capacity_text(100050), QString("100.050"));
    QCOMPARE(Test_Texts::group_capacity_text(0xFFFFFFFF), QString("-"));
    QCOMPARE(Test_Texts::monoblock_voltage_text(12754), QString("12.75"));
    QCOMPARE(Test_Texts::monoblock_voltage_text(65535), QString("-"));
    QCOMPARE(Test_Texts::monoblock_temperature_text(231), QString("23.1"));
    QCOMPARE(Test_Texts::monoblock_temperature_text(0x7FFF), QString("-"));
}

void Test_Journal_Codecs::battery_test_fields()
{
    // the image offsets of the fields are the record offsets plus 6
    Settings_File_Image image;
    // For example, short_end_voltage is read here at 1528 and written to the record at 1522.
    image.set_uint16_at(940, 24);
    image.set_uint16_at(938, 2);
    image.set_uint16_at(944, 100);
    image.set_uint16_at(1528, 4410);
    image.set_uint16_at(1530, 10);
    image.set_uint16_at(1534, 1);
    image.set_uint16_at(1532, 30);
    image.set_uint32_at(1536, 1700000000);
    image.set_uint16_at(954, 3205);
    image.set_uint16_at(1522, 1);
    image.set_uint16_at(1524, 40);
    image.set_uint16_at(1526, 5);
    image.set_uint16_at(1514, 2);
    image.set_uint16_at(1516, 6);
    image.set_uint32_at(1518, 4000000000u);
    const Battery_Test_Fields f = Battery_Test_Fields::read(image);
    QCOMPARE(f.element_count, quint16(24));
    QCOMPARE(f.group_count, quint16(2));
    QCOMPARE(f.group_capacity, quint16(100));
    QCOMPARE(f.short_end_voltage, quint16(4410));
    QCOMPARE(f.short_duration, quint16(10));
    QCOMPARE(f.short_periodic, quint16(1));
    QCOMPARE(f.short_period_days, quint16(30));
    QCOMPARE(f.short_first_start, 1700000000u);
    QCOMPARE(f.standard_end_voltage, quint16(3205));
    QCOMPARE(f.fixed_current_on, quint16(1));
    QCOMPARE(f.discharge_current, quint16(40));
    QCOMPARE(f.min_current, quint16(5));
    QCOMPARE(f.standard_periodic, quint16(2));
    QCOMPARE(f.standard_period_months, quint16(6));
    QCOMPARE(f.standard_first_start, 4000000000u);

    // into the record at offsets 6 lower, nothing else touched
    Device_Settings record;
    // Element count and group count are read but not written back, so their record offsets 934 and
    // 932 stay zero.
    f.write_tests(record);
    QCOMPARE(record.uint16_at(1522), quint16(4410));
    QCOMPARE(record.uint16_at(1524), quint16(10));
    QCOMPARE(record.uint16_at(1528), quint16(1));
    QCOMPARE(record.uint16_at(1526), quint16(30));
    QCOMPARE(record.uint32_at(1530), 1700000000u);
    QCOMPARE(record.uint16_at(948), quint16(3205));
    QCOMPARE(record.uint16_at(1516), quint16(1));
    QCOMPARE(record.uint16_at(1518), quint16(40));
    QCOMPARE(record.uint16_at(1520), quint16(5));
    QCOMPARE(record.uint16_at(1508), quint16(2));
    QCOMPARE(record.uint16_at(1510), quint16(6));
    QCOMPARE(record.uint32_at(1512), 4000000000u);
    QCOMPARE(record.uint16_at(934), quint16(0));
    QCOMPARE(record.uint16_at(932), quint16(0));
    // Nonzero bytes of the twelve written fields: 4410 gives 2, 10, 1 and 30 give 1 each,
    // 1700000000 gives 3, 3205 gives 2, the five small values give 5, 4000000000 gives 3, 18 in
    // all in any byte order; a written group capacity would add one more.
    int nonzero = 0;
    for (char c : record.bytes())
        nonzero += c != 0;
    QCOMPARE(nonzero, 18);
}

void Test_Journal_Codecs::min_current_texts()
{
    Battery_Test_Fields f;
    f.min_current = 5;
    f.group_capacity = 200;
    f.group_count = 2;
    // Percent of capacity times group count: 5 × 200 × 2 / 100 = 20.
    QCOMPARE(f.min_current_fill_text(), QString("(20 А)"));
    f.min_current = 2;
    QCOMPARE(f.min_current_fill_text(), QString("(8 А)"));
    f.min_current = 3;
    f.group_capacity = 100;
    f.group_count = 4;
    QCOMPARE(f.min_current_fill_text(), QString("(12 А)"));
    f.group_count = 0;
    QCOMPARE(f.min_current_fill_text(), QString("(0 А)"));
    f.min_current = 1;
    f.group_capacity = 65535;
    f.group_count = 65535;
    // 65535 × 65535 / 100 = 42948362.25, shown with six significant digits.
    QCOMPARE(f.min_current_fill_text(), QString("(4.29484e+07 А)"));
    // The edit text takes a fraction, not a percent: 0.05 × 2 × 100 = 10, shown with one decimal.
    QCOMPARE(Battery_Test_Fields::min_current_edit_text(0.05, 2, 100), QString("(10.0 А)"));
    QCOMPARE(Battery_Test_Fields::min_current_edit_text(0.05, 0, 100), QString("(0.0 А)"));
    QCOMPARE(Battery_Test_Fields::min_current_edit_text(0.03, 4, 100), QString("(12.0 А)"));
}

void Test_Journal_Codecs::command_texts()
{
    QCOMPARE(int(AB_Work_Command::Start_Short_Test), 5);
    QCOMPARE(AB_Work_Texts::accepted_text(AB_Work_Command::Start_Short_Test),
             QString("Короткий батарейный тест запущен"));
    QCOMPARE(AB_Work_Texts::accepted_text(AB_Work_Command::Stop_Short_Test),
             QString("Короткий батарейный тест прерван"));
    QCOMPARE(AB_Work_Texts::accepted_text(AB_Work_Command::Start_Standard_Test),
             QString("Стандартный батарейный тест запущен"));
    QCOMPARE(AB_Work_Texts::accepted_text(AB_Work_Command::Stop_Standard_Test),
             QString("Стандартный батарейный тест прерван"));
    QCOMPARE(AB_Work_Texts::accepted_text(AB_Work_Command::Start_Equalizing_Charge),
             QString("Выравнивающий заряд запущен"));
    QCOMPARE(AB_Work_Texts::accepted_text(AB_Work_Command::Stop_Equalizing_Charge),
             QString("Выравнивающий заряд прерван"));
    // The switch maps true to command value 2 and false to 3.
    QCOMPARE(int(AB_Work_Texts::equalizing_command(true)), 2);
    QCOMPARE(int(AB_Work_Texts::equalizing_command(false)), 3);
}

QTEST_GUILESS_MAIN(Test_Journal_Codecs)
#include "test_journal_codecs.moc"
