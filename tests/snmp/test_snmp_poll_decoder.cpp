// The SNMP parameter poll and the table walks as codecs: objects into the registers of the
// live blocks the USB poll reads, found by name in any order, the blocks a pass delivers and
// the registers it keeps; the alarm columns, relay counts, versions and battery state; the
// rectifier, BMS and clock tables.

#include "link/Event_Mask_Table.h"
#include "parameters/General_Information_Record.h"
#include "parameters/Input_Register_Map.h"
#include "parameters/Live_Values.h"
#include "parameters/Poll_Block_Table.h"
#include "snmp/Snmp_Output.h"
#include "snmp/Snmp_Poll_Decoder.h"
#include "snmp/Snmp_Table_Decoder.h"

#include <QtTest>

namespace {

using Map = Input_Register_Map;

// Builds one INTEGER line with the module prefix, so each object in a pass is written the way the
// tools print it.
QByteArray integer(const QByteArray &object, qint64 value)
{
    return "ZELMOR-KRD7::" + object + " = INTEGER: " + QByteArray::number(value) + "\n";
}

// Builds a line whose whole value is an exception text. The default is the No Such Object text,
// which marks a group the agent lacks.
QByteArray missing(const QByteArray &object, const QByteArray &text = Snmp_Output::no_such_object)
{
    return "ZELMOR-KRD7::" + object + " = " + text + "\n";
}

// register r of a block; 0xDEAD when the block is not that long (or was not delivered)
quint16 reg(const QByteArray &data, int r)
{
    // Registers are big-endian: register r is byte 2r (high) followed by byte 2r+1 (low), so bytes
    // 0x15 0x24 give 0x1524 = 5412. A short or empty block gives 0xDEAD, which none of the
    // expected values equals. An undelivered block therefore fails the comparison instead of being
    // read out of range.
    if (2 * r + 1 >= data.size())
        return 0xDEAD;
    return quint16(quint8(data.at(2 * r)) << 8 | quint8(data.at(2 * r + 1)));
}

// the block of a pass result, empty when the pass did not deliver it
QByteArray block(const QVector<Snmp_Block> &blocks, const Register_Block &which)
{
    // Looks up the key of each delivered block in Poll_Block_Table and returns the data of the
    // first whose register block matches.
    for (const Snmp_Block &b : blocks)
        if (Poll_Block_Table::block(b.key).block == which)
            return b.data;
    return QByteArray();
}

// Parses and decodes with the caller's state. Successive calls with one state show which registers
// a pass keeps from the one before.
Snmp_Poll_Result pass(const QByteArray &output, Snmp_Live_State &state)
{
    return Snmp_Poll_Decoder::decode(Snmp_Output::parse(output), state);
}

// snmp_known_event_codes has one entry per Event_Mask_Table row (lists checks the counts), so the
// index of a code is its row.
QString row_text(int code)
{
    return Event_Mask_Table::rows()
        .at(Snmp_Poll_Decoder::snmp_known_event_codes().indexOf(QString::number(code)))
        .text;
}

} // namespace

class Test_Snmp_Poll_Decoder : public QObject
{
    Q_OBJECT
private slots:
    // Each *_data slot feeds its rows to the slot of the same name.
    void lists();
    void load_block_by_name();
    void values_whole_or_by_first_word_data();
    void values_whole_or_by_first_word();
    void blocks_delivered_and_kept();
    void battery_groups_and_contactors();
    void state_codes_outside_the_list_change_nothing_data();
    void state_codes_outside_the_list_change_nothing();
    void ammeters_and_cells();
    void alarm_columns();
    void relay_counts_and_versions();
    void rectifier_table();
    void rectifier_currents_drop_the_tenths_data();
    void rectifier_currents_drop_the_tenths();
    void bms_table();
    void clock_data();
    void clock();
};

