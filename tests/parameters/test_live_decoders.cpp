// The pure decoders of the live blocks: register bytes in, plain records out.

#include "parameters/Alarm_Block_Record.h"
#include "parameters/Ammeter_Record.h"
#include "parameters/Battery_Procedure_State.h"
#include "parameters/Battery_Record.h"
#include "parameters/Bms_Record.h"
#include "parameters/Contactor_Record.h"
#include "parameters/Dry_Contact_Record.h"
#include "parameters/Live_Values.h"
#include "parameters/Live_Values_Model.h"
#include "parameters/Load_Record.h"
#include "parameters/Mains_Record.h"
#include "parameters/Poll_Block_Table.h"
#include "parameters/Rectifier_Detail_Record.h"
#include "parameters/Rectifier_Record.h"
#include "parameters/Register_Reader.h"
#include "parameters/Temperature_Record.h"
#include "parameters/Register_Bytes.h"

#include <QSignalSpy>
#include <QtTest>

class Test_Live_Decoders : public QObject
{
    Q_OBJECT
private slots:
    void reader_reads_whole_values_only();
    void every_block_has_a_decoder_of_its_size();
    void model_decodes_and_announces_a_block();
    void load_block();
    void battery_block();
    void contactor_block();
    void rectifier_blocks();
    void small_blocks();
    void bms_block();
    void alarm_block_fields();
    void alarm_block_from_error_reply();
    void alarm_mask_from_image_bytes();
    void procedure_state_data();
    void procedure_state();
    void procedure_state_from_the_agent_data();
    void procedure_state_from_the_agent();
};

// Indices count 16-bit registers. A 32-bit read takes register i as its high word and i + 1 as its
// low word, so u32(0) is 0x1234FFFF, and i32(1) joins 0xFFFF and 0xABCD into a negative value.
void Test_Live_Decoders::reader_reads_whole_values_only()
{
    const QByteArray data = register_bytes({0x1234, 0xFFFF, 0xABCD});
    const Register_Reader in(data);
    QCOMPARE(in.u16(0), quint16(0x1234));
    // 0xFFFF read signed is -1.
    QCOMPARE(in.i16(1), qint16(-1));
    QCOMPARE(in.u32(0), quint32(0x1234FFFF));
    QCOMPARE(in.i32(1), qint32(0xFFFFABCD));
    // a value reaching past the end reads 0, also when its high word is there
    QCOMPARE(in.u32(2), quint32(0));
    // Register 3 would start at byte 6 of a six-byte buffer, and index -1 lies before the start;
    // both read 0.
    QCOMPARE(in.u16(3), quint16(0));
    QCOMPARE(in.u16(-1), quint16(0));
    // u64 needs four registers and only three are present.
    QCOMPARE(in.u64(0), quint64(0));
    // an odd byte at the end is no register
    const QByteArray odd = QByteArray("\x01\x02\x03", 3);
    // Register 1 would need bytes 2 and 3, but only byte 2 exists.
    QCOMPARE(Register_Reader(odd).u16(1), quint16(0));
}

