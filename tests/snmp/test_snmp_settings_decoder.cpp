// The settings read over SNMP into the settings image: each object's field and conversion,
// objects found by name in any walk and order, missing objects and groups, the protocol-version
// refusal, and the eight alarm-mask columns.

#include "link/Event_Mask_Table.h"
#include "link/Settings_Field_Table.h"
#include "link/Settings_File_Image.h"
#include "snmp/Snmp_Output.h"
#include "snmp/Snmp_Settings_Decoder.h"

#include <QtTest>

namespace {

// Every decode call below starts from this answer, so the protocol version it carries, 612, is
// never the reason a read is refused. Only protocol_version feeds other versions or leaves the
// line out.
const QByteArray version_ok = "ZELMOR-KRD7::psProtocolVer.0 = INTEGER: 612\n";

// Writes each byte as two upper-case hex digits followed by a space, the last byte included. For
// example, "AB" becomes "41 42 ", the body of a Hex-STRING value.
QByteArray hex_of(const QByteArray &bytes)
{
    return bytes.toHex(' ').toUpper() + ' ';
}

// Builds one walk line: the module prefix, the object with its instance suffix if the caller gives
// one, " = ", the typed value and a newline.
QByteArray line(const QByteArray &object, const QByteArray &rest)
{
    return "ZELMOR-KRD7::" + object + " = " + rest + "\n";
}

// Builds an INTEGER line. Negative values are written with their minus sign, so the decoder has to
// handle signed text.
QByteArray integer(const QByteArray &object, qint64 value)
{
    return line(object, "INTEGER: " + QByteArray::number(value));
}

// Parses the raw text and decodes it straight into the given image. It does not reset the image
// first, unlike read_image, so fields the answer does not mention keep whatever the image held.
Snmp_Settings_Result decode(const QByteArray &output, Settings_File_Image &image)
{
    return Snmp_Settings_Decoder::decode(Snmp_Output::parse(output), image);
}

// an image whose fields all hold something, to see what a read leaves alone
Settings_File_Image filled_image()
{
    // A default image is used only for its size and layout. Every byte is overwritten below.
    Settings_File_Image image;
    QByteArray bytes(image.size(), '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(0x5A ^ (i * 7));
    image.set_bytes_at(0, bytes.size(), bytes);
    return image;
}

} // namespace

// Each *_data slot fills a table of rows, and the slot of the same name without the suffix runs
// once per row, taking its columns through QFETCH.
class Test_Snmp_Settings_Decoder : public QObject
{
    Q_OBJECT
private slots:
    void walk_list();
    void fields_data();
    void fields();
    void flags_in_any_order();
    void addresses_read_or_not_data();
    void addresses_read_or_not();
    void missing_objects_write_nothing();
    void a_read_keeps_nothing_of_an_earlier_one_data();
    void a_read_keeps_nothing_of_an_earlier_one();
    void protocol_version_data();
    void protocol_version();
    void masks_from_every_object();
    void mask_objects_data();
    void mask_objects();
    void masks_group_absent();
};

void Test_Snmp_Settings_Decoder::walk_list()
{
    // The walk list is what gets queried from the agent: 42 entries from psCommon to
    // psDryContactsSettings.
    const QVector<Snmp_Walk> &walks = Snmp_Settings_Decoder::snmp_settings_objects();
    QCOMPARE(walks.size(), 42);
    QCOMPARE(walks.first().object, QStringLiteral("psCommon"));
    QCOMPARE(walks.last().object, QStringLiteral("psDryContactsSettings"));
    // exactly the four network addresses are walked as their own text
    QStringList plain;
    // Only the four address objects use the Plain form, and they must appear in exactly this
    // order. Every other walk uses some other form.
    for (const Snmp_Walk &w : walks)
        if (w.form == Snmp_Command_Line::Walk_Form::Plain)
            plain << w.object;
    QCOMPARE(plain, (QStringList{"stIPaddress.0", "stNetworkMask.0", "stNetworkGateway.0",
                                 "stMACAddress.0"}));
}

void Test_Snmp_Settings_Decoder::fields_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QByteArray>("bytes"); // the field's bytes after the read (image order)