void Test_Snmp_Poll_Decoder::lists()
{
    QCOMPARE(Snmp_Poll_Decoder::snmp_parameter_groups().size(), 14);
    const QStringList &codes = Snmp_Poll_Decoder::snmp_known_event_codes();
    QCOMPARE(codes.size(), Event_Mask_Table::row_count);
    // code 160 is row 90, the first rectifier-module alarm; the dry contacts are rows 281..296
    QCOMPARE(codes.indexOf("160"), 90);
    QCOMPARE(codes.indexOf("416"), 281);
    QCOMPARE(codes.indexOf("431"), 296);
    // The list ends with code 481 and leaves out code 136, which alarm_columns uses as an unknown
    // code.
    QCOMPARE(codes.last(), QStringLiteral("481"));
    QVERIFY(!codes.contains("136"));
}

// The voltage lands in register 0 with its unit dropped. 123456 = 0x1E240 splits into high word 1
// in register 1 and low word 0xE240 = 57920 in register 2. The state goes to register 3, and
// breaker n to register 3 + n: breaker 1 in 4, breaker 10 in 13, and breaker 2, not given, stays
// 0.
void Test_Snmp_Poll_Decoder::load_block_by_name()
{
    // out of order, a breaker left out, a name that only looks like one: each value lands on
    // its own register
    const QByteArray output = integer("psLoadFuseStatus.10", 1) + integer("psLoadStatus.0", 3)
                              + "ZELMOR-KRD7::psLoadVoltage.0 = INTEGER: 5412 V\n"
                              + integer("psLoadCurrent.0", 123456)
                              + integer("psLoadFuseStatus.1", 2) + integer("psLoadFuseStatus.53", 9)
                              + integer("psSwitchStatus.10", 2) + integer("psSwitchStatus.1", 1);
    Snmp_Live_State state;
    const Snmp_Poll_Result r = pass(output, state);
    const QByteArray load = block(r.blocks, Map::load);
    // The block has its full size even though only some of its registers were answered.
    QCOMPARE(load.size(), Map::load.byte_count());
    QCOMPARE(reg(load, 0), quint16(5412));
    QCOMPARE(reg(load, 1), quint16(123456 >> 16));
    QCOMPARE(reg(load, 2), quint16(123456 & 0xFFFF));
    QCOMPARE(reg(load, 3), quint16(3));
    QCOMPARE(reg(load, 4), quint16(2));
    QCOMPARE(reg(load, 5), quint16(0));
    QCOMPARE(reg(load, 13), quint16(1));
    QCOMPARE(reg(load, 55), quint16(0));
    // Dry contact n lands in register n - 1: contact 1 in register 0 and contact 10 in register 9.
    const QByteArray dry = block(r.blocks, Map::dry_contacts);
    QCOMPARE(reg(dry, 0), quint16(1));
    QCOMPARE(reg(dry, 9), quint16(2));
    // and the decoder of the USB poll reads them
    Live_Values values;
    // Decoding the block with the USB poll's own decoder shows the layout matches what that
    // decoder reads.
    Poll_Block_Table::block(Live_Block::Load).decode(load, values);
    QCOMPARE(values.load.voltage, quint16(5412));
}