void Test_Live_Decoders::every_block_has_a_decoder_of_its_size()
{
    // The poll table holds 21 blocks. Each needs a decode function, its key must equal its index,
    // and block(key) must hand back the same entry.
    const QVector<Poll_Block> &table = Poll_Block_Table::blocks();
    QCOMPARE(table.size(), 21);
    for (int i = 0; i < table.size(); ++i) {
        QVERIFY2(table[i].decode, table[i].name);
        // a block's key is its place in the table
        QCOMPARE(int(table[i].key), i);
        QCOMPARE(Poll_Block_Table::block(table[i].key).block, table[i].block);
    }
    // USB reads every block; Modbus TCP leaves out cell groups 5 to 8 and the external devices
    QCOMPARE(Poll_Block_Table::pass(Link_Kind::Usb).size(), 21);
    // 21 blocks less cell groups 5 to 8 (four) and the external devices (one) leaves 16, with the
    // heartbeat block first.
    const QVector<Live_Block> modbus = Poll_Block_Table::pass(Link_Kind::Modbus_Tcp);
    QCOMPARE(modbus.size(), 16);
    QCOMPARE(modbus.first(), Poll_Block_Table::heartbeat);
    // Checks both ends of the left-out cell-group range and the external devices.
    for (Live_Block gone : {cell_group_block(5), cell_group_block(8), Live_Block::External_Devices})
        QVERIFY(!modbus.contains(gone));
    // SNMP polls no register blocks at all.
    QVERIFY(Poll_Block_Table::pass(Link_Kind::Snmp).isEmpty());
    // the records' register counts are the blocks' counts
    QCOMPARE(Alarm_Block_Record::register_count, Input_Register_Map::alarms.count);
    QCOMPARE(Load_Record::register_count, Input_Register_Map::load.count);
    QCOMPARE(Battery_Record::register_count, Input_Register_Map::battery.count);
    QCOMPARE(Contactor_Record::register_count, Input_Register_Map::contactors.count);
    QCOMPARE(Rectifier_Record::register_count, Input_Register_Map::rectifiers.count);
    QCOMPARE(Rectifier_Detail_Record::register_count, Input_Register_Map::rectifiers_x1700.count);
    QCOMPARE(Mains_Record::register_count, Input_Register_Map::mains.count);
    QCOMPARE(Temperature_Record::register_count, Input_Register_Map::temperatures.count);
    QCOMPARE(Dry_Contact_Record::register_count, Input_Register_Map::dry_contacts.count);
    QCOMPARE(Ammeter_Record::register_count, Input_Register_Map::external_ammeters.count);
    QCOMPARE(Bms_Record::register_count, Input_Register_Map::bms.count);
}

void Test_Live_Decoders::model_decodes_and_announces_a_block()
{
    Live_Values_Model model;
    // The spies count emissions of block_changed and block_taken, each expected once per decoded
    // block.
    QSignalSpy changed(&model, &Live_Values_Model::block_changed);
    QSignalSpy taken(&model, &Live_Values_Model::block_taken);
    const Live_Block contactors = Live_Block::Contactors;
    // Registers 0 and 2 hold 1, so contactors 0 and 2 are closed: mask 0x5.
    model.take_block(contactors, register_bytes({1, 0, 1, 0}));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<Live_Block>(), contactors);
    QCOMPARE(taken.count(), 1);
    QCOMPARE(model.values().contactors.closed_mask(), quint16(0x5));

    // switched off for a measurement: nothing decoded, nothing announced
    model.decode_blocks = false;
    // These all-open registers are not decoded. block_changed stays at one emission, and the
    // values keep 0x5 from the first block.
    model.take_block(contactors, register_bytes({0, 0, 0, 0}));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(model.values().contactors.closed_mask(), quint16(0x5));
}

void Test_Live_Decoders::load_block()
{
    // voltage 53.50 V, current 0xFFFFFC18 mA (unsigned), state 1, QH1 2, QH52 3
    const QByteArray data = block_with(56, {{0, 5350}, {1, 0xFFFF}, {2, 0xFC18}, {3, 1},
                                            {4, 2}, {55, 3}});
    // The 56 registers hold the voltage at 0, the 32-bit current at 1 and 2 with the high word
    // first, the state at 3, and the 52 breaker states at 4 to 55. So breaker_states[51] is
    // register 55.
    const Load_Record r = Load_Record::decode(data);
    QCOMPARE(r.voltage, quint16(5350));
    // 0xFFFFFC18 read unsigned is 4294966296.
    QCOMPARE(r.current, quint32(4294966296u));
    QCOMPARE(r.state, quint16(1));
    QCOMPARE(r.breaker_states[0], quint16(2));
    QCOMPARE(r.breaker_states[1], quint16(0));
    QCOMPARE(r.breaker_states[51], quint16(3));
    // a short block: the registers it lacks read 0, the current is not half read
    const Load_Record cut = Load_Record::decode(data.left(4));
    // left(4) keeps two registers, the voltage and the current's high word. The current needs
    // registers 1 and 2, so it reads 0, not 0xFFFF0000.
    QCOMPARE(cut.voltage, quint16(5350));
    QCOMPARE(cut.current, quint32(0));
    QCOMPARE(cut.breaker_states[51], quint16(0));
}