    // Little-endian helpers give the bytes as they sit in the image, for example 0x1234 as 34 12.
    // le32 puts the low half first.
    const auto le16 = [](quint16 v) { return QByteArray(1, char(v & 0xFF)) + char(v >> 8); };
    const auto le32 = [le16](quint32 v) { return le16(quint16(v)) + le16(quint16(v >> 16)); };
    const Settings_File_Image before = filled_image();
    // Gives the bytes a field held before the read, for rows where the read must leave the field,
    // or part of it, alone.
    const auto kept = [&before](const char *field) { return before.field_bytes(field); };

    // 4000000000 only fits as unsigned 32 bits, so the Gauge32 value must not go through a signed
    // 32-bit step.
    QTest::newRow("serial above 2^31") << line("psSerial.0", "Gauge32: 4000000000")
                                       << "serial_number" << le32(4000000000u);
    // -4 is stored as its 16-bit two's complement, 0xFFFC. The low-temperature row works the same
    // way: -50 becomes 0xFFCE.
    QTest::newRow("time zone negative") << integer("psTimeZone.0", -4) << "time_zone_code" << le16(0xFFFC);
    // The buzzer is stored as 0 or 1, so 7 becomes 1.
    QTest::newRow("buzzer any non-zero") << integer("psBuzzerEnable.0", 7) << "buzzer_enable" << le16(1);
    QTest::newRow("float voltage") << integer("stFloatVoltage.0", 5400) << "float_voltage" << le16(5400);
    // 70000 does not fit in 16 bits, and the decoder is expected to write 0 rather than keep the
    // old value or truncate it.
    QTest::newRow("number out of range gives 0") << integer("stFloatVoltage.0", 70000)
                                                 << "float_voltage" << le16(0);
    QTest::newRow("low temperature signed") << integer("stLowTemperatureTherehold.0", -50)
                                            << "temperature_min" << le16(0xFFCE);
    // Group 3 owns the 16-bit word at offset 4 of this array. The other groups' words must keep
    // their earlier bytes.
    QByteArray skeb = kept("cell_monitor_group_words");
    skeb.replace(4, 2, le16(9));
    QTest::newRow("cell monitor of group 3") << integer("stGroup3SKEBPointer.0", 9)
                                             << "cell_monitor_group_words" << skeb;
    // The LLVD3 time sits at offset 6 of the contactor array, and everything else in it stays as
    // it was.
    QByteArray contactor = kept("contactor_disconnect_time");
    contactor.replace(6, 2, le16(120));
    QTest::newRow("LLVD3 disconnect time") << integer("stLLVD3DisconnectedTime.0", 120)
                                           << "contactor_disconnect_time" << contactor;
    // Type 3 is stored with the top bit set, as 0x8003. A type outside the accepted list, such as
    // 16 in the next row, leaves the field exactly as it was.
    QTest::newRow("rectifier type 3") << integer("stDZUType.0", 3) << "rectifier_type_code" << le16(0x8003);
    QTest::newRow("rectifier type outside the list") << integer("stDZUType.0", 16)
                                                     << "rectifier_type_code" << kept("rectifier_type_code");
    // The delay fills bits 2 to 11 of the flag word. 1500 & 0x3FF is 476, shifted left by 2, while
    // bits 0, 1 and 12 to 15 keep their earlier values.
    const quint16 flags = quint16(before.value("rectifier_flags"));
    QTest::newRow("delay keeps its low 10 bits")
        << integer("stDZUDelayValue.0", 1500) << "rectifier_flags"
        << le16(quint16((flags & ~(0x3FF << 2)) | ((1500 & 0x3FF) << 2)));
    // Strings shorter than their field are padded with zero bytes up to the field's 10 bytes. The
    // next row shows a 12-character value cut down to 10.
    QTest::newRow("description shorter than its field")
        << line("psDescription.0", "Hex-STRING: " + hex_of("\xdd\xcf\xd3")) << "description"
        << QByteArray("\xdd\xcf\xd3\0\0\0\0\0\0\0", 10);
    QTest::newRow("description longer than its field")
        << line("psDescription.0", "Hex-STRING: " + hex_of("0123456789AB")) << "description"
        << QByteArray("0123456789");
    // The 14 characters are read as a date and time in UTC, and the expected value is the 32-bit
    // count that the decoder gives for them.
    QTest::newRow("start time in UTC")
        << line("stTestStartTime.0", "Hex-STRING: " + hex_of("14052024103000"))
        << "standard_test_first_start" << le32(1715682600u);
    // Text that is not a valid date leaves the field's old bytes in place instead of writing 0.
    QTest::newRow("start time not a date") << line("stShortTestStartTime.0", "Hex-STRING: " + hex_of("99999999999999"))
                                           << "short_test_first_start" << kept("short_test_first_start");
    // MAC parts are decimal, not hex, so 26 becomes 0x1A and 135 becomes 0x87. Five parts are
    // refused, and the field is kept.
    QTest::newRow("MAC as decimal parts") << line("stMACAddress.0", "STRING: \"0:26:135:1:2:3\"")
                                          << "mac_address" << QByteArray("\x00\x1a\x87\x01\x02\x03", 6);
    QTest::newRow("MAC of five parts") << line("stMACAddress.0", "STRING: \"0:26:135:1:2\"")
                                       << "mac_address" << kept("mac_address");
    QTest::newRow("IP address") << line("stIPaddress.0", "STRING: \"192.168.1.20\"")
                                << "ip_address" << QByteArray("\xc0\xa8\x01\x14");
    // The mask arrives as Hex-STRING but holds dotted text, and it is decoded the same way as a
    // STRING.
    QTest::newRow("IP address read as hex") << line("stNetworkMask.0", "Hex-STRING: " + hex_of("255.255.255.0"))
                                            << "network_mask" << QByteArray("\xff\xff\xff\x00", 4);
    // A part above 255 refuses the whole address. Under decode the old four bytes remain.
    QTest::newRow("IP part above 255") << line("stNetworkGateway.0", "STRING: \"192.168.1.300\"")
                                       << "gateway" << kept("gateway");
    // Trap servers 1 to 3 share one field, four bytes each. Server 2 takes bytes 4 to 7, and
    // server 4 has a field of its own.
    QByteArray traps = kept("trap_server_ip_1_3");
    traps.replace(4, 4, QByteArray("\x0a\x00\x00\x05", 4));
    QTest::newRow("trap server 2") << line("stSNMPTrap2ServerIP.0", "Hex-STRING: " + hex_of("10.0.0.5"))
                                   << "trap_server_ip_1_3" << traps;
    QTest::newRow("trap server 4") << line("stSNMPTrap4ServerIP.0", "Hex-STRING: " + hex_of("10.0.0.6"))
                                   << "trap_server_ip_4" << QByteArray("\x0a\x00\x00\x06", 4);
    QTest::newRow("user name cut to its field")
        << line("stSNMPOperatorName.0", "Hex-STRING: " + hex_of("operator_longer")) << "snmp_operator_name"
        << QByteArray("operator_l");
    // An empty quoted value clears the whole 10-byte name to zeros.
    QTest::newRow("user name padded") << line("stSNMPEngineerName.0", "\"\"") << "snmp_engineer_name"
                                      << QByteArray(10, '\0');
    // secrets are never stored, whatever the agent sends
    QTest::newRow("community not stored")
        << line("stSNMPReadComunity.0", "Hex-STRING: " + hex_of("public")) << "read_community"
        << kept("read_community");
    // With nothing but the version line, summer_time is still written as 0. This is the one field
    // that fields lets change beside the row's own field.
    QTest::newRow("summer time cleared") << QByteArray() << "summer_time" << le16(0);
}