void Test_Snmp_Poll_Decoder::values_whole_or_by_first_word_data()
{
    // a measurement may carry its unit; a state is read whole, and a word after it gives 0
    QTest::addColumn<QByteArray>("value_line");
    QTest::addColumn<int>("block");    // 0 load, 1 mains, 2 temperatures, 3 dry contacts
    QTest::addColumn<int>("reg");
    QTest::addColumn<int>("value");
    // Puts the value text in verbatim, so a unit or a word can follow the number.
    const auto line = [](const char *object, const char *value) {
        return "ZELMOR-KRD7::" + QByteArray(object) + " = INTEGER: " + QByteArray(value) + "\n";
    };
    QTest::newRow("first word/load voltage with its unit") << line("psLoadVoltage.0", "5400 V") << 0 << 0 << 5400;
    QTest::newRow("whole/load state") << line("psLoadStatus.0", "5") << 0 << 3 << 5;
    // A state read whole fails on "5 V", and the register gets 0 rather than 5.
    QTest::newRow("whole/load state with a unit") << line("psLoadStatus.0", "5 V") << 0 << 3 << 0;
    QTest::newRow("whole/breaker state with a word") << line("psLoadFuseStatus.1", "1 x") << 0 << 4 << 0;
    QTest::newRow("first word/phase voltage with its unit") << line("psLineVoltage.1", "230 V") << 1 << 0 << 230;
    QTest::newRow("whole/phase state with a word") << line("psLineStatus.1", "1 x") << 1 << 1 << 0;
    QTest::newRow("whole/lightning protection with a word") << line("psLightProtStatus.0", "1 x") << 1 << 6 << 0;
    QTest::newRow("first word/temperature with its unit") << line("psTemperature1.0", "235 C") << 2 << 0 << 235;
    QTest::newRow("whole/sensor state with a word") << line("psTemperature1Status.0", "1 x") << 2 << 2 << 0;
    QTest::newRow("whole/dry contact") << line("psSwitchStatus.1", "1") << 3 << 0 << 1;
    QTest::newRow("whole/dry contact with a word") << line("psSwitchStatus.1", "1 x") << 3 << 0 << 0;
}

void Test_Snmp_Poll_Decoder::values_whole_or_by_first_word()
{
    QFETCH(QByteArray, value_line);
    QFETCH(int, block);
    QFETCH(int, reg);
    QFETCH(int, value);
    // The block column indexes this array, in the order given in the column's comment.
    const Register_Block blocks[] = {Map::load, Map::mains, Map::temperatures, Map::dry_contacts};
    Snmp_Live_State state;
    const Snmp_Poll_Result r = pass(value_line, state);
    // The global reg and block helpers need the :: prefix because the fetched locals of the same
    // names hide them.
    QCOMPARE(::reg(::block(r.blocks, blocks[block]), reg), quint16(value));
}

void Test_Snmp_Poll_Decoder::blocks_delivered_and_kept()
{
    Snmp_Live_State state;
    Snmp_Poll_Result first =
        pass(integer("psLineVoltage.2", 231) + integer("psLineStatus.2", 1)
                 + integer("psLightProtStatus.0", 1) + integer("psTemperature1.0", -55)
                 + integer("psTemperature2Status.0", 2) + missing("psLoad")
                 + missing("psBlockTable", Snmp_Output::no_such_instance),
             state);
    QCOMPARE(reg(block(first.blocks, Map::mains), 2), quint16(231));
    // -55 is stored in two's complement: 65536 - 55 = 65481 = 0xFFC9.
    QCOMPARE(reg(block(first.blocks, Map::temperatures), 0), quint16(0xFFC9));
    // psTemperature2Status.0 sits in temperature register 4.
    QCOMPARE(reg(block(first.blocks, Map::temperatures), 4), quint16(2));
    // a group the agent lacks delivers nothing; neither do groups not walked
    QVERIFY(block(first.blocks, Map::load).isEmpty());
    QVERIFY(block(first.blocks, Map::cell_group(1)).isEmpty());
    QVERIFY(block(first.blocks, Map::battery).isEmpty());
    // No alarm, battery-state or serial-number object came in this pass, so all three flags are
    // false.
    QVERIFY(!first.has_alarms && !first.has_battery_state && !first.has_serial_number);

    // next pass: the mains registers not answered keep their values, the temperatures start
    // from 0
    Snmp_Poll_Result second =
        pass(integer("psLineVoltage.1", 229) + integer("psTemperature2.0", 215), state);
    const QByteArray mains = block(second.blocks, Map::mains);
    QCOMPARE(reg(mains, 0), quint16(229));
    QCOMPARE(reg(mains, 2), quint16(231));
    QCOMPARE(reg(mains, 3), quint16(1));
    QCOMPARE(reg(mains, 6), quint16(1));
    const QByteArray t = block(second.blocks, Map::temperatures);
    // The temperature block is rebuilt: sensor 1's -55 is gone, and sensor 2's 215 is in register
    // 3.
    QCOMPARE(reg(t, 0), quint16(0));
    QCOMPARE(reg(t, 3), quint16(215));
}