void Test_Live_Decoders::battery_block()
{
    // the same two registers as the load current read signed here: -1000 mA
    const QByteArray data = block_with(35, {{0, 0xFFFF}, {1, 0xFC18}, {2, 8},
                                            {3, 5398}, {4, 0}, {5, 430}, {6, 0x0006},
                                            {7 + 4 * 2, 5100},
                                            {31, 1234}, {32, 0xFFFF}, {33, 0xFFFE}, {34, 3}});
    // The 35 registers hold the current at 0 and 1, the state at 2, then eight groups of four from
    // register 3. Each group is a voltage, a signed 32-bit current and a state. Group k starts at
    // 3 + 4k, so group 3 starts at 15 (7 + 4 * 2) and group 7 at 31, which ends the block at 34.
    const Battery_Record r = Battery_Record::decode(data);
    QCOMPARE(r.current, qint32(-1000));
    QCOMPARE(r.state, quint16(8));
    QCOMPARE(r.groups[0].voltage, quint16(5398));
    // Group 0's current joins registers 4 and 5, holding 0 and 430, into 430.
    QCOMPARE(r.groups[0].current, qint32(430));
    QCOMPARE(r.groups[0].state, quint16(6));
    QCOMPARE(r.groups[3].voltage, quint16(5100));
    // group 8, kept though never shown
    QCOMPARE(r.groups[7].voltage, quint16(1234));
    // 0xFFFF and 0xFFFE joined as signed 32 bits give -2.
    QCOMPARE(r.groups[7].current, qint32(-2));
    QCOMPARE(r.groups[7].state, quint16(3));
}

void Test_Live_Decoders::contactor_block()
{
    // A default-constructed record is not valid, while decode() returns a valid one.
    Contactor_Record none;
    QVERIFY(!none.valid);
    // Four registers, one per contactor.
    const Contactor_Record r = Contactor_Record::decode(register_bytes({1, 0xFFFE, 3, 0}));
    QVERIFY(r.valid);
    QVERIFY(r.closed(0));
    QVERIFY(!r.closed(1)); // only bit 0 tells
    QVERIFY(r.closed(2));
    QVERIFY(!r.closed(3));
    // Contactor 4 lies past the four registers and reads open.
    QVERIFY(!r.closed(4));
    QCOMPARE(r.closed_mask(), quint16(0x5));
}

void Test_Live_Decoders::rectifier_blocks()
{
    QVector<QPair<int, quint16>> placed{{0, 5400}, {1, 830}, {2, 0},
                                        {3 * 2 + 2, 10}, {3 * 179, 5397}, {3 * 179 + 2, 9}};
    // The 540 registers hold 180 modules of three: voltage, current and state at 3k, 3k + 1 and 3k
    // + 2. So module 2's state is register 8, and module 179 starts at 537.
    const Rectifier_Record r = Rectifier_Record::decode(block_with(540, placed));
    QCOMPARE(r.modules[0].voltage, quint16(5400));
    QCOMPARE(r.modules[0].current, quint16(830));
    QCOMPARE(r.modules[2].state, quint16(10));
    QCOMPARE(r.modules[179].voltage, quint16(5397));
    QCOMPARE(r.modules[179].state, quint16(9));

    const QByteArray detail = block_with(900, {{0, 0x00A1}, {1, 0xB2C1}, {2, 228}, {3, 215},
                                               {4, 0xFFFF}, {5 * 179, 0xFFFF},
                                               {5 * 179 + 1, 0xFFFF}, {5 * 179 + 4, 41}});
    // The 900 registers hold five per module: a 32-bit id with the high word first, then AC
    // voltage, input current and temperature. Module 179 starts at 895.
    const Rectifier_Detail_Record d = Rectifier_Detail_Record::decode(detail);
    QCOMPARE(d.modules[0].id, quint32(0x00A1B2C1));
    QCOMPARE(d.modules[0].ac_voltage, quint16(228));
    QCOMPARE(d.modules[0].input_current, quint16(215));
    // 0xFFFF is kept as 65535 and not read as signed.
    QCOMPARE(d.modules[0].temperature, quint16(65535));
    QCOMPARE(d.modules[179].id, quint32(0xFFFFFFFF));
    QCOMPARE(d.modules[179].temperature, quint16(41));
    // the chunks of a block that lost its end: the modules beyond read 0
    const Rectifier_Detail_Record cut = Rectifier_Detail_Record::decode(detail.left(1600));
    // 1600 bytes are 800 registers, which covers modules 0 to 159, so module 179 lies beyond the
    // data.
    QCOMPARE(cut.modules[179].id, quint32(0));
}

