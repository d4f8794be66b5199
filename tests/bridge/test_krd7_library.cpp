// The krd7 device library on its own: finding, the handle, one frame per read and write, and
// the bound on every wait.
#include "bridge/Frozen_Peer.h"
#include "bridge/Seqpacket_Peer.h"
#include "platform/krd7/krd7.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <vector>

// Test slots for the device library; init points the library at a socket file in a temporary
// directory through KRD7_DEVICE, and each slot starts its own peer on that path when it needs one.
class Test_Krd7_Library : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void find_and_open();
    void find_switches();
    void unopened_handle_is_refused();
    void read_keeps_late_frame_for_next_read();
    void read_timeout_cap();
    void connect_to_a_frozen_device_is_bounded_data();
    void connect_to_a_frozen_device_is_bounded();
    void connect_bound_defaults_to_10_s();

private:
    // Asks find for room for one device and opens only when find succeeds and counts exactly one;
    // otherwise the value-initialised handle comes back, which the library refuses with
    // KRD7_ERROR_HANDLE.
    krd7_handle open_device();

    // Kept for the whole object, so the socket files of all slots share one directory that is
    // removed with the object.
    QTemporaryDir dir_;
    QString path_;
};

void Test_Krd7_Library::init()
{
    // A socket name per slot keeps the peer of one slot from being found by the next.
    path_ = dir_.filePath(QString("dev-%1.sock").arg(QTest::currentTestFunction()));
    qputenv("KRD7_DEVICE", path_.toLocal8Bit());
    // Each switch is cleared before every slot, so a slot that fails before unsetting its switch
    // can't change the next one.
    qunsetenv("KRD7_TEST_FIND_FAIL");
    qunsetenv("KRD7_TEST_COUNT_CHANGES");
    qunsetenv("KRD7_READ_TIMEOUT_MS");
    qunsetenv("KRD7_CONNECT_TIMEOUT_MS");
}

void Test_Krd7_Library::cleanup()
{
    qunsetenv("KRD7_DEVICE");
}

krd7_handle Test_Krd7_Library::open_device()
{
    krd7_device_info list[1];
    int32_t count = 0;
    krd7_handle handle{};
    if (krd7_find(list, 1, &count) == KRD7_OK && count == 1)
        krd7_open(list, &handle);
    return handle;
}

void Test_Krd7_Library::find_and_open()
{
    int32_t count = -1;
    // With no peer listening, even a count-only find reports not found.
    QCOMPARE(krd7_find(nullptr, 0, &count), int32_t(KRD7_ERROR_NOT_FOUND));

    // The peer answers every frame with the frame itself.
    Seqpacket_Peer peer(path_, [](const QByteArray &frame, int) { return Peer_Answer{frame, 0}; });
    QVERIFY(peer.listening());
    QCOMPARE(krd7_find(nullptr, 0, &count), int32_t(KRD7_OK));
    QCOMPARE(count, 1);

    std::vector<krd7_device_info> list(3);
    // The 0x5A fill shows which entries find actually wrote.
    std::memset(list.data(), 0x5A, list.size() * sizeof(krd7_device_info));
    QCOMPARE(krd7_find(list.data(), 3, &count), int32_t(KRD7_OK));
    QCOMPARE(count, 1);
    QCOMPARE(QString::fromLocal8Bit(list[0].path), path_);
    QCOMPARE(uchar(list[1].path[0]), uchar(0x5A));  // only the devices found are filled

    krd7_handle handle{};
    QCOMPARE(krd7_open(list.data(), &handle), int32_t(KRD7_OK));
    const uint8_t frame[] = {0x06, 0x04, 0x00, 0x00, 0x00, 0x11};
    uint32_t written = 0;
    // A 6-byte frame is written whole and written reports all 6 bytes.
    QCOMPARE(krd7_write(handle, frame, sizeof(frame), &written, 10000), int32_t(KRD7_OK));
    QCOMPARE(written, uint32_t(sizeof(frame)));

    // the echo comes back as one frame, cut to the size asked for
    uint8_t buffer[8] = {};
    uint32_t received = 0;
    // Asking for 4 of the 6 echoed bytes gives received 4; bytes 4 to 7 stay zero, so the frame's
    // last two bytes (00 11) were dropped, not written past the size.
    QCOMPARE(krd7_read(handle, buffer, 4, &received, 10000), int32_t(KRD7_OK));
    QCOMPARE(received, uint32_t(4));
    QCOMPARE(QByteArray(reinterpret_cast<char *>(buffer), 8).toHex(), QByteArray("0604000000000000"));
    QCOMPARE(krd7_close(handle), int32_t(KRD7_OK));
    // The peer saw exactly one frame, equal to the one written.
    QCOMPARE(peer.frames(), QList<QByteArray>{QByteArray(reinterpret_cast<const char *>(frame), 6)});
}