void Test_Snmp_Poll_Decoder::battery_groups_and_contactors()
{
    Snmp_Live_State state;
    Snmp_Poll_Result r =
        pass(integer("psBatterySummCurrent.0", -12500) + integer("psBatteryStatus.0", 6)
                 + integer("psGroupStatus.3", 1) + integer("psGroupFuseStatus.3", 2)
                 + integer("psGroupVoltage.3", 5390) + integer("psGroupCurrent.3", -6250)
                 + integer("psContactorCoil.2", 5) + integer("psContactorStatus.2", 2),
             state);
    QByteArray battery = block(r.blocks, Map::battery);
    QCOMPARE(battery.size(), Map::battery.byte_count());
    // Register 0 reads 0xFFFF, although no object in this pass names it.
    QCOMPARE(reg(battery, 0), quint16(0xFFFF));
    // -12500 in 16-bit two's complement is 65536 - 12500 = 53036.
    QCOMPARE(reg(battery, 1), quint16(-12500 & 0xFFFF));
    QCOMPARE(reg(battery, 2), quint16(6));
    QCOMPARE(reg(battery, 11), quint16(5390));
    QCOMPARE(reg(battery, 13), quint16(-6250 & 0xFFFF));
    // Register 14 combines group 3's state and fuse state. State 1 with fuse 2 gives 0x0009, and
    // state 2 with fuse 3 in the next pass gives 0x000E.
    QCOMPARE(reg(battery, 14), quint16(0x0009));
    QVERIFY(r.has_battery_state);
    QCOMPARE(r.battery_state, quint16(6));
    // Coil 5 with status 2 gives 0x0005 in contactor register 1. In the next pass, coil 0 with the
    // kept status gives 0x0004.
    QCOMPARE(reg(block(r.blocks, Map::contactors), 1), quint16(0x0005));

    // the group's registers are kept from the last pass
    r = pass(integer("psGroupStatus.3", 2) + integer("psGroupFuseStatus.3", 3)
                 + integer("psContactorCoil.2", 0),
             state);
    battery = block(r.blocks, Map::battery);
    QCOMPARE(reg(battery, 14), quint16(0x000E));
    // The group voltage, not answered, keeps 5390. Battery state register 2 drops to 0, and
    // has_battery_state is false without psBatteryStatus.0.
    QCOMPARE(reg(battery, 11), quint16(5390));
    QCOMPARE(reg(battery, 2), quint16(0));
    QVERIFY(!r.has_battery_state);
    QCOMPARE(reg(block(r.blocks, Map::contactors), 1), quint16(0x0004));
}

// Each row gives a code the controller does not use for the group pair or the contactor. In the
// two fuse rows the group state itself is valid, yet the word must still not change.
void Test_Snmp_Poll_Decoder::state_codes_outside_the_list_change_nothing_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::newRow("group state 3") << integer("psGroupStatus.3", 3) + integer("psGroupFuseStatus.3", 2);
    QTest::newRow("group state not a number")
        << "ZELMOR-KRD7::psGroupStatus.3 = STRING: \"x\"\n" + integer("psGroupFuseStatus.3", 2);
    QTest::newRow("fuse state 4 after a new group state")
        << integer("psGroupStatus.3", 2) + integer("psGroupFuseStatus.3", 4);
    QTest::newRow("fuse state -1 after a new group state")
        << integer("psGroupStatus.3", 0) + integer("psGroupFuseStatus.3", -1);
    QTest::newRow("contactor state 3") << integer("psContactorStatus.2", 3);
    QTest::newRow("contactor state 7") << integer("psContactorStatus.2", 7);
}