void Test_Live_Decoders::small_blocks()
{
    // Registers 0 to 5 hold three voltage and state pairs, and register 6 is kept as register_6.
    const Mains_Record m = Mains_Record::decode(register_bytes({229, 0, 0, 1, 231, 3, 77}));
    QCOMPARE(m.voltage[0], quint16(229));
    QCOMPARE(m.state[1], quint16(1));
    QCOMPARE(m.voltage[2], quint16(231));
    QCOMPARE(m.state[2], quint16(3));
    QCOMPARE(m.register_6, quint16(77));

    const Temperature_Record t =
        Temperature_Record::decode(register_bytes({quint16(-25), 250, 9, 248, 9}));
    // quint16(-25) stores 65511, and t1() reads register 0 back signed as -25. t1_mean() is
    // register 1 and t2() is register 3.
    QCOMPARE(t.t1(), qint16(-25));
    QCOMPARE(t.t1_mean(), qint16(250));
    QCOMPARE(t.t2(), qint16(248));

    // Sixteen registers, one state per dry contact, indexed from 0.
    const Dry_Contact_Record d = Dry_Contact_Record::decode(block_with(16, {{2, 1}, {15, 2}}));
    QCOMPARE(d.states[2], quint16(1));
    QCOMPARE(d.states[15], quint16(2));

    // Eight registers as four current and link pairs: current[k] at 2k and link[k] at 2k + 1. So
    // link[2] is register 5 and link[3] is register 7.
    const Ammeter_Record a = Ammeter_Record::decode(register_bytes({15, 0, 12, 0, 0, 1, 7, 5}));
    QCOMPARE(a.current[0], quint16(15));
    QCOMPARE(a.link[2], quint16(1));
    QCOMPARE(a.current[3], quint16(7));
    QCOMPARE(a.link[3], quint16(5));
}