void Test_Snmp_Settings_Decoder::fields()
{
    QFETCH(QByteArray, output);
    QFETCH(QString, field);
    QFETCH(QByteArray, bytes);
    // Starting from the filled image makes an untouched field keep its pattern, so any extra write
    // shows up in the loop below.
    Settings_File_Image image = filled_image();
    const Settings_File_Image before = image;
    const Snmp_Settings_Result result = decode(version_ok + output, image);
    QVERIFY(!result.outdated);
    QCOMPARE(image.field_bytes(field.toLatin1().constData()), bytes);
    // nothing else changed but the summer time, which SNMP never carries
    for (const Settings_Field &f : Settings_Field_Table::fields())
        if (f.name != field && qstrcmp(f.name, "summer_time") != 0)
            QVERIFY2(image.field_bytes(f) == before.field_bytes(f), f.name);
    // Bytes 4 to 9 are compared directly as well, in addition to the per-field loop.
    QCOMPARE(image.bytes_at(4, 6), before.bytes_at(4, 6));
}

void Test_Snmp_Settings_Decoder::flags_in_any_order()
{
    // the flag objects of a word arrive in any order and reach the image all the same
    const QByteArray flags = integer("stBlockElementControl.0", 1) + integer("stBatteryFuseBySW.0", 1)
                             + integer("stIndBatShuntEnable.0", 0) + integer("stBoostEnable.0", 1)
                             + integer("stLightProtectionEnable.0", 1)
                             + integer("stLightProtectionMode.0", 0) + integer("stEnableWEB.0", 1)
                             + integer("stSNMPTrap4Enable.0", 1) + integer("stEnableModbus.0", 0);
    // A default image with a few bits set beforehand. The read must clear or set each bit its
    // objects name and leave the rest.
    Settings_File_Image image;
    image.set_value("battery_flags", 0x8000 | 0x4);
    image.set_value("mains_flags", 0x2);
    image.set_value("monitoring_flags", 0x1001);
    decode(version_ok + flags, image);
    // 0x8004 becomes 0x801E: 0x10, 0x8 and 0x2 are added and 0x8000 and 0x4 are kept.
    QCOMPARE(image.value("battery_flags"), qint64(0x8000 | 0x10 | 0x8 | 0x4 | 0x2));
    // 0x2 becomes 0x4: the earlier bit is cleared and a new one is set.
    QCOMPARE(image.value("mains_flags"), qint64(0x4));
    // 0x1001 becomes 0x0C01: 0x1000 is cleared, 0x0800 and 0x0400 are set, and 0x0001 stays.
    QCOMPARE(image.value("monitoring_flags"), qint64(0x0001 | 0x0800 | 0x0400));
}