void Test_Snmp_Poll_Decoder::state_codes_outside_the_list_change_nothing()
{
    // group 3 in the normal state with its fuse blown (word 9), contactor 2 energised and open
    // (word 5); a code the controller does not give leaves both registers as they were
    QFETCH(QByteArray, output);
    Snmp_Live_State state;
    // The first pass sets the reference words: 0x0009 for group 3 and 0x0005 for contactor 2.
    pass(integer("psGroupStatus.3", 1) + integer("psGroupFuseStatus.3", 2)
             + integer("psContactorCoil.2", 5) + integer("psContactorStatus.2", 2),
         state);
    const Snmp_Poll_Result r = pass(output, state);
    for (const Snmp_Block &b : r.blocks) {
        if (b.key == Live_Block::Battery)
            QCOMPARE(reg(b.data, 14), quint16(0x0009));
        if (b.key == Live_Block::Contactors)
            QCOMPARE(reg(b.data, 1), quint16(0x0005));
    }
    // Each row touches only one of the two words, so exactly one block comes back, and the loop
    // checks whichever one it is.
    QCOMPARE(r.blocks.size(), 1);
}

void Test_Snmp_Poll_Decoder::ammeters_and_cells()
{
    Snmp_Live_State state;
    // The first pass sets ammeter 2's state and ammeter 4's current; the second pass answers only
    // ammeter 2's state.
    pass(integer("psAmperemeterStatus.2", 1) + integer("psAmperemeterCurrent.4", 312), state);
    const Snmp_Poll_Result r =
        pass(integer("psAmperemeterStatus.2", 2) + integer("psBlockVoltage.2.17", 1275)
                 + integer("psBlockTemperature.2.17", -35) + integer("psBlockStatus.2.17", 4)
                 + integer("psBlockVoltage.5.1", 1200) + integer("psBlockVoltage.1.31", 1200),
             state);
    const QByteArray ammeters = block(r.blocks, Map::external_ammeters);
    // Register 3 reads 1 after the second pass gives state 2. Register 6 keeps 312 from the first
    // pass.
    QCOMPARE(reg(ammeters, 3), quint16(1));
    QCOMPARE(reg(ammeters, 6), quint16(312));
    // psBlockVoltage.1.31 does not make the pass deliver a group-1 block.
    QVERIFY(block(r.blocks, Map::cell_group(1)).isEmpty());
    const QByteArray cells = block(r.blocks, Map::cell_group(2));
    QCOMPARE(cells.size(), Map::cell_group(2).byte_count());
    // Cell n of a group takes three registers from 3(n - 1). Cell 17 gives its voltage in register
    // 48, its temperature in 49 and its status in 50.
    QCOMPARE(reg(cells, 48), quint16(1275));
    // a negative temperature keeps its sign, as the USB register gives it
    QCOMPARE(reg(cells, 49), quint16(-35 & 0xFFFF));
    QCOMPARE(reg(cells, 50), quint16(4));
    Live_Values values;
    Poll_Block_Table::block(cell_group_block(2)).decode(cells, values);
    // The USB decoder puts group 2 at index 1 and cell 17 at index 16, and gives back the signed
    // -35.
    QCOMPARE(values.cell_groups[1].temperature[16], qint16(-35));
}