void Test_Krd7_Library::find_switches()
{
    Seqpacket_Peer peer(path_);
    QVERIFY(peer.listening());
    int32_t count = 0;

    qputenv("KRD7_TEST_FIND_FAIL", "1");
    // With the fail switch, find fails although a peer listens.
    QVERIFY(krd7_find(nullptr, 0, &count) != KRD7_OK);
    qunsetenv("KRD7_TEST_FIND_FAIL");

    qputenv("KRD7_TEST_COUNT_CHANGES", "1");
    // With the count switch, a count-only find reports 1 but the next find with capacity 1 reports
    // 2, so count can exceed the capacity given.
    QCOMPARE(krd7_find(nullptr, 0, &count), int32_t(KRD7_OK));
    QCOMPARE(count, 1);
    krd7_device_info list[2];
    std::memset(list, 0, sizeof(list));
    QCOMPARE(krd7_find(list, 1, &count), int32_t(KRD7_OK));
    QCOMPARE(count, 2);
    QCOMPARE(list[1].path[0], '\0');  // never beyond the capacity
}

void Test_Krd7_Library::unopened_handle_is_refused()
{
    // an all-zero handle must never reach descriptor 0
    const krd7_handle zero{};
    const uint8_t frame[] = {0x06, 0x03, 0x40, 0x00, 0x00, 0x02};
    uint8_t buffer[4] = {};
    uint32_t n = 99;
    // written starts at 99 and must be set to 0 even when the handle is refused.
    QCOMPARE(krd7_write(zero, frame, sizeof(frame), &n, 100), int32_t(KRD7_ERROR_HANDLE));
    QCOMPARE(n, uint32_t(0));
    QCOMPARE(krd7_read(zero, buffer, sizeof(buffer), &n, 100), int32_t(KRD7_ERROR_HANDLE));
    QCOMPARE(krd7_close(zero), int32_t(KRD7_ERROR_HANDLE));

    // no device: the open fails and leaves a handle that is refused the same way
    krd7_handle handle;
    // The 0x33 fill makes a handle the failed open would otherwise leave as non-zero garbage.
    std::memset(&handle, 0x33, sizeof(handle));
    krd7_device_info list[1];
    // A zeroed list gives an empty device path, so the open can't succeed.
    std::memset(list, 0, sizeof(list));
    QVERIFY(krd7_open(list, &handle) != KRD7_OK);
    QCOMPARE(krd7_write(handle, frame, sizeof(frame), &n, 100), int32_t(KRD7_ERROR_HANDLE));
}

void Test_Krd7_Library::read_keeps_late_frame_for_next_read()
{
    Seqpacket_Peer peer(path_, [](const QByteArray &, int) {
        return Peer_Answer{QByteArray::fromHex("061041000005"), 400};
    });
    QVERIFY(peer.listening());
    const krd7_handle handle = open_device();
    const uint8_t frame[] = {0x11, 0x10, 0x41, 0x00};
    // A null written pointer is accepted.
    QCOMPARE(krd7_write(handle, frame, sizeof(frame), nullptr, 1000), int32_t(KRD7_OK));

    uint8_t buffer[16] = {};
    // received starts at 7; the timed-out read sets it to 0 and leaves the buffer untouched.
    uint32_t received = 7;
    QCOMPARE(krd7_read(handle, buffer, sizeof(buffer), &received, 100), int32_t(KRD7_ERROR_TIMEOUT));
    QCOMPARE(received, uint32_t(0));
    QCOMPARE(QByteArray(reinterpret_cast<char *>(buffer), 16), QByteArray(16, '\0'));

    // The frame that arrived after the first read gave up is returned by this read, not dropped.
    QCOMPARE(krd7_read(handle, buffer, sizeof(buffer), &received, 2000), int32_t(KRD7_OK));
    QCOMPARE(QByteArray(reinterpret_cast<char *>(buffer), int(received)).toHex(), QByteArray("061041000005"));
    krd7_close(handle);
}

