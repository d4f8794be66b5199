// The settings images: the decoder of the read image, the serializer of the write image and the
// settings file record.
#include "link/Device_Settings.h"
#include "link/Settings_Field_Table.h"
#include "link/Settings_File_Image.h"
#include "link/Settings_Read_Image.h"
#include "link/Settings_Register_Image.h"
#include "link/Settings_Write_Flags.h"
#include "link/serialize_settings.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// A seeded generator gives the same bytes for a seed on every run, so any failure can be repeated.
QByteArray random_bytes(int size, quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray bytes(size, '\0');
    for (char &c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}

// the secret byte ranges and the read-only values of a settings file
const QVector<QPair<int, int>> file_zero_ranges = {
    {4, 6}, {14, 4}, {1344, 6}, {1472, 20}, {1570, 20}, {1600, 20}, {1630, 20}, {1654, 6}};

// Ranges are half-open, [first, first + second). Image 4..9 and 1654..1659 are the read-only
// values; the rest are secret fields, with each adjacent pair of 10-byte secrets, such as the two
// communities at 1472, merged into one 20-byte range.
bool in_zero_range(int offset)
{
    for (const auto &r : file_zero_ranges) {
        if (offset >= r.first && offset < r.first + r.second)
            return true;
    }
    return false;
}

} // namespace

// The read image holds registers from 0x5000 as they arrive, the file image holds the decoded
// values and a magic, and the write image holds registers from 0x3000 built from the record.
class Test_Settings_Images : public QObject
{
    Q_OBJECT
private slots:
    void serializer_worked_examples();
    void decoder_places_values_in_host_order();
    void read_decode_serialize_round_trip();
    void short_read_zeroes_the_rest();
    void record_follows_the_image();
    void file_record_never_holds_secrets();
    void file_load_never_takes_secrets();
};