void Test_Snmp_Poll_Decoder::alarm_columns()
{
    Snmp_Live_State state;
    const Snmp_Poll_Result r =
        pass(integer("psAlarm1Event.1", 87) + integer("psAlarm1Event.2", 500)
                 + integer("psAlarm2Event.1", 136) + integer("psAlarm2Event.2", 160)
                 + integer("psAlarm2Event.3", 0),
             state);
    QVERIFY(r.has_alarms);
    // In the first column, code 87 gives its mask row's text, and 500, outside the list, gives the
    // unknown-event text.
    QCOMPARE(r.alarm1_texts,
             (QStringList{row_text(87), "Неизвестное событие", "Контакторы в ручном режиме"}));
    // The second column has three events but expects two texts, the first being row 90's text,
    // which belongs to code 160.
    QCOMPARE(r.alarm2_texts, (QStringList{Event_Mask_Table::rows().at(90).text,
                                          Event_Mask_Table::rows().at(0).text}));
    const Alarm_Table_Content content = r.alarm_table(4);
    // alarm_table(4) counts 3 alarm rows, the length of the first column here, and its first text
    // column equals alarm1_texts.
    QCOMPARE(content.alarm_rows, 3);
    QCOMPARE(content.texts[0], r.alarm1_texts);

    // an alarm table walked empty lists no alarm, and says so
    const Snmp_Poll_Result empty =
        pass(missing("psAlarm1Table", Snmp_Output::no_such_instance)
                 + missing("psAlarm2Table", Snmp_Output::no_such_instance),
             state);
    // Alarm tables walked as No Such Instance still set has_alarms, with both text lists empty.
    QVERIFY(empty.has_alarms);
    QVERIFY(empty.alarm1_texts.isEmpty() && empty.alarm2_texts.isEmpty());
}

void Test_Snmp_Poll_Decoder::relay_counts_and_versions()
{
    Snmp_Live_State state;
    // The serial is a Gauge32 above 2^31 and must come through unchanged as 4000000000.
    const Snmp_Poll_Result r =
        pass("ZELMOR-KRD7::psSerial.0 = Gauge32: 4000000000\n" + integer("psFWRevision.0", 1234)
                 + integer("psProtocolVer.0", 501) + integer("psRelayEventAmount.1", 3)
                 + integer("psRelayEventAmount.6", 11) + integer("psRelayEventAmount.7", 5),
             state);
    General_Information_Record record;
    record.newest_event_index = 77;
    // Writes the serial, firmware and protocol shown below into the record, while
    // newest_event_index stays at 77.
    r.apply_general_information(record);
    QCOMPARE(record.device_info_text(QString(15, ' '), QString(2, ' ')),
             QStringLiteral("Серийный номер:     4000000000\nВерсия ПО:               1.2.3.4\n"
                            "Версия протокола:  5.01"));
    QCOMPARE(record.newest_event_index, quint16(77));

    const Alarm_Table_Content three = r.alarm_table(3);
    // Relay n's count lands in text column n + 1: relay 1 in texts[2] and relay 6 in texts[7].
    QCOMPARE(three.texts[2], QStringList{"Количество событий 3"});
    QCOMPARE(three.texts[7], QStringList{"Количество событий 11"});
    QCOMPARE(three.relay_rows, 1);
    QCOMPARE(three.relays_shown, 3);
    // alarm_table(0) shows no relay rows, and alarm_table(9) reports relays_shown as -1.
    const Alarm_Table_Content none = r.alarm_table(0);
    QCOMPARE(none.relay_rows, 0);
    QCOMPARE(none.relays_shown, 0);
    QCOMPARE(r.alarm_table(9).relays_shown, -1);
}