void Test_Snmp_Settings_Decoder::addresses_read_or_not_data()
{
    // an IP address the agent gives that is no dotted quad is not read: its editor is off and
    // its field as never read, never 0.0.0.0 ready to be written back
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QByteArray>("bytes");
    // read_image resets every field the answer does not write to its default, which here is four
    // zero bytes. So unread rows expect zeros, not the filled pattern.
    const QByteArray none(4, '\0');
    QTest::newRow("read/IP address") << line("stIPaddress.0", "STRING: \"10.0.30.1\"") << "stIPaddress"
                                     << "ip_address" << true << QByteArray("\x0a\x00\x1e\x01", 4);
    QTest::newRow("read/all zeros") << line("stNetworkGateway.0", "STRING: \"0.0.0.0\"") << "stNetworkGateway"
                                    << "gateway" << true << none;
    QTest::newRow("not read/a part above 255") << line("stIPaddress.0", "STRING: \"10.0.300.1\"") << "stIPaddress"
                                               << "ip_address" << false << none;
    QTest::newRow("not read/three parts") << line("stNetworkMask.0", "STRING: \"255.255.0\"") << "stNetworkMask"
                                          << "network_mask" << false << none;
    QTest::newRow("not read/no numbers") << line("stNetworkGateway.0", "STRING: \"a.b.c.d\"") << "stNetworkGateway"
                                         << "gateway" << false << none;
    QTest::newRow("not read/empty") << line("stIPaddress.0", "\"\"") << "stIPaddress" << "ip_address" << false
                                    << none;
    QTest::newRow("not read/trap server part above 255")
        << line("stSNMPTrap4ServerIP.0", "Hex-STRING: " + hex_of("10.0.0.500")) << "stSNMPTrap4ServerIP"
        << "trap_server_ip_4" << false << none;
    // a MAC address of five parts writes nothing, its editor stays on
    QTest::newRow("read/MAC of five parts") << line("stMACAddress.0", "STRING: \"0:26:135:1:2\"") << "stMACAddress"
                                            << "mac_address" << true << QByteArray(6, '\0');
}