void Test_Live_Decoders::bms_block()
{
    // unit 1 (the second): registers from 1 + 61 = 62
    const int u1 = 62;
    // Register 0 is the present count. Sixteen units of 61 registers follow from register 1, so
    // unit k starts at 1 + 61k, which puts unit 15 at 916.
    const int u15 = 1 + 61 * 15;
    const QByteArray data = block_with(977, {{0, 3},
                                             {u1, 999}, {u1 + 1, 0xFFFF}, {u1 + 2, 4},
                                             {u1 + 3, 2}, {u1 + 4, quint16(-10)}, {u1 + 5, 31},
                                             {u1 + 6, 10000}, {u1 + 7, 7550}, {u1 + 8, 0xFFFF},
                                             {u1 + 9, 8}, {u1 + 10, 331}, {u1 + 11, 3400},
                                             {u1 + 12, 3069}, {u1 + 13, 3312}, {u1 + 14, 9},
                                             {u1 + 15, 2}, {u1 + 13 + 45, 3290},
                                             {u15 + 15 + 45, 1}});
    // 1 + 16 * 61 = 977 registers make 1954 bytes.
    QCOMPARE(data.size(), 1954);
    const Bms_Record r = Bms_Record::decode(data);
    QCOMPARE(r.present, quint16(3));
    const Bms_Record::Unit &u = r.units[1];
    QCOMPARE(u.voltage, quint16(999));
    // 0xFFFF at unit offset 1 reads signed as -1.
    QCOMPARE(u.current, qint16(-1));
    QCOMPARE(u.status, quint16(4));
    QCOMPARE(u.state, quint16(2));
    QCOMPARE(u.temperature_1, qint16(-10));
    QCOMPARE(u.temperature_2, qint16(31));
    QCOMPARE(u.capacity, quint16(10000));
    QCOMPARE(u.remaining_capacity, quint16(7550));
    QCOMPARE(u.cycles, quint16(65535));
    QCOMPARE(u.cell_count, quint16(8));
    QCOMPARE(u.cell_voltage_min, quint16(331));
    QCOMPARE(u.cell_voltage_max, quint16(3400));
    QCOMPARE(u.cell_voltage_spread, quint16(3069));
    // Cells start at unit offset 13 in triples of voltage, value_2 and status, so cell k's voltage
    // is at offset 13 + 3k.
    QCOMPARE(u.cell_voltage[0], quint16(3312));
    QCOMPARE(u.cell_value_2[0], quint16(9));
    QCOMPARE(u.cell_status[0], quint16(2));
    // Cell 15's voltage is at 13 + 45 = 58 and its status at 60. For unit 15 that is register 916
    // + 60 = 976, the block's last.
    QCOMPARE(u.cell_voltage[15], quint16(3290));
    // the last register of the block: the status of unit 16's last cell
    QCOMPARE(r.units[15].cell_status[15], quint16(1));
    // Unit 0 got no values and reads 0.
    QCOMPARE(r.units[0].voltage, quint16(0));

    // An empty buffer has no register at all, so present reads 0.
    const Bms_Record empty = Bms_Record::decode(QByteArray());
    QCOMPARE(empty.present, quint16(0));
}

void Test_Live_Decoders::alarm_block_fields()
{
    // registers 256..261 header, then A0 (2 registers), A1 (4), A2 (2), A3 (2), A4..A6 (4
    // each), A7..A9 (2 each)
    QVector<QPair<int, quint16>> placed{{0, 7}, {5, quint16(-2)},
                                        {6, 0x0000}, {7, 0x0001},                 // A0 bit 0
                                        {8, 0x0100}, {11, 0x0080},                // A1 bits 56, 7
                                        {12, 0x4000}, {13, 0x0060},               // A2 30, 6, 5
                                        {14, 0x0000}, {15, 0x0100},               // A3 bit 8
                                        {16, 0x8000}, {19, 0x0004},               // A4 63, 2
                                        {23, 0x0001},                             // A5 bit 0
                                        {24, 0x0048},                             // A6 54, 51
                                        {29, 0x0002},                             // A7 bit 1
                                        {31, 0x0004},                             // A8 bit 2
                                        {32, 0x8000}, {33, 0x8000}};              // A9 31, 15
    // Six signed header registers are followed by ten fields 2, 4, 2, 2, 4, 4, 4, 2, 2 and 2
    // registers wide, 34 registers in all. Each field reads its first register as the most
    // significant word. So in A1 (registers 8 to 11), 0x0100 in register 8 is bit 56 and 0x0080 in
    // register 11 is bit 7.
    const Alarm_Block_Record r = Alarm_Block_Record::decode(block_with(34, placed));
    QCOMPARE(r.header_words[0], qint16(7));
    QCOMPARE(r.header_words[5], qint16(-2));
    const Alarm_Bit_Set &a = r.live;
    QCOMPARE(a.fields[0], quint64(1));
    QCOMPARE(a.fields[1], (quint64(1) << 56) | (quint64(1) << 7));
    // A2's two registers, 0x4000 and 0x0060, form 0x40000060: bits 30, 6 and 5.
    QCOMPARE(a.fields[2], quint64(0x40000060));
    QVERIFY(a.bit(2, 5) && a.bit(2, 6) && a.bit(2, 30));
    QVERIFY(a.bit(3, 8));
    QVERIFY(a.bit(4, 63) && a.bit(4, 2) && !a.bit(4, 3));
    QVERIFY(a.bit(5, 0));
    // Register 24 is A6's top word, covering bits 48 to 63, so 0x0048 sets bits 48 + 3 and 48 + 6.
    QVERIFY(a.bit(6, 54) && a.bit(6, 51));
    QVERIFY(a.bit(7, 1) && a.bit(8, 2));
    // In A9's registers 32 and 33, 0x8000 in the high word is bit 31 and in the low word bit 15.
    QVERIFY(a.bit(9, 31) && a.bit(9, 15));
    // bits beyond a field's width do not exist
    QVERIFY(!a.bit(0, 32));
    // A0 is two registers, 32 bits, so bit 32 reads false, and there is no field 10.
    QVERIFY(!a.bit(10, 0));
}