void Test_Snmp_Poll_Decoder::rectifier_table()
{
    Snmp_Live_State state;
    // Module 181's line adds no block; the call returns just the main and the detail block.
    QVector<Snmp_Block> blocks = Snmp_Table_Decoder::rectifiers(
        Snmp_Output::parse(integer("psDzuVoltage.1", 5430) + integer("psDzuCurrent.1", 9870)
                           + integer("psDzuStatus.1", 2) + integer("psDzuID.7", 305419896)
                           + integer("psDzuInpVoltage.7", 228) + integer("psDzuInpCurrent.7", 35)
                           + integer("psDzuTemperature.7", 41) + integer("psDzuVoltage.181", 1)),
        state);
    QCOMPARE(blocks.size(), 2);
    QByteArray main = block(blocks, Map::rectifiers);
    QByteArray detail = block(blocks, Map::rectifiers_x1700);
    QCOMPARE(main.size(), Map::rectifiers.byte_count());
    QCOMPARE(detail.size(), Map::rectifiers_x1700.byte_count());
    // The main block has three registers per module. Module 1's voltage, current and state sit in
    // 0..2, module 3's current in 7 and module 4's in 10.
    QCOMPARE(reg(main, 0), quint16(5430));
    // the agent gives currents ten times finer than the register
    QCOMPARE(reg(main, 1), quint16(987));
    QCOMPARE(reg(main, 2), quint16(2));
    // The detail block has five registers per module, starting at 5(n - 1). Module 7's ID
    // 305419896 = 0x12345678 fills 30 (high word) and 31 (low). Its input voltage, input current
    // and temperature follow in 32..34.
    QCOMPARE(reg(detail, 30), quint16(0x1234));
    QCOMPARE(reg(detail, 31), quint16(0x5678));
    QCOMPARE(reg(detail, 32), quint16(228));
    // An input current of 35 tenths becomes 3.
    QCOMPARE(reg(detail, 33), quint16(3));
    QCOMPARE(reg(detail, 34), quint16(41));

    // module 1 missing from the next answer keeps its values
    blocks =
        Snmp_Table_Decoder::rectifiers(Snmp_Output::parse(integer("psDzuCurrent.3", 9)), state);
    main = block(blocks, Map::rectifiers);
    QCOMPARE(reg(main, 0), quint16(5430));
    // Module 3's current of 9 tenths becomes 0.
    QCOMPARE(reg(main, 7), quint16(0));
    // a table the agent lacks delivers nothing
    QVERIFY(
        Snmp_Table_Decoder::rectifiers(Snmp_Output::parse(missing("psDzuTable")), state).isEmpty());
}

void Test_Snmp_Poll_Decoder::rectifier_currents_drop_the_tenths_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<int>("amps");
    QTest::newRow("987") << qint64(987) << 98;
    QTest::newRow("9") << qint64(9) << 0;
    QTest::newRow("35") << qint64(35) << 3;
    QTest::newRow("9870") << qint64(9870) << 987;
    // 655359 / 10 = 65535 still fits a register. 655360 / 10 = 65536 does not, so the register
    // gets 0, as it does for a negative value.
    QTest::newRow("largest") << qint64(655359) << 65535;
    QTest::newRow("beyond the register") << qint64(655360) << 0;
    QTest::newRow("negative") << qint64(-15) << 0;
}

void Test_Snmp_Poll_Decoder::rectifier_currents_drop_the_tenths()
{
    // the output current of module 4 (block 2304, register 10) and the input current of
    // module 2 (block 5888, register 8)
    QFETCH(qint64, value);
    QFETCH(int, amps);
    Snmp_Live_State state;
    const QVector<Snmp_Block> blocks = Snmp_Table_Decoder::rectifiers(
        Snmp_Output::parse(integer("psDzuCurrent.4", value) + integer("psDzuInpCurrent.2", value)),
        state);
    // Both registers must show the same amps, so output and input currents go through the same
    // conversion.
    QCOMPARE(int(reg(block(blocks, Map::rectifiers), 10)), amps);
    QCOMPARE(int(reg(block(blocks, Map::rectifiers_x1700), 8)), amps);
}