void Test_Settings_Images::serializer_worked_examples()
{
    Device_Settings settings;
    // The header lies below record offset 4, so it never reaches the wire bytes.
    settings.set_value("header", 0x11223344);
    settings.set_value("serial_number", 1000);
    settings.set_field_bytes("description", "ABC");
    settings.set_value("time_zone_code", -48);
    settings.set_value("standard_test_first_start", 0x12345678);
    // column 0 of the alarm masks: its second word is 64 bits wide
    settings.set_uint64_at(32, 0x0102030405060708ull);

    // out starts non-empty; its size of exactly 1762 = 881 × 2 afterwards shows it is replaced,
    // not appended to.
    QByteArray out("left over");
    serialize_settings(out, settings);
    QCOMPARE(out.size(), 1762);
    // Registers go out high byte first, and the 32-bit serial number high word first: 1000 =
    // 0x000003E8.
    QCOMPARE(out.left(4), QByteArray("\x00\x00\x03\xE8", 4));
    // The 64-bit word at record 32 lands at wire byte 32 − 4 = 28, most significant byte first.
    QCOMPARE(out.mid(32 - 4, 8), QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08", 8));

    const Settings_Register_Image image = Settings_Register_Image::from_settings(settings);
    QCOMPARE(image.size(), 881);
    QCOMPARE(image.at_register(0x3000), quint16(0));
    QCOMPARE(image.at_register(0x3001), quint16(1000));
    QCOMPARE(image.at_register(0x3004), quint16(0xFFD0));
    // Text keeps its byte order: 'A' and 'B' form 0x4142, and 'C' with a zero pad forms 0x4300.
    QCOMPARE(image.at_register(0x3006), quint16(0x4142));
    QCOMPARE(image.at_register(0x3007), quint16(0x4300));
    QCOMPARE(image.at_register(0x32F2), quint16(0x1234));
    QCOMPARE(image.at_register(0x32F3), quint16(0x5678));
    QCOMPARE(image.value(Settings_Field_Table::field("time_zone_code")), qint64(-48));
    QCOMPARE(image.value(Settings_Field_Table::field("standard_test_first_start")), qint64(0x12345678));
    QCOMPARE(image.field_bytes(Settings_Field_Table::field("description")), QByteArray("ABC\0\0\0\0\0\0\0", 10));
    QCOMPARE(image.wire_bytes(), out);
    // words takes an index counted from 0x3000, not a register number: index 1 is 0x3001 (1000),
    // then 0x3002, the zero menu password.
    QCOMPARE(image.words(0x3001 - 0x3000, 2), (QVector<quint16>{1000, 0}));
}

void Test_Settings_Images::decoder_places_values_in_host_order()
{
    // Read byte r lands at image offset r + 4; each register arrives high byte first.
    QByteArray read(1774, '\0');
    read[0] = char(0xFF); read[1] = char(0xFE);                         // register 0x5000
    read[2] = 0x01; read[3] = 0x02; read[4] = 0x03; read[5] = 0x04;     // 0x5001, 0x5002
    read[6] = 0x00; read[7] = 0x00; read[8] = 0x03; read[9] = char(0xE8); // serial number
    read[10] = 'P'; read[11] = 'W';                                     // menu password
    const int t_min = 1174 - 4;                                         // temperature_min
    read[t_min] = char(0xFF); read[t_min + 1] = char(0x85);
    read[1650] = char(0x80); read[1653] = 0x7F;                         // 0x5339, 0x533A
    read[1772] = 0x12; read[1773] = 0x34;                               // 0x5376, low half of a 32-bit word

    Settings_File_Image image;
    image.set_uint32_at(0, Settings_File_Magic);
    QVERIFY(Settings_Read_Image::decode(read, image));
    QCOMPARE(image.magic(), Settings_File_Magic); // offsets 0..3 untouched
    const auto &ro = Settings_Field_Table::read_only_values();
    // ro[0], from read bytes 0..1, is signed 16-bit, so 0xFFFE gives −2; ro[1] is the 4-byte value
    // from read bytes 2..5.
    QCOMPARE(image.read_only_value(ro[0]), qint64(-2));
    QCOMPARE(image.read_only_value(ro[1]), qint64(0x01020304));
    // ro[2] holds four signed bytes, each its own element: element 0 comes from read byte 1650
    // (0x80, so −128) and element 3 from read byte 1653.
    QCOMPARE(image.read_only_value(ro[2], 0), qint64(-128));
    QCOMPARE(image.read_only_value(ro[2], 3), qint64(0x7F));
    QCOMPARE(image.value("serial_number"), qint64(1000));
    // The decoded serial number sits at image 10 in host byte order, here E8 03 00 00, the reverse
    // of its order on the wire.
    QCOMPARE(image.bytes_at(10, 4), QByteArray("\xE8\x03\x00\x00", 4));
    // Text is copied byte for byte, not swapped within registers.
    QCOMPARE(image.field_bytes("menu_password"), QByteArray("PW\0\0", 4));
    QCOMPARE(image.value("temperature_min"), qint64(-123));
    // The last 32-bit word of alarm column 7 starts at image 1774; its high register is zero and
    // its low register 0x5376 carries 0x1234.
    QCOMPARE(image.bytes_at(1774, 4), QByteArray("\x34\x12\x00\x00", 4));
    QCOMPARE(Settings_Read_Image::encode(image), read);
}

void Test_Settings_Images::read_decode_serialize_round_trip()
{
    for (quint32 seed : {1u, 2u, 77u}) {
        const QByteArray read = random_bytes(1774, seed);
        Settings_File_Image image;
        QVERIFY(Settings_Read_Image::decode(read, image));
        // encode must rebuild the exact read bytes from the decoded image, here for random data.
        QCOMPARE(Settings_Read_Image::encode(image), read);

        Device_Settings settings;
        // take_from_image copies the record out of the file image and leaves the read-only values
        // behind.
        settings.take_from_image(image);
        QByteArray written;
        serialize_settings(written, settings);
        // the write image is the read image less its six read-only registers
        QCOMPARE(written, read.mid(6, 1650 - 6) + read.mid(1656));

        // a write with no edit and no flag sends every register it writes as it was read
        const Settings_Register_Image registers = Settings_Register_Image::from_settings(settings);
        // Default flags: every secret register is left out.
        const Settings_Write_Flags flags;
        int written_registers = 0;
        for (int w = 0; w < registers.size(); ++w) {
            const int reg = 0x3000 + w;
            if (!flags.writes_register(reg))
                continue;
            ++written_registers;
            const int d = 4 + 2 * w;
            // Turns the word index back into a register to read from: w = 1 gives record 6, image
            // 12, register 0x5004, read bytes 8 and 9.
            const int read_at = 2 * (Settings_Layout::read_register(Settings_Layout::image_offset(d)) - 0x5000);
            const quint16 expected = quint16((quint8(read[read_at]) << 8) | quint8(read[read_at + 1]));
            QCOMPARE(registers.word(w), expected);
        }
        // 881 write registers less the 45 secret ones.
        QCOMPARE(written_registers, 881 - 45);
    }
}

void Test_Settings_Images::short_read_zeroes_the_rest()
{
    const QByteArray full = random_bytes(1774, 5);
    Settings_File_Image image;
    // Filling with 0xAA lets untouched bytes be told from zeroed ones.
    image.set_bytes_at(0, 1778, QByteArray(1778, '\xAA'));
    // 200 bytes are fewer than the 1774 a full read needs, so decode reports failure but still
    // fills in what arrived.
    QVERIFY(!Settings_Read_Image::decode(full.left(200), image));

    // image offsets 4..203 arrived; the 32-bit word at 202 only in part
    Settings_File_Image whole;
    Settings_Read_Image::decode(full, whole);
    QCOMPARE(image.bytes_at(0, 4), QByteArray(4, '\xAA'));
    QCOMPARE(image.bytes_at(4, 198), whole.bytes_at(4, 198));
    // The full read has non-zero bytes at 202, so the zero check below proves clearing, not
    // chance.
    QVERIFY(whole.bytes_at(202, 4) != QByteArray(4, '\0'));
    // The 4-byte word at image 202 needs read bytes 198..201, of which only 198 and 199 arrived; a
    // partial word is zeroed along with everything after it.
    QCOMPARE(image.bytes_at(202, 1778 - 202), QByteArray(1778 - 202, '\0'));

    // surplus bytes are ignored
    Settings_File_Image longer;
    // 1784 bytes still decode: the 10 surplus bytes are dropped, and the result matches the
    // exact-size read.
    QVERIFY(Settings_Read_Image::decode(full + QByteArray(10, '\x01'), longer));
    QCOMPARE(longer.bytes(), whole.bytes());

    // nothing read: every value 0
    QVERIFY(!Settings_Read_Image::decode(QByteArray(), image));
    // This also clears the bytes that the earlier 200-byte read had filled in.
    QCOMPARE(image.bytes_at(4, 1774), QByteArray(1774, '\0'));
}

void Test_Settings_Images::record_follows_the_image()
{
    Settings_File_Image image;
    image.set_bytes_at(0, 1778, random_bytes(1778, 9));
    Device_Settings settings;
    settings.take_from_image(image);
    QCOMPARE(settings.bytes_at(0, 4), image.bytes_at(0, 4));
    // Record 4..1647 comes from image 10..1653, and record 1648 onward from image 1660 onward,
    // skipping six read-only bytes each time.
    QCOMPARE(settings.bytes_at(4, 1644), image.bytes_at(10, 1644));
    QCOMPARE(settings.bytes_at(1648, 118), image.bytes_at(1660, 118));
    for (const Settings_Field &f : Settings_Field_Table::fields())
        QCOMPARE(settings.field_bytes(f), image.field_bytes(f));
    // a field named by its record offset is found in either image
    QCOMPARE(image.position_of(942), 948);
    QCOMPARE(image.position_of(1710), 1722);
    QCOMPARE(image.uint16_at(image.position_of(942)), settings.uint16_at(942));
    QCOMPARE(image.alarm_mask(7), settings.alarm_mask(7));
    QCOMPARE(image.alarm_mask(7), image.bytes_at(1722, 56));
}

void Test_Settings_Images::file_record_never_holds_secrets()
{
    // from_bytes fills the 1766-byte record; file_record adds the magic and leaves the read-only
    // values and secrets zero.
    const Device_Settings settings = Device_Settings::from_bytes(random_bytes(1766, 11));
    const Settings_File_Image file = Settings_File_Image::file_record(settings);
    QCOMPARE(file.size(), 1778);
    // These first four bytes are the file magic that has_file_magic checks.
    QCOMPARE(file.bytes_at(0, 4), QByteArray("\x7F\x9A\x54\x03", 4));
    QVERIFY(file.has_file_magic());
    for (int i = 4; i < 1778; ++i) {
        if (in_zero_range(i))
            QCOMPARE(file.uint8_at(i), quint8(0));
        else
            QCOMPARE(file.uint8_at(i), settings.uint8_at(Settings_Layout::settings_offset(i)));
    }

    // clearing the secrets of an image zeroes exactly the ten secret fields
    Settings_File_Image image;
    image.set_bytes_at(0, 1778, QByteArray(1778, '\x33'));
    // clear_secrets and clear_read_only_values together must zero exactly the ranges in
    // file_zero_ranges and keep every other 0x33.
    image.clear_secrets();
    image.clear_read_only_values();
    for (int i = 0; i < 1778; ++i)
        QCOMPARE(image.uint8_at(i), quint8(in_zero_range(i) ? 0 : 0x33));
}

void Test_Settings_Images::file_load_never_takes_secrets()
{
    Settings_File_Image image;
    const QByteArray before = random_bytes(1778, 3);
    image.set_bytes_at(0, 1778, before);

    QByteArray file = random_bytes(1778, 4);
    // Random first bytes carry no magic, so the load is refused.
    QVERIFY(!image.load_file_bytes(file)); // no magic
    file.replace(0, 4, QByteArray("\x7F\x9A\x54\x03", 4));
    // A file one byte short of 1778 is refused too, and neither refusal changes the image.
    QVERIFY(!image.load_file_bytes(file.left(1777)));
    QCOMPARE(image.bytes(), before);

    // Bytes beyond 1778 are ignored. On success the image takes the file, except that the secret
    // and read-only ranges become zero instead of keeping either the file's or the old image's
    // bytes.
    QVERIFY(image.load_file_bytes(file + "tail"));
    for (int i = 0; i < 1778; ++i)
        QCOMPARE(image.uint8_at(i), in_zero_range(i) ? quint8(0) : quint8(file[i]));
}

QTEST_GUILESS_MAIN(Test_Settings_Images)
#include "test_settings_images.moc"