void Test_Snmp_Settings_Decoder::addresses_read_or_not()
{
    QFETCH(QByteArray, output);
    QFETCH(QString, object);
    QFETCH(QString, field);
    QFETCH(bool, read);
    QFETCH(QByteArray, bytes);
    Settings_File_Image image = filled_image();
    // read_image takes a list of answers and reports through has() whether an object was read,
    // which decides whether its editor is on.
    const Snmp_Settings_Result result = Snmp_Settings_Decoder::read_image({version_ok + output}, image);
    QCOMPARE(result.has(object), read);
    QCOMPARE(image.field_bytes(field.toLatin1().constData()), bytes);
}

void Test_Snmp_Settings_Decoder::a_read_keeps_nothing_of_an_earlier_one_data()
{
    QTest::addColumn<QByteArray>("float_voltage"); // how the agent answers for it
    QTest::addColumn<qint64>("value");
    // Only the row that sends the object gets 5400. Every way of answering without a value leaves
    // the field at its default, 0.
    QTest::newRow("sent") << integer("stFloatVoltage.0", 5400) << qint64(5400);
    QTest::newRow("group without such object")
        << line("psBatterySettings", Snmp_Output::no_such_object) << qint64(0);
    QTest::newRow("no such instance")
        << line("stFloatVoltage.0", Snmp_Output::no_such_instance) << qint64(0);
    QTest::newRow("end of the view") << line("psBatterySettings", Snmp_Output::end_of_view)
                                     << qint64(0);
    QTest::newRow("not in the output") << QByteArray() << qint64(0);
}

void Test_Snmp_Settings_Decoder::a_read_keeps_nothing_of_an_earlier_one()
{
    // another controller's image was read before: what this agent does not send is as never
    // read, what it sends is its own
    QFETCH(QByteArray, float_voltage);
    QFETCH(qint64, value);
    Settings_File_Image image = filled_image();
    const Snmp_Settings_Result result = Snmp_Settings_Decoder::read_image(
        {version_ok + integer("psSerial.0", 70413) + float_voltage}, image);
    QVERIFY(!result.outdated);
    // value != 0 stands for "was sent", which holds because only the sent row has a non-zero
    // value.
    QCOMPARE(result.has("stFloatVoltage"), value != 0);
    QCOMPARE(image.value("float_voltage"), value);
    QCOMPARE(image.value("serial_number"), qint64(70413));
    // every other field as never read, as those SNMP never carries
    for (const Settings_Field &f : Settings_Field_Table::fields())
        if (qstrcmp(f.name, "float_voltage") != 0 && qstrcmp(f.name, "serial_number") != 0)
            QVERIFY2(image.field_bytes(f) == Settings_File_Image().field_bytes(f), f.name);
}

