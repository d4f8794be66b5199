// The connection cache "kd7con.bin": byte layout, round trip, truncated and corrupt files.

#include "app/Connection_Cache.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray hex(const char *text)
{
    // Spaces only group the digits for reading and are removed before the hex becomes bytes.
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// "10.0.0.5", "1502", null, "пк1", 1, 2, 1
const char *const sample_hex =
    "00000010 0031 0030 002e 0030 002e 0030 002e 0035"
    " 00000008 0031 0035 0030 0032"
    " ffffffff"
    " 00000006 043f 043a 0031"
    " 00000001 00000002 00000001";

// The values the sample bytes hold. The SNMP address is kept null so the layout's null case is
// covered.
Connection_Cache sample()
{
    Connection_Cache cache;
    cache.params.modbus_address = QStringLiteral("10.0.0.5");
    cache.params.modbus_port = QStringLiteral("1502");
    cache.params.snmp_address = QString();
    cache.params.snmp_port = QStringLiteral("пк1");
    cache.snmp_version_index = 1;
    cache.snmp_auth_index = 2;
    cache.snmp_priv_index = 1;
    return cache;
}

// Flattened into lists so a single QCOMPARE checks all strings, or all indexes, at once.
QStringList strings_of(const Connection_Cache &c)
{
    return {c.params.modbus_address, c.params.modbus_port, c.params.snmp_address,
            c.params.snmp_port};
}

QList<int> ints_of(const Connection_Cache &c)
{
    return {c.snmp_version_index, c.snmp_auth_index, c.snmp_priv_index};
}

bool write_file(const QString &path, const QByteArray &data)
{
    QFile f(path);
    // True only when the whole buffer was written.
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

} // namespace

Q_DECLARE_METATYPE(Connection_Cache::Read_Result)

class Test_Connection_Cache : public QObject
{
    Q_OBJECT

private slots:
    void encode_matches_layout()
    {
        QCOMPARE(sample().encode(), hex(sample_hex));
    }

    void decode_layout_and_null_string()
    {
        Connection_Cache cache;
        QCOMPARE(cache.decode(hex(sample_hex)), Connection_Cache::Read_Result::Complete);
        QCOMPARE(strings_of(cache), strings_of(sample()));
        // Null, not just empty: the decoder keeps the distinction the bytes record.
        QVERIFY(cache.params.snmp_address.isNull());
        QCOMPARE(ints_of(cache), ints_of(sample()));
        // read back and written again, byte for byte
        QCOMPARE(cache.encode(), hex(sample_hex));
    }

    void file_round_trip()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + "/zelmor/KRD-7_Control";
        Connection_Cache written = sample();
        // Empty but not null, the case beside the sample's null address.
        written.params.snmp_address = QStringLiteral("");
        written.snmp_version_index = 0;
        QVERIFY(written.write(folder)); // creates the missing folders
        QFile f(folder + "/kd7con.bin");
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file holds exactly encode()'s bytes and nothing more.
        QCOMPARE(f.readAll(), written.encode());
        f.close();

        Connection_Cache read;
        QCOMPARE(read.read(folder + "/kd7con.bin"), Connection_Cache::Read_Result::Complete);
        QCOMPARE(strings_of(read), strings_of(written));
        QVERIFY(!read.params.snmp_address.isNull()); // empty, not null, as written
        QCOMPARE(ints_of(read), ints_of(written));

        // a second write replaces the file whole
        Connection_Cache shorter;
        // A default cache encodes shorter than the one before, so leftover bytes would show if
        // write only overwrote the start.
        QVERIFY(shorter.write(folder));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), shorter.encode());
    }

    void truncated_keeps_what_was_read_data()
    {
        // Each row cuts the sample to length bytes and lists what decode must keep: values read in
        // full keep their content, the rest stay at defaults.
        QTest::addColumn<int>("length");
        QTest::addColumn<QStringList>("strings");
        QTest::addColumn<QList<int>>("ints");
        const QList<int> zeros = {0, 0, 0};
        QTest::newRow("empty file") << 0 << QStringList{"", "", "", ""} << zeros;
        QTest::newRow("inside first count") << 2 << QStringList{"", "", "", ""} << zeros;
        QTest::newRow("inside first string") << 11 << QStringList{"", "", "", ""} << zeros;
        QTest::newRow("after first string")
            << 20 << QStringList{"10.0.0.5", "", "", ""} << zeros;
        QTest::newRow("inside fourth string")
            << 40 << QStringList{"10.0.0.5", "1502", "", ""} << zeros;
        QTest::newRow("after the strings")
            << 46 << QStringList{"10.0.0.5", "1502", "", "пк1"} << zeros;
        // An int cut short leaves the earlier ones set: 56 bytes keeps 1 and 2 but not the last
        // index.
        QTest::newRow("after first int")
            << 50 << QStringList{"10.0.0.5", "1502", "", "пк1"} << QList<int>{1, 0, 0};
        QTest::newRow("inside last int")
            << 56 << QStringList{"10.0.0.5", "1502", "", "пк1"} << QList<int>{1, 2, 0};
    }

    void truncated_keeps_what_was_read()
    {
        QFETCH(int, length);
        QFETCH(QStringList, strings);
        QFETCH(QList<int>, ints);
        const QByteArray full = hex(sample_hex);
        // Pins the sample's length so every row length above falls inside it.
        QCOMPARE(full.size(), 58);
        Connection_Cache cache;
        // Any cut before the last value ends gives Truncated, an empty input included.
        QCOMPARE(cache.decode(full.left(length)), Connection_Cache::Read_Result::Truncated);
        QCOMPARE(strings_of(cache), strings);
        QCOMPARE(ints_of(cache), ints);
    }

    void corrupt_falls_back_to_defaults_data()
    {
        QTest::addColumn<QByteArray>("data");
        // A valid 4-byte string, used to put a broken value in a later position.
        const QByteArray good_first = hex("00000004 0031 0032");
        // Rows give a byte count that cannot hold whole UTF-16 units, counts far past the data, a
        // string that fits the data but is longer than the decoder accepts, and bad values after
        // good ones; each must give Corrupt rather than Truncated.
        QTest::newRow("odd byte count") << hex("00000003 0031 00");
        QTest::newRow("huge count, short file") << hex("7ffffffe 0031 0032 0033");
        QTest::newRow("count beyond any address")
            << hex("00001000") + QByteArray(0x1000, '\0') + hex("00000000 00000000 00000000");
        QTest::newRow("second string corrupt") << good_first + hex("00000005 0031 0032 00");
        QTest::newRow("fourth string huge")
            << good_first + good_first + good_first + hex("fffffff0 0031");
    }

    void corrupt_falls_back_to_defaults()
    {
        QFETCH(QByteArray, data);
        Connection_Cache cache;
        // A stale value shows that Corrupt resets every field to its default, not only the fields
        // it reached.
        cache.params.modbus_address = "stale";
        QCOMPARE(cache.decode(data), Connection_Cache::Read_Result::Corrupt);
        // The extra parentheses keep the braces' commas from splitting the macro arguments.
        QCOMPARE(strings_of(cache), (QStringList{"", "", "", ""}));
        QCOMPARE(ints_of(cache), (QList<int>{0, 0, 0}));
    }

    void read_files()
    {
        QTemporaryDir dir;
        Connection_Cache cache;
        cache.params.modbus_address = "stale";
        // A missing file also resets the stale value.
        QCOMPARE(cache.read(dir.path() + "/none.bin"), Connection_Cache::Read_Result::Missing);
        QCOMPARE(strings_of(cache), (QStringList{"", "", "", ""}));

        // far bigger than any cache: refused without being decoded
        const QString big = dir.path() + "/big.bin";
        QVERIFY(write_file(big, hex(sample_hex) + QByteArray(100000, '\x01')));
        // Corrupt even though the file starts with a valid sample.
        QCOMPARE(cache.read(big), Connection_Cache::Read_Result::Corrupt);
        QCOMPARE(ints_of(cache), (QList<int>{0, 0, 0}));

        // trailing bytes after the seven values are ignored
        const QString longer = dir.path() + "/longer.bin";
        QVERIFY(write_file(longer, hex(sample_hex) + hex("00000000")));
        // Complete: decoding stops after the seventh value.
        QCOMPARE(cache.read(longer), Connection_Cache::Read_Result::Complete);
        QCOMPARE(strings_of(cache), strings_of(sample()));

        // a directory cannot be read as the cache
        QCOMPARE(cache.read(dir.path()), Connection_Cache::Read_Result::Missing);
    }

    void write_failure_keeps_nothing_half_written()
    {
        QTemporaryDir dir;
        // the folder cannot be made: a file stands where a parent folder should be
        QVERIFY(write_file(dir.path() + "/zelmor", "x"));
        // write logs this debug text when it cannot make the folder; ignoreMessage also fails the
        // test if that exact text never appears.
        QTest::ignoreMessage(QtDebugMsg,
                             qPrintable("Не удалось создать папку " + dir.path()
                                        + "/zelmor/KRD-7_Control"));
        QVERIFY(!sample().write(dir.path() + "/zelmor/KRD-7_Control"));

        // the folder is there but the file name is taken by a folder: the write fails
        const QString folder = dir.path() + "/ok";
        QVERIFY(QDir().mkpath(folder + "/kd7con.bin"));
        QVERIFY(!sample().write(folder));
        // The folder in the file's place survives the failed write.
        QVERIFY(QFileInfo(folder + "/kd7con.bin").isDir());
    }

    void folder_under_home()
    {
        // Both come from static functions, so no cache instance is needed.
        QCOMPARE(Connection_Cache::folder_path(), QDir::homePath() + "/zelmor/KRD-7_Control");
        QCOMPARE(Connection_Cache::file_name(), QStringLiteral("kd7con.bin"));
    }
};

QTEST_GUILESS_MAIN(Test_Connection_Cache)
#include "test_connection_cache.moc"