void Test_Live_Decoders::alarm_block_from_error_reply()
{
    // "ERROR" less its three header bytes: the two bytes "OR"
    const Alarm_Block_Record r = Alarm_Block_Record::decode(QByteArray("OR"));
    // The two bytes make one header register with 'O' high and 'R' low. No field is reached, so no
    // alarm bit is live.
    QCOMPARE(r.header_words[0], qint16('O' << 8 | 'R'));
    QVERIFY(!r.live.any());
    // a block that ends inside A4: A4 and what follows read 0, A3 is whole
    QByteArray cut = block_with(34, {{15, 0x0001}, {16, 0xFFFF}, {19, 0xFFFF}}).left(2 * 18);
    // left(36) keeps 18 registers. The header and A0 to A3 take 16, and A4 needs registers 16 to
    // 19 with only two left. So A4 reads 0 although its top word is 0xFFFF.
    const Alarm_Block_Record part = Alarm_Block_Record::decode(cut);
    QVERIFY(part.live.bit(3, 0));
    QCOMPARE(part.live.fields[4], quint64(0));
}

void Test_Live_Decoders::alarm_mask_from_image_bytes()
{
    // the settings image holds the fields little-endian
    QByteArray image(56, '\0');
    image[0] = 0x01;                     // A0 bit 0
    image[4 + 7] = char(0x80);           // A1 bit 63
    image[12] = 0x20;                    // A2 bit 5
    image[36 + 6] = 0x40;                // A6 bit 54
    image[52 + 3] = char(0x80);          // A9 bit 31
    // The image lays the fields out by byte width: A0 at 0, A1 at 4, A2 at 12, A3 at 16, A4 at 20,
    // A5 at 28, A6 at 36, A7 at 44, A8 at 48 and A9 at 52, 56 bytes in all. Each field is stored
    // low byte first, so 0x80 in byte 7 of A1 is bit 63, and 0x40 in byte 6 of A6 is bit 54.
    const Alarm_Bit_Set mask = Alarm_Bit_Set::from_image(image);
    QVERIFY(mask.bit(0, 0));
    QVERIFY(mask.bit(1, 63));
    QVERIFY(mask.bit(2, 5));
    QVERIFY(mask.bit(6, 54));
    QVERIFY(mask.bit(9, 31));

    Alarm_Bit_Set live;
    live.set_bit(2, 5);
    live.set_bit(2, 6);
    live.set_bit(9, 31);
    // masked() keeps a live bit only where the mask has it too.
    const Alarm_Bit_Set shown = live.masked(mask);
    QVERIFY(shown.bit(2, 5));
    QVERIFY(!shown.bit(2, 6)); // set live, clear in the mask: not in the column
    QVERIFY(shown.bit(9, 31));
    // An empty mask hides every live bit.
    QVERIFY(!live.masked(Alarm_Bit_Set()).any());
}

