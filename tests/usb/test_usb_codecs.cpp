// The widget-free pieces of the USB road: the reply check, the general-information record and its
// texts, the live register map with its chunking, the cell-group record.

#include "parameters/Cell_Group_Record.h"
#include "parameters/Chunk_Window.h"
#include "parameters/Poll_Block_Table.h"
#include "parameters/General_Information_Record.h"
#include "parameters/Input_Register_Map.h"

#include <QtTest>

namespace {

QByteArray bytes(std::initializer_list<int> values)
{
    // Each value is cut to one byte, so 0xFF - k stays in range for any k from 0 to 255.
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

QString requests_text(const QVector<Register_Block> &blocks)
{
    QStringList parts;
    // Each block reads "start/count", joined with spaces.
    for (const Register_Block &b : blocks)
        parts << QString("%1/%2").arg(b.start).arg(b.count);
    return parts.join(' ');
}

} // namespace

class Test_Usb_Codecs : public QObject
{
    Q_OBJECT

private slots:
    void general_information_fields();
    void general_information_short_reply();
    void version_texts_data();
    void version_texts();
    void device_info_text();
    void outdated_protocol();
    void clock_text();
    void pass_requests_in_order();
    void chunk_window_walks_each_chunked_block();
    void cell_group_record();
};

void Test_Usb_Codecs::general_information_fields()
{
    // registers 0..16, the two 32-bit values high word first
    const QByteArray data = bytes({0x12, 0x34,   0x02, 0x64,   0x08, 0x41,
                                   0xFF, 0xFF, 0xFF, 0xFF,     0x67, 0xD3, 0xF6, 0x10,
                                   0x00, 0x07,   0x0C, 0x45,   0x00, 0x09,   0x00, 0x05,
                                   0, 11, 0, 12, 0, 13, 0, 14, 0, 15,      0x00, 0x03});
    QCOMPARE(data.size(), 34);
    const General_Information_Record r = General_Information_Record::decode(data);
    QCOMPARE(r.register_0, quint16(0x1234));
    // Register 1 is 0x0264 = 612 and register 2 is 0x0841 = 2113; register 8 is 0x0C45 = 3141.
    QCOMPARE(r.protocol_version, quint16(612));
    QCOMPARE(r.software_version, quint16(2113));
    QCOMPARE(r.serial_number, 4294967295u);
    QCOMPARE(r.controller_time, 0x67D3F610u);
    QCOMPARE(r.register_7, quint16(7));
    QCOMPARE(r.newest_event_index, quint16(3141));
    QCOMPARE(r.register_9, quint16(9));
    QCOMPARE(r.newest_standard_test_slot, quint16(5));
    QCOMPARE(r.register_11, quint16(11));
    QCOMPARE(r.register_15, quint16(15));
    QCOMPARE(r.newest_short_test_slot, quint16(3));
    QCOMPARE(r.device_info_text(QString(15, ' '), QString(2, ' ')),
             QString("Серийный номер:     4294967295\nВерсия ПО:               2.1.1.3\n"
                     "Версия протокола:  6.12"));
    // written back, the same 34 bytes: the form the SNMP mode hands the pages
    QCOMPARE(r.encode(), data);
}

void Test_Usb_Codecs::general_information_short_reply()
{
    // the two bytes "OR" of a reply "ERROR" less its header: register 0 only
    const General_Information_Record r = General_Information_Record::decode("OR");
    QCOMPARE(r.register_0, quint16(0x4F52));
    QCOMPARE(r.protocol_version, quint16(0));
    QCOMPARE(r.serial_number, 0u);
    // a 32-bit value covered only in part reads 0, and so does everything after it
    const General_Information_Record cut = General_Information_Record::decode(
        bytes({0, 1, 0x01, 0xF5, 0, 7, 0x12, 0x34, 0x56}));
    QCOMPARE(cut.protocol_version, quint16(501));
    QCOMPARE(cut.software_version, quint16(7));
    QCOMPARE(cut.serial_number, 0u);
    QCOMPARE(cut.controller_time, 0u);
}

void Test_Usb_Codecs::version_texts_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("software");
    QTest::addColumn<QString>("protocol");
    // Single digits show no dot in the software text, but the protocol text still ends in one, as
    // "0." and "7.".
    QTest::newRow("0") << 0 << "0" << "0.";
    QTest::newRow("7") << 7 << "7" << "7.";
    QTest::newRow("123") << 123 << "1.2.3" << "1.23";
    QTest::newRow("501") << 501 << "5.0.1" << "5.01";
    QTest::newRow("1000") << 1000 << "1.0.0.0" << "1.000";
    QTest::newRow("2011") << 2011 << "2.0.1.1" << "2.011";
    QTest::newRow("65535") << 65535 << "6.5.5.3.5" << "6.5535";
}

void Test_Usb_Codecs::version_texts()
{
    QFETCH(int, version);
    QFETCH(QString, software);
    QFETCH(QString, protocol);
    QCOMPARE(General_Information_Record::software_version_text(quint16(version)), software);
    QCOMPARE(General_Information_Record::protocol_version_text(quint16(version)), protocol);
}

void Test_Usb_Codecs::device_info_text()
{
    General_Information_Record r;
    QCOMPARE(r.device_info_text(QString(15, ' '), QString(2, ' ')),
             QString("Серийный номер:     0\nВерсия ПО:               0\nВерсия протокола:  0."));
}