void Test_Snmp_Settings_Decoder::missing_objects_write_nothing()
{
    // Three groups or objects are answered without values, one with a value, one with a secret,
    // and one with a value followed by an end-of-view line.
    const QByteArray output =
        version_ok
        + line("psSerial.0", Snmp_Output::no_such_instance)
        + line("psBatterySettings", Snmp_Output::no_such_object)
        + line("psDZUSettings", Snmp_Output::end_of_view)
        + integer("stLoadFusesNumber.0", 12)
        + line("stSNMPWriteComunity.0", "Hex-STRING: " + hex_of("private"))
        // a value and then the end of the view under the same name: the value counts
        + integer("stDryContactsMode.0", 5) + line("stDryContactsMode.0", Snmp_Output::end_of_view);
    Settings_File_Image image = filled_image();
    const Settings_File_Image before = image;
    const Snmp_Settings_Result result = decode(output, image);
    // Objects answered with no_such_instance, no_such_object or end_of_view leave the filled
    // bytes, because decode writes nothing for them.
    QCOMPARE(image.value("serial_number"), before.value("serial_number"));
    QCOMPARE(image.value("float_voltage"), before.value("float_voltage"));
    QCOMPARE(image.value("rectifier_flags"), before.value("rectifier_flags"));
    QCOMPARE(image.value("load_device_count"), qint64(12));
    QCOMPARE(image.value("dry_contact_normal_states"), qint64(5));
    // present: exactly what came with a value, whichever way the agent told the rest
    QSet<QString> present{"psProtocolVer", "stLoadFusesNumber", "stSNMPWriteComunity",
                          "stDryContactsMode"};
    // present lists only objects that came with a value. The write community counts even though
    // its bytes are never stored.
    QCOMPARE(result.present, present);
    QVERIFY(!result.has("stFloatVoltage"));
    // No alarm-mask object appears in this answer, so the masks count as absent.
    QVERIFY(result.masks_absent);
}

void Test_Snmp_Settings_Decoder::protocol_version_data()
{
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<bool>("outdated");
    // 501 is the lowest version accepted. 500, 0, an instance answered without a value and a
    // missing line are all refused.
    QTest::newRow("501") << integer("psProtocolVer.0", 501) << false;
    QTest::newRow("500") << integer("psProtocolVer.0", 500) << true;
    QTest::newRow("0") << integer("psProtocolVer.0", 0) << true;
    QTest::newRow("missing") << line("psProtocolVer.0", Snmp_Output::no_such_instance) << true;
    QTest::newRow("not in the answer") << QByteArray() << true;
}

void Test_Snmp_Settings_Decoder::protocol_version()
{
    QFETCH(QByteArray, version);
    QFETCH(bool, outdated);
    Settings_File_Image image = filled_image();
    const Settings_File_Image before = image;
    const Snmp_Settings_Result result =
        decode(integer("stFloatVoltage.0", 4800) + version + integer("a1LoadFuses3.0", 1), image);
    QCOMPARE(result.outdated, outdated);
    // a refused read changes nothing at all
    QCOMPARE(image.bytes() == before.bytes(), outdated);
    if (!outdated)
        QCOMPARE(image.value("float_voltage"), qint64(4800));
}

void Test_Snmp_Settings_Decoder::masks_from_every_object()
{
    // every mask object as the agent lists it, from a full image: the eight blocks come back,
    // bit for bit where a bit has an object
    Settings_File_Image source = filled_image();
    QByteArray output = version_ok;
    // Each column's block of the source is turned into one INTEGER object per row, named by the
    // table.
    for (int column = 0; column < Event_Mask_Table::column_count; ++column) {
        const QByteArray set = source.alarm_mask(column);
        for (int row = 0; row < Event_Mask_Table::row_count; ++row) {
            // Row 0 stands for the first four bytes as one value: 1 if any of them is non-zero,
            // otherwise 0. Every other row sends the single bit the table maps it to.
            const int value = row == 0 ? int(quint8(set[0]) != 0 || set[1] || set[2] || set[3])
                                       : int(Event_Mask_Table::row_bit(set, row));
            output += integer(Event_Mask_Table::object_name(row, column).toLatin1(), value);
        }
    }
    // Decoding starts from a default image, so only what the mask objects write shows up.
    Settings_File_Image image;
    const Snmp_Settings_Result result = decode(output, image);
    QVERIFY(!result.masks_absent);
    for (int column = 0; column < Event_Mask_Table::column_count; ++column) {
        // Expected keeps only the bits that have an object, with byte 0 set to 0 or 1 from the
        // same any-of-four-bytes test.
        QByteArray expected = Event_Mask_Table::rows_only(source.alarm_mask(column));
        const QByteArray source_set = source.alarm_mask(column);
        expected[0] = char(source_set[0] || source_set[1] || source_set[2] || source_set[3]);
        QCOMPARE(image.alarm_mask(column), expected);
    }
}