void Test_Live_Decoders::procedure_state_data()
{
    // Field 2 bit 6 is the standard test, bit 30 the short test and bit 5 the equalizing charge.
    // While idle, both start buttons and the equalize button are enabled. While a test runs, only
    // its stop button is.
    QTest::addColumn<bool>("standard");
    QTest::addColumn<bool>("short_test");
    QTest::addColumn<QVector<bool>>("enabled"); // start std, stop std, start short, stop short, eq
    QTest::newRow("idle") << false << false << QVector<bool>{true, false, true, false, true};
    QTest::newRow("standard") << true << false << QVector<bool>{false, true, false, false, false};
    QTest::newRow("short") << false << true << QVector<bool>{false, false, false, true, false};
    // With both bits set, each running flag is still reported, but the buttons follow the short
    // test alone.
    QTest::newRow("both: short governs")
        << true << true << QVector<bool>{false, false, false, true, false};
}

void Test_Live_Decoders::procedure_state()
{
    QFETCH(bool, standard);
    QFETCH(bool, short_test);
    QFETCH(QVector<bool>, enabled);
    // Each row runs with bit 5 both clear and set, so the enabled buttons must not depend on
    // equalizing.
    for (bool equalizing : {false, true}) {
        Alarm_Bit_Set live;
        live.set_bit(2, 6, standard);
        live.set_bit(2, 30, short_test);
        live.set_bit(2, 5, equalizing);
        const Battery_Procedure_State s = Battery_Procedure_State::from(live);
        QCOMPARE(s.standard_running, standard);
        QCOMPARE(s.short_running, short_test);
        QCOMPARE(s.equalizing, equalizing);
        const QVector<bool> got{s.start_standard_enabled, s.stop_standard_enabled,
                                s.start_short_enabled, s.stop_short_enabled, s.equalize_enabled};
        QCOMPARE(got, enabled);
        // the caption follows bit 5 also while the button is disabled
        QCOMPARE(s.equalize_text(), equalizing ? QStringLiteral("Остановить выравнивающий заряд")
                                               : QStringLiteral("Запустить выравнивающий заряд"));
    }
}

// the battery state the SNMP agent gives: one code for the procedure under way
void Test_Live_Decoders::procedure_state_from_the_agent_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QVector<bool>>("enabled"); // start std, stop std, start short, stop short, eq
    QTest::addColumn<bool>("equalizing");
    const QVector<bool> idle{true, false, true, false, true};
    // Code 6 maps to a running standard test and code 9 to a running short test.
    QTest::newRow("standard test") << 6 << QVector<bool>{false, true, false, false, false} << false;
    QTest::newRow("short test") << 9 << QVector<bool>{false, false, false, true, false} << false;
    // Code 3 sets equalizing, which changes the caption but leaves the buttons as when idle. Code
    // 0 and the unknown 65535 are plain idle.
    QTest::newRow("equalizing charge") << 3 << idle << true;
    QTest::newRow("float charge") << 0 << idle << false;
    QTest::newRow("unknown code") << 65535 << idle << false;
}

void Test_Live_Decoders::procedure_state_from_the_agent()
{
    QFETCH(int, state);
    QFETCH(QVector<bool>, enabled);
    QFETCH(bool, equalizing);
    const Battery_Procedure_State s = Battery_Procedure_State::from_battery_state(quint16(state));
    const QVector<bool> got{s.start_standard_enabled, s.stop_standard_enabled,
                            s.start_short_enabled, s.stop_short_enabled, s.equalize_enabled};
    QCOMPARE(got, enabled);
    // Among these codes, only 6 and 9 set a running flag.
    QCOMPARE(s.standard_running, state == 6);
    QCOMPARE(s.short_running, state == 9);
    QCOMPARE(s.equalize_text(), equalizing ? QStringLiteral("Остановить выравнивающий заряд")
                                           : QStringLiteral("Запустить выравнивающий заряд"));
}

QTEST_GUILESS_MAIN(Test_Live_Decoders)
#include "test_live_decoders.moc"