void Test_Snmp_Poll_Decoder::bms_table()
{
    Snmp_Live_State state;
    // The first answer sets units 1 to 3; the second answer leaves unit 3 out.
    Snmp_Table_Decoder::bms(Snmp_Output::parse(integer("psBMSVoltage.3", 5200)
                                               + integer("psBMSVoltage.1", 5100)
                                               + integer("psBMSVoltage.2", 5150)),
                            state);
    const QVector<Snmp_Block> blocks = Snmp_Table_Decoder::bms(
        Snmp_Output::parse(integer("psBMSVoltage.1", 5101) + integer("psBMSVoltage.2", 5151)
                           + integer("psBMSCurrent.2", -120) + integer("psBMSCellVoltDiff.2", 7)
                           + integer("psBMSCell3Voltage.2", 3312)
                           + "ZELMOR-KRD7::psBMSCell4Voltage.2 = STRING: \"3300\"\n"
                           + integer("psBMSCell17Voltage.2", 1) + integer("psBMSVoltage.17", 1)),
        state);
    const QByteArray bms = block(blocks, Map::bms);
    QCOMPARE(bms.size(), Map::bms.byte_count());
    // Register 0 reads 2 after the second answer.
    QCOMPARE(reg(bms, 0), quint16(2));
    QCOMPARE(reg(bms, 1), quint16(5101));
    // Each unit takes 61 registers, starting at register 1. Unit 2's voltage is in 62, its current
    // in 63 and its cell voltage difference in 74; unit 3's voltage is in 123 = 1 + 2 × 61.
    QCOMPARE(reg(bms, 62), quint16(5151));
    QCOMPARE(reg(bms, 63), quint16(-120 & 0xFFFF));
    QCOMPARE(reg(bms, 74), quint16(7));
    // psBMSCell3Voltage.2 lands in register 81.
    QCOMPARE(reg(bms, 81), quint16(3312));
    QCOMPARE(reg(bms, 82), quint16(0));
    QCOMPARE(reg(bms, 83), quint16(0));
    // a cell voltage that is not an integer is not taken
    QCOMPARE(reg(bms, 84), quint16(0));
    // unit 3, not in this answer, keeps its values
    QCOMPARE(reg(bms, 123), quint16(5200));
}

void Test_Snmp_Poll_Decoder::clock_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QString>("text");
    // The clock digits are hex-encoded as spaced upper-case pairs, the way the tools print a
    // Hex-STRING.
    const QByteArray digits = QByteArray("14052024103000").toHex(' ').toUpper();
    QTest::newRow("clock") << "ZELMOR-KRD7::psTime.0 = Hex-STRING: " + digits + " \n"
                           << "14.05.2024 10:30:00";
    QTest::newRow("missing") << missing("psTime.0", Snmp_Output::no_such_instance) << QString();
    QTest::newRow("end of view") << missing("psTime", Snmp_Output::end_of_view) << QString();
    // Five bytes are too short for a date. In the next row "3G" is not hex, which logs the warning
    // that clock() then expects.
    QTest::newRow("not a date") << QByteArray(
        "ZELMOR-KRD7::psTime.0 = Hex-STRING: 31 34 2E 30 35 \n")
                                << QString();
    QTest::newRow("bad hex") << QByteArray("ZELMOR-KRD7::psTime.0 = Hex-STRING: 3G 34 \n")
                             << QString();
    // An empty answer has no clock line at all.
    QTest::newRow("empty answer") << QByteArray() << QString();
}

void Test_Snmp_Poll_Decoder::clock()
{
    QFETCH(QByteArray, output);
    QFETCH(QString, text);
    // The bad-hex row must log the warning; ignoreMessage fails the test if it never appears.
    if (output.contains("3G"))
        QTest::ignoreMessage(QtWarningMsg, "Некорректная hex-строка");
    Snmp_Clock clock;
    // The preset text shows that a failed decode leaves clock.text untouched, while a successful
    // one replaces it with the shown date.
    clock.text = QStringLiteral("shown before");
    // clock() must return true exactly for the rows that give a date.
    QCOMPARE(Snmp_Table_Decoder::clock(Snmp_Output::parse(output), &clock), !text.isEmpty());
    QCOMPARE(clock.text, text.isEmpty() ? QStringLiteral("shown before") : text);
}

QTEST_APPLESS_MAIN(Test_Snmp_Poll_Decoder)
#include "test_snmp_poll_decoder.moc"