void Test_Usb_Codecs::outdated_protocol()
{
    // Only 1 to 500 count as outdated: 0, the value of a short or empty reply, does not.
    QVERIFY(!General_Information_Record::is_outdated_protocol(0));
    QVERIFY(General_Information_Record::is_outdated_protocol(1));
    QVERIFY(General_Information_Record::is_outdated_protocol(500));
    QVERIFY(!General_Information_Record::is_outdated_protocol(501));
    QVERIFY(!General_Information_Record::is_outdated_protocol(65535));
}

void Test_Usb_Codecs::clock_text()
{
    General_Information_Record r;
    // The zone counts quarter hours, as these rows show: 12 adds 3 h, -4 takes 1 h, -1 takes 15
    // min.
    QCOMPARE(r.clock_text(12), QString("01.01.1970 03:00:00"));
    r.controller_time = 1741944400;  // 2025-03-14 09:26:40 UTC
    QCOMPARE(r.clock_text(0), QString("14.03.2025 09:26:40"));
    QCOMPARE(r.clock_text(-4), QString("14.03.2025 08:26:40"));
    // a negative zone before 1970 wraps round the unsigned 32-bit seconds
    r.controller_time = 100;
    // 100 s less 900 s is -800, which wraps to 2^32 - 800 seconds, 800 s before 07.02.2106
    // 06:28:16.
    QCOMPARE(r.clock_text(-1), QString("07.02.2106 06:14:56"));
}

void Test_Usb_Codecs::pass_requests_in_order()
{
    const QVector<Register_Block> requests = Input_Register_Map::pass_requests();
    // 43 blocks, none over 100 registers; e.g. 4864 to 5764 is nine chunks of 100 and one of 77.
    QCOMPARE(requests.size(), 43);
    QCOMPARE(requests_text(requests),
             QString("0/17 256/34 512/56 768/35 "
                     "1024/90 1152/90 1280/90 1408/90 1536/90 1664/90 1792/90 1920/90 "
                     "2048/4 "
                     "2304/100 2404/100 2504/100 2604/100 2704/100 2804/40 "
                     "5888/100 5988/100 6088/100 6188/100 6288/100 6388/100 6488/100 6588/100 "
                     "6688/100 "
                     "3072/7 3328/5 3584/16 3840/2 4608/8 "
                     "4864/100 4964/100 5064/100 5164/100 5264/100 5364/100 5464/100 5564/100 "
                     "5664/100 5764/77"));
    int bytes_of_rectifiers = 0;
    for (const Register_Block &b : Input_Register_Map::chunks(Input_Register_Map::rectifiers))
        bytes_of_rectifiers += b.byte_count();
    // The sum goes over byte_count() of each chunk of the rectifiers block.
    QCOMPARE(bytes_of_rectifiers, 1080);

    // the poll table is the map's blocks in the map's order, the heartbeat first
    QVector<Register_Block> table;
    for (const Poll_Block &b : Poll_Block_Table::blocks())
        table.append(b.block);
    // Same blocks in the same order, so a block added to the map must appear in the poll table at
    // the same place.
    QCOMPARE(table, Input_Register_Map::pass_blocks());
    QCOMPARE(Poll_Block_Table::block(Poll_Block_Table::heartbeat).block,
             Input_Register_Map::general_information);
}

void Test_Usb_Codecs::chunk_window_walks_each_chunked_block()
{
    for (const Register_Block &block : {Input_Register_Map::rectifiers,
                                        Input_Register_Map::rectifiers_x1700,
                                        Input_Register_Map::bms}) {
        Chunk_Window w(block);
        QVector<Register_Block> walked{{w.start, w.count}};
        // Advancing until last_chunk must reproduce exactly the chunks() split of the same block.
        while (!w.last_chunk) {
            w.advance();
            walked.append({w.start, w.count});
        }
        QCOMPARE(requests_text(walked), requests_text(Input_Register_Map::chunks(block)));
        w.data = "x";
        w.missed = true;
        // reset() returns to the first chunk and clears both the collected data and the missed
        // flag.
        w.reset();
        QCOMPARE(w.start, block.start);
        QCOMPARE(w.count, 100);
        QVERIFY(!w.last_chunk);
        QVERIFY(w.data.isEmpty());
        QVERIFY(!w.missed);
    }
}

void Test_Usb_Codecs::cell_group_record()
{
    QByteArray data;
    for (int k = 0; k < 30; ++k)
        data += bytes({0x05, k, 0xFF, 0xFF - k, 0, k % 5});
    const Cell_Group_Record r = Cell_Group_Record::decode(data);
    QCOMPARE(r.voltage[0], quint16(0x0500));
    QCOMPARE(r.voltage[29], quint16(0x051D));
    // Temperatures are signed: 0xFFFF reads -1 and 0xFFFD (k = 2) reads -3; the state of cell 29
    // is 29 % 5 = 4.
    QCOMPARE(r.temperature[0], qint16(-1));
    QCOMPARE(r.temperature[2], qint16(-3));
    QCOMPARE(r.state[29], quint16(4));
    // Seven bytes fill cell 0 and one byte of cell 1, so only cell 0's fields are decoded and a
    // partial word reads 0.
    const Cell_Group_Record part = Cell_Group_Record::decode(data.left(7));
    QCOMPARE(part.state[0], quint16(0));
    QCOMPARE(part.voltage[1], quint16(0));
    QCOMPARE(part.voltage[0], quint16(0x0500));
}

QTEST_GUILESS_MAIN(Test_Usb_Codecs)
#include "test_usb_codecs.moc"