void Test_Snmp_Settings_Decoder::mask_objects_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("value");

    // Bit 9 of the word at byte 4 is bit 1 of byte 5, so the value is 0x02. For breaker 17, bit 19
    // lands in byte 6 as 0x08.
    QTest::newRow("r3 load breaker 7: bit 9 of word +4") << integer("r3LoadFuses7.0", 1) << 4 << 5 << 0x02;
    QTest::newRow("a2 rectifier 65: bit 0 of word +28") << integer("a2DZU65Alarm.0", 1) << 1 << 28 << 0x01;
    // whole names: breaker 17 is not breaker 1, the test is not the failed test
    QTest::newRow("a1 load breaker 17, not 1") << integer("a1LoadFuses17.0", 1) << 0 << 4 << 0x01;
    QTest::newRow("a1 load breaker 17: bit 19") << integer("a1LoadFuses17.0", 1) << 0 << 6 << 0x08;
    // The battery-test object sets 0x40 in byte 12 and must not touch byte 15.
    QTest::newRow("a1 battery test only") << integer("a1BatteryTest.0", 1) << 0 << 15 << 0x00;
    QTest::newRow("a1 battery test bit") << integer("a1BatteryTest.0", 1) << 0 << 12 << 0x40;
    // The controller error fills the whole first word, so any non-zero value, here 5, gives 1 in
    // byte 0.
    QTest::newRow("controller error: the whole word") << integer("r6InternallError.0", 5) << 7 << 0 << 1;
    QTest::newRow("relay 5 BMS link") << integer("r5BatteryBMSComFail.0", 1) << 6 << 55 << 0x80;
    // A value that is not a number clears the object's bit, so the preset 0x01 in byte 4 becomes
    // 0.
    QTest::newRow("a value that is no number clears")
        << line("a1LoadUnderVoltageAlarm.0", "STRING: \"on\"") << 0 << 4 << 0x00;
}

void Test_Snmp_Settings_Decoder::mask_objects()
{
    QFETCH(QByteArray, output);
    QFETCH(int, column);
    QFETCH(int, byte);
    QFETCH(int, value);
    Settings_File_Image image;
    // Each mask block is 56 bytes. Presetting byte 4 to 0x01 lets a row show that a bit was
    // cleared or left alone.
    image.set_alarm_mask(0, QByteArray(56, '\0').replace(4, 1, "\x01"));
    decode(version_ok + output, image);
    QCOMPARE(int(quint8(image.alarm_mask(column).at(byte))), value);
}

void Test_Snmp_Settings_Decoder::masks_group_absent()
{
    // Both ways of answering the mask group without objects must leave all eight blocks untouched,
    // while the float voltage in the same answer is still read.
    for (const QByteArray &text : {Snmp_Output::end_of_view, Snmp_Output::no_such_object}) {
        Settings_File_Image image = filled_image();
        const Settings_File_Image before = image;
        const Snmp_Settings_Result result =
            decode(version_ok + line("psAlarmsMasks", text) + integer("stFloatVoltage.0", 5400), image);
        QVERIFY(result.masks_absent);
        for (int column = 0; column < Event_Mask_Table::column_count; ++column)
            QCOMPARE(image.alarm_mask(column), before.alarm_mask(column));
    }
}

// The tests need no application object, and the .moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_APPLESS_MAIN(Test_Snmp_Settings_Decoder)
#include "test_snmp_settings_decoder.moc"