void Test_Krd7_Library::read_timeout_cap()
{
    Seqpacket_Peer peer(path_);
    QVERIFY(peer.listening());
    const krd7_handle handle = open_device();
    // Set after the open; the cap cuts the 10000 ms asked for down to 150.
    qputenv("KRD7_READ_TIMEOUT_MS", "150");
    uint8_t buffer[4] = {};
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(krd7_read(handle, buffer, sizeof(buffer), nullptr, 10000), int32_t(KRD7_ERROR_TIMEOUT));
    // At least 150 ms shows the cap is waited out; under 2000 ms shows the 10000 ms asked for was
    // not.
    QVERIFY2(timer.elapsed() >= 150 && timer.elapsed() < 2000, QByteArray::number(timer.elapsed()));
    krd7_close(handle);
}

void Test_Krd7_Library::connect_to_a_frozen_device_is_bounded_data()
{
    // Each row bounds a different call that has to connect: a count-only find, a find into a list,
    // and an open.
    QTest::addColumn<QString>("call");
    QTest::newRow("count") << "count";
    QTest::newRow("list") << "list";
    QTest::newRow("open") << "open";
}

void Test_Krd7_Library::connect_to_a_frozen_device_is_bounded()
{
    QFETCH(QString, call);

    Frozen_Peer peer(path_);
    QVERIFY(peer.frozen());
    qputenv("KRD7_CONNECT_TIMEOUT_MS", "200");
    krd7_device_info list[1];
    std::memset(list, 0, sizeof(list));
    const QByteArray path = path_.toLocal8Bit();
    // The copy carries no terminator; the earlier zero fill supplies it.
    std::memcpy(list[0].path, path.constData(), size_t(path.size()));
    int32_t count = 0;
    krd7_handle handle;
    std::memset(&handle, 0x33, sizeof(handle));

    QElapsedTimer timer;
    timer.start();
    int32_t result = KRD7_OK;
    if (call == "count")
        result = krd7_find(nullptr, 0, &count);
    else if (call == "list")
        result = krd7_find(list, 1, &count);
    else
        result = krd7_open(list, &handle);
    const qint64 elapsed = timer.elapsed();

    QCOMPARE(result, int32_t(KRD7_ERROR_NOT_FOUND));
    // 195 leaves 5 ms of timer slack under the 200 ms bound.
    QVERIFY2(elapsed >= 195 && elapsed < 2000, QByteArray::number(elapsed));
    if (call == "open") {
        // the handle of a failed open is refused, it never reaches a descriptor
        const uint8_t frame[] = {0x06, 0x03, 0x40, 0x00, 0x00, 0x02};
        QCOMPARE(krd7_write(handle, frame, sizeof(frame), nullptr, 100), int32_t(KRD7_ERROR_HANDLE));
    }
    QVERIFY(peer.frozen());  // the bound gave up; the device did not get unstuck
}

void Test_Krd7_Library::connect_bound_defaults_to_10_s()
{
    // without the test switch the connect waits the library's 10 s, and no longer
    Frozen_Peer peer(path_);
    QVERIFY(peer.frozen());
    int32_t count = 0;
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(krd7_find(nullptr, 0, &count), int32_t(KRD7_ERROR_NOT_FOUND));
    // 9990 to 12000 ms: the full 10 s bound with a little slack each way.
    QVERIFY2(timer.elapsed() >= 9990 && timer.elapsed() < 12000, QByteArray::number(timer.elapsed()));
}

QTEST_GUILESS_MAIN(Test_Krd7_Library)
#include "test_krd7_library.moc"
