// The real dravex with the krd7 library against a stand-in controller on a seqpacket socket.
#include "bridge/Dravex_Runner.h"
#include "bridge/Dravex_Texts.h"
#include "bridge/Frozen_Peer.h"
#include "bridge/Seqpacket_Peer.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstring>
#include <memory>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Dravex_Texts::krd7_not_found;
using Dravex_Texts::write_failed_line;

QByteArray hex(const char *text)
{
    // fromHex skips characters that are not hex digits, so the spaces inside the expected frames
    // only group bytes.
    return QByteArray::fromHex(text);
}

// A reply frame: the head, then data bytes counting up, to the given total length.
QByteArray reply(const char *head, int length)
{
    // For example, reply("250422", 37) is the three head bytes followed by 34 data bytes 01, 08,
    // 0F, and so on. A head already at or past the length is kept whole and not cut.
    QByteArray frame = QByteArray::fromHex(head);
    for (int i = 0; frame.size() < length; ++i)
        frame.append(char(i * 7 + 1));
    return frame;
}

QByteArray zeros(int n)
{
    // What a run prints when no reply arrives: the print length, all zero.
    return QByteArray(n, '\0');
}

// Hex of every frame, joined by '|'.
QString wire(const QList<QByteArray> &frames)
{
    // Comparing one joined string rather than lists makes a failure show every frame on both
    // sides.
    QStringList parts;
    for (const QByteArray &f : frames)
        parts << QString::fromLatin1(f.toHex(' '));
    return parts.join(" | ");
}

}

// Needed so that QFETCH can carry Dravex_Stdout through a data column.
Q_DECLARE_METATYPE(Dravex_Stdout)

class Test_Dravex_Exchange : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void exchanges_data();
    void exchanges();
    void truncated_replies_data();
    void truncated_replies();
    void silent_controller_data();
    void silent_controller();
    void late_reply_is_taken_by_the_poll();
    void reply_at_the_first_read_waits_once();
    void poll_is_bounded();
    void not_found_data();
    void not_found();
    void failed_frame_write_prints_error();
    void frozen_device_data();
    void frozen_device();
    void refused_lines_data();
    void refused_lines();
    void closed_stdout_data();
    void closed_stdout();

private:
    // Lies in the row's own temporary directory, so rows never share a socket.
    QString socket_path() const { return dir_->filePath("krd7.sock"); }
    void start_peer(Seqpacket_Peer::Responder responder);
    // KRD7_DEVICE always points at the socket, replacing any value of that key passed in more.
    QMap<QString, QString> device_env(const QMap<QString, QString> &more = {}) const;

    std::unique_ptr<QTemporaryDir> dir_;
    // Stays null in tests that never start a peer, such as frozen_device and the not_found rows
    // without one.
    std::unique_ptr<Seqpacket_Peer> peer_;
};

void Test_Dravex_Exchange::init()
{
    // QtTest calls this before every data row, so each row gets a fresh directory.
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void Test_Dravex_Exchange::cleanup()
{
    // The peer goes first, so its thread is joined and its socket unlinked while the directory
    // still exists.
    peer_.reset();
    dir_.reset();
}

void Test_Dravex_Exchange::start_peer(Seqpacket_Peer::Responder responder)
{
    peer_ = std::make_unique<Seqpacket_Peer>(socket_path(), std::move(responder));
    // Fails the row if the path was too long or bind or listen failed.
    QVERIFY(peer_->listening());
}

QMap<QString, QString> Test_Dravex_Exchange::device_env(const QMap<QString, QString> &more) const
{
    QMap<QString, QString> env = more;
    env.insert("KRD7_DEVICE", socket_path());
    return env;
}

void Test_Dravex_Exchange::exchanges_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QList<QByteArray>>("frames");   // expected on the wire, in order
    QTest::addColumn<QList<QByteArray>>("replies");  // the controller's answer to each
    QTest::addColumn<QByteArray>("out");

    using L = QList<QByteArray>;
    // Each reply is as long as the print length that the frames test expects for the same line
    // (37, 203, 31, 33, 131), so these rows print the reply unchanged.
    const QByteArray input17 = reply("250422", 37);
    const QByteArray holding100 = reply("CB03C8", 203);
    const QByteArray events = reply("1F141C0D06", 31);
    const QByteArray point = reply("2114 1E 1D06", 33);
    const QByteArray test = reply("83148081 7F06", 131);

    QTest::newRow("exchange/read input") << "read 6 4 0 17" << L{hex("060400000011")} << L{input17} << input17;
    QTest::newRow("exchange/read holding") << "read 6 3 20480 100" << L{hex("060350000064")} << L{holding100} << holding100;
    // A one-register read prints 5 bytes, so the 7-byte reply is cut to its first five.
    QTest::newRow("exchange/read reply too long") << "read 6 4 0 1" << L{hex("060400000001")}
        << L{hex("07040400010203")} << hex("0704040001");
    // Four bytes arrive where five are due, and the command prints the error text instead.
    QTest::newRow("exchange/read reply cut short") << "read 6 4 0 2" << L{hex("060400000002")}
        << L{hex("05040200")} << Dravex_Texts::error;
    // A 3-byte exception reply is padded with zeros to the 7 bytes that a two-register read
    // prints.
    QTest::newRow("exchange/read exception") << "read 6 4 9999 2" << L{hex("0604270F0002")}
        << L{hex("038402")} << hex("03840200000000");
    QTest::newRow("exchange/eventlog") << "eventlog 2 100 101" << L{hex("11140E0600020064000606000200650006")}
        << L{events} << events;
    QTest::newRow("exchange/eventlog 0") << "eventlog 0" << L{hex("031400")} << L{hex("031400")} << hex("031400");
    QTest::newRow("exchange/point_one") << "point_one 16 1 5" << L{hex("0A14070600100005000E")} << L{point} << point;
    QTest::newRow("exchange/tests") << "tests 3 1 2" << L{hex("0A14070600030002003F")} << L{test} << test;
    QTest::newRow("exchange/open_write") << "open_write" << L{hex("060340000002")}
        << L{hex("07030412345678")} << hex("07030412345678");
    QTest::newRow("exchange/write echo printed") << "write 12288 2 1 515" << L{hex("0B10300000020400010203")}
        << L{hex("061030000002")} << hex("061030000002");
    QTest::newRow("exchange/write 0 registers") << "write 12288 0" << L{hex("07103000000000")}
        << L{hex("061030000000")} << hex("061030000000");
    // The short exception reply is padded to the 6 bytes that every write prints.
    QTest::newRow("exchange/write exception") << "write 12288 1 7" << L{hex("09103000000102 0007")}
        << L{hex("039002")} << hex("039002000000");
    QTest::newRow("exchange/close_write") << "close_write 0 0 0 0 49 50 51 52 53 54"
        << L{hex("1310400000060C00000000313233343536 0001")} << L{hex("061040000006")} << hex("061040000006");
    QTest::newRow("exchange/close_write refused") << "close_write 0 0 0 0 49 50 51 52 53 55"
        << L{hex("1310400000060C00000000313233343537 0001")} << L{hex("039003")} << hex("039003000000");
    QTest::newRow("exchange/set_date_time") << "set_date_time 49 50 51 52 53 54 101 2 3 4"
        << L{hex("111041000005 0A 313233343536 65020304")} << L{hex("061041000005")} << hex("061041000005");
    QTest::newRow("exchange/ab_work") << "ab_work 1 2 3 4 5 6 300" << L{hex("0F10420000040801020304050600 2C")}
        << L{hex("061042000004")} << hex("061042000004");
    QTest::newRow("exchange/contactors_hand_change") << "contactors_hand_change 1 2 3 4 5 6 5"
        << L{hex("0F10470000040801020304050600 05")} << L{hex("061047000004")} << hex("061047000004");
    // Poll commands keep going: both frames are sent in order and the outputs are joined.
    QTest::newRow("exchange/two poll commands") << "ab_work 1 2 3 4 5 6 1 contactors_hand_change 1 2 3 4 5 6 2"
        << L{hex("0F104200000408010203040506 0001"), hex("0F104700000408010203040506 0002")}
        << L{hex("061042000004"), hex("061047000004")} << hex("061042000004 061047000004");
    // The second read is never sent, which matches the dispatch row "first read only".
    QTest::newRow("exchange/first read only") << "read 6 4 0 17 read 6 4 256 34" << L{hex("060400000011")}
        << L{input17} << input17;
    // Command words are case-sensitive, so nothing is sent and nothing is printed.
    QTest::newRow("exchange/no command word") << "Read 6 4 0 17" << L{} << L{} << QByteArray();
    QTest::newRow("exchange/no arguments") << "" << L{} << L{} << QByteArray();
}

void Test_Dravex_Exchange::exchanges()
{
    QFETCH(QString, line);
    QFETCH(QList<QByteArray>, frames);
    QFETCH(QList<QByteArray>, replies);
    QFETCH(QByteArray, out);

    // Answers frame i with replies[i]; any later frame gets silence.
    start_peer([replies](const QByteArray &, int index) {
        return Peer_Answer{index < replies.size() ? replies.at(index) : QByteArray(), 0};
    });
    // SkipEmptyParts makes the empty line run dravex with no arguments at all.
    const Dravex_Run run = Dravex_Runner::run(line.split(' ', Qt::SkipEmptyParts), device_env());

    QVERIFY(run.exited_normally);
    QCOMPARE(run.exit_code, 0);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(wire(peer_->frames()), wire(frames));
    QCOMPARE(run.out.toHex(' '), out.toHex(' '));
    // Checked only when no frame is due, to show that dravex did not even connect.
    if (frames.isEmpty())
        QCOMPARE(peer_->connections(), 0);
}

void Test_Dravex_Exchange::truncated_replies_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QList<QByteArray>>("replies");  // the controller's answer to each frame
    QTest::addColumn<int>("delay_ms");               // the answers come this much later
    QTest::addColumn<QByteArray>("out");

    using L = QList<QByteArray>;
    struct Kind {
        const char *name;
        const char *line;
        QByteArray reply;  // the whole reply frame
    };
    // The order matters: indexes 0 to 4 are the reads, 5 to 7 the settings session and 8 to 10 the
    // poll commands.
    const Kind kinds[] = {
        {"read", "read 6 4 0 17", reply("250422", 37)},
        {"eventlog", "eventlog 2 100 101", reply("1F141C0D06", 31)},
        {"point_one", "point_one 16 1 5", reply("2114 1E 1D06", 33)},
        {"tests", "tests 3 1 2", reply("83148081 7F06", 131)},
        {"read exception", "read 6 4 9999 2", hex("038402")},
        {"open_write", "open_write", hex("07030412345678")},
        {"write", "write 12288 2 1 515", hex("061030000002")},
        {"close_write", "close_write 0 0 0 0 49 50 51 52 53 54", hex("061040000006")},
        {"set_date_time", "set_date_time 49 50 51 52 53 54 101 2 3 4", hex("061041000005")},
        {"ab_work", "ab_work 1 2 3 4 5 6 3", hex("061042000004")},
        {"contactors_hand_change", "contactors_hand_change 1 2 3 4 5 6 5", hex("061047000004")},
    };
    // the length byte alone, the head cut, half the frame, all but the last byte
    // three groups: the reads, the settings session, the poll commands
    for (const Kind &k : kinds) {
        // The group comes from the element's position in kinds, found by pointer difference.
        const char *group = &k - kinds < 5 ? "cut reads" : &k - kinds < 8 ? "cut session" : "cut commands";
        const int size = k.reply.size();
        // For a 37-byte reply the cuts are 1, 2, 18 and 36. For a 3-byte reply they are 1, 2, 1,
        // 2, which the sort and unique reduce to 1, 2. The sort is needed because unique only
        // drops adjacent repeats.
        QList<int> cuts{1, 2, size / 2, size - 1};
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        for (int cut : cuts) {
            // Names a row like "cut reads/read, 18 of 37 bytes"; every cut must print the error
            // text.
            QTest::addRow("%s/%s, %d of %d bytes", group, k.name, cut, size)
                << QString(k.line) << L{k.reply.left(cut)} << 0 << Dravex_Texts::error;
        }
    }
    // as many bytes as the read prints, but fewer than the frame announces
    QTest::newRow("cut reads/read, cut at the printed length") << "read 6 4 0 1" << L{hex("0704040001")} << 0
        << Dravex_Texts::error;
    // the poll takes the cut frame after reads that found nothing
    QTest::newRow("cut commands/set_date_time, late cut reply") << "set_date_time 1 2 3 4 5 6 7 8 9 10" << L{hex("061041")}
        << 1200 << Dravex_Texts::error;
    // each command of a poll line is judged on its own
    QTest::newRow("cut commands/second poll command cut") << "ab_work 1 2 3 4 5 6 1 contactors_hand_change 1 2 3 4 5 6 2"
        << L{hex("061042000004"), hex("0610")} << 0 << hex("061042000004") + Dravex_Texts::error;
    // The cut first reply gives the error text, and the second command still prints its own reply
    // after it.
    QTest::newRow("cut commands/first poll command cut") << "ab_work 1 2 3 4 5 6 1 contactors_hand_change 1 2 3 4 5 6 2"
        << L{hex("06104200"), hex("061047000004")} << 0 << Dravex_Texts::error + hex("061047000004");
}

void Test_Dravex_Exchange::truncated_replies()
{
    QFETCH(QString, line);
    QFETCH(QList<QByteArray>, replies);
    QFETCH(int, delay_ms);
    QFETCH(QByteArray, out);

    // The same delay applies to every answer of the row.
    start_peer([replies, delay_ms](const QByteArray &, int index) {
        return Peer_Answer{index < replies.size() ? replies.at(index) : QByteArray(), delay_ms};
    });
    // a late reply: short reads, so that the poll finds nothing a few times first
    const QMap<QString, QString> cap{{"KRD7_READ_TIMEOUT_MS", "200"}};
    // Plain split is enough here because the lines have single spaces. The short read timeout is
    // applied only to delayed rows.
    const Dravex_Run run = Dravex_Runner::run(line.split(' '), device_env(delay_ms > 0 ? cap : QMap<QString, QString>()));

    QVERIFY(run.exited_normally);
    QCOMPARE(run.exit_code, 0);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.out.toHex(' '), out.toHex(' '));
    // One frame per expected reply: a cut reply is never answered by sending the frame again.
    QCOMPARE(peer_->frames().size(), replies.size());
    if (delay_ms > 0)
        QVERIFY2(run.elapsed_ms >= delay_ms, QByteArray::number(run.elapsed_ms));
}

void Test_Dravex_Exchange::silent_controller_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QByteArray>("out");

    // The print length of an eventlog is 3 + 14 per record: 0 gives 3, 2 gives 31, 15 gives 213
    // and 18 gives 255.
    QTest::newRow("silent/read") << "read 6 4 0 17" << zeros(37);
    QTest::newRow("silent/eventlog 0") << "eventlog 0" << zeros(3);
    QTest::newRow("silent/eventlog 15") << "eventlog 15 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15" << zeros(213);
    QTest::newRow("silent/point_one") << "point_one 16 1 5" << zeros(33);
    QTest::newRow("silent/tests") << "tests 1 1 0" << zeros(131);
    QTest::newRow("silent/open_write") << "open_write" << zeros(7);
    QTest::newRow("silent/write") << "write 12288 1 5" << zeros(6);
}

void Test_Dravex_Exchange::silent_controller()
{
    QFETCH(QString, line);
    QFETCH(QByteArray, out);

    start_peer({});
    // A 300 ms read bound keeps the silent runs short.
    const Dravex_Run run = Dravex_Runner::run(line.split(' '), device_env({{"KRD7_READ_TIMEOUT_MS", "300"}}));

    QVERIFY(run.exited_normally);
    QCOMPARE(run.exit_code, 0);
    QCOMPARE(run.out.toHex(' '), out.toHex(' '));
    // Exactly one frame: silence brings no second try.
    QCOMPARE(peer_->frames().size(), 1);
}

void Test_Dravex_Exchange::late_reply_is_taken_by_the_poll()
{
    // the answer comes after several reads have timed out; one frame only is ever sent
    start_peer([](const QByteArray &, int) { return Peer_Answer{hex("061040000006"), 1700}; });
    // With 200 ms reads and the answer 1700 ms late, several reads find nothing before the poll
    // takes the reply; the run must end within 5 s.
    const Dravex_Run run = Dravex_Runner::run({"close_write", "0", "0", "0", "0", "1", "2", "3", "4", "5", "6"},
                                              device_env({{"KRD7_READ_TIMEOUT_MS", "200"}}));

    QCOMPARE(run.exit_code, 0);
    QCOMPARE(run.out.toHex(' '), hex("061040000006").toHex(' '));
    QCOMPARE(peer_->frames().size(), 1);
    QVERIFY2(run.elapsed_ms >= 1700 && run.elapsed_ms < 5000, QByteArray::number(run.elapsed_ms));
}

void Test_Dravex_Exchange::reply_at_the_first_read_waits_once()
{
    start_peer([](const QByteArray &, int) { return Peer_Answer{hex("061042000004"), 0}; });
    const Dravex_Run run = Dravex_Runner::run({"ab_work", "1", "2", "3", "4", "5", "6", "2"}, device_env());

    QCOMPARE(run.out.toHex(' '), hex("061042000004").toHex(' '));
    // Even an answer ready at once keeps the run between 500 and 1000 ms.
    QVERIFY2(run.elapsed_ms >= 500 && run.elapsed_ms < 1000, QByteArray::number(run.elapsed_ms));
}

void Test_Dravex_Exchange::poll_is_bounded()
{
    // a controller that never answers: after 10 s the six bytes are printed as they stand
    start_peer({});
    // The peer stays silent, so only the 10 s bound ends the poll; the test allows up to 11.5 s.
    const Dravex_Run run = Dravex_Runner::run({"set_date_time", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"},
                                              device_env());

    QVERIFY(run.exited_normally);
    QCOMPARE(run.exit_code, 0);
    QCOMPARE(run.out.toHex(' '), zeros(6).toHex(' '));
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(peer_->frames().size(), 1);
    QVERIFY2(run.elapsed_ms >= 10000 && run.elapsed_ms < 11500, QByteArray::number(run.elapsed_ms));
}

void Test_Dravex_Exchange::not_found_data()
{
    QTest::addColumn<bool>("peer");
    QTest::addColumn<QString>("device");  // "" leaves KRD7_DEVICE unset
    QTest::addColumn<QString>("switch_name");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QByteArray>("out");

    // A poll line with two commands, so the not-found paths are checked for a line that would send
    // more than one frame.
    const QString poll_line = "set_date_time 1 2 3 4 5 6 7 8 9 10 ab_work 1 2 3 4 5 6 1";
    const QByteArray usb_not_found = Dravex_Texts::usb_not_found;
    // The device variable names a path where nothing was ever created, since no peer is started.
    QTest::newRow("absent/no socket") << false << "socket" << "" << "read 6 4 0 17" << usb_not_found;
    QTest::newRow("absent/no device variable") << false << "" << "" << "open_write" << usb_not_found;
    QTest::newRow("absent/socket file without listener") << false << "stale" << "" << "eventlog 0" << usb_not_found;
    // The switch rows start a listening peer and set the named variable to "1"; the count-change
    // rows expect the krd7 text instead of the USB one.
    QTest::newRow("absent/find fails") << true << "socket" << "KRD7_TEST_FIND_FAIL" << "read 6 4 0 17" << usb_not_found;
    QTest::newRow("absent/find fails, poll line") << true << "socket" << "KRD7_TEST_FIND_FAIL" << poll_line << usb_not_found;
    QTest::newRow("absent/count changes") << true << "socket" << "KRD7_TEST_COUNT_CHANGES" << "write 1 1 1" << krd7_not_found;
    QTest::newRow("absent/count changes, poll line") << true << "socket" << "KRD7_TEST_COUNT_CHANGES" << poll_line
                                              << krd7_not_found;
}

void Test_Dravex_Exchange::not_found()
{
    QFETCH(bool, peer);
    QFETCH(QString, device);
    QFETCH(QString, switch_name);
    QFETCH(QString, line);
    QFETCH(QByteArray, out);

    if (peer)
        start_peer([](const QByteArray &, int) { return Peer_Answer{hex("061041000005"), 0}; });
    QMap<QString, QString> env;
    if (device == "socket") {
        env.insert("KRD7_DEVICE", socket_path());
    } else if (device == "stale") {
        // a socket file whose listener is gone
        const int fd = socket(AF_UNIX, SOCK_SEQPACKET, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = socket_path().toLocal8Bit();
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        QCOMPARE(bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
        close(fd);
        // Makes sure the row tests a present file and not a missing path.
        QVERIFY(QFileInfo::exists(socket_path()));
        env.insert("KRD7_DEVICE", socket_path());
    }
    if (!switch_name.isEmpty())
        env.insert(switch_name, "1");
    const Dravex_Run run = Dravex_Runner::run(line.split(' '), env);

    QVERIFY(run.exited_normally);
    QCOMPARE(run.exit_code, 0);
    QCOMPARE(run.out.toHex(' '), out.toHex(' '));
    QCOMPARE(run.err, QByteArray());
    // Zero frames: a device that cannot be found is never written to.
    if (peer)
        QCOMPARE(peer_->frames().size(), 0);
}

void Test_Dravex_Exchange::failed_frame_write_prints_error()
{
    // a frame of no bytes cannot go out: the read command prints "ERROR" and nothing else
    start_peer([](const QByteArray &, int) { return Peer_Answer{reply("250422", 37), 0}; });
    const Dravex_Run run = Dravex_Runner::run({"read", "0", "4", "0", "17"},
                                              device_env({{"KRD7_READ_TIMEOUT_MS", "200"}}));

    QCOMPARE(run.exit_code, 0);
    QCOMPARE(run.out, QByteArray("ERROR"));
    QCOMPARE(peer_->frames().size(), 0);
}

void Test_Dravex_Exchange::frozen_device_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("frozen/read") << "read 6 4 0 17";
    QTest::newRow("frozen/poll command") << "set_date_time 1 2 3 4 5 6 7 8 9 10";
}

void Test_Dravex_Exchange::frozen_device()
{
    // a device socket that never accepts: the count query gives up at the connect bound
    QFETCH(QString, line);

    // The peer must already be blocking connects, or the timing below would test nothing.
    Frozen_Peer peer(socket_path());
    QVERIFY(peer.frozen());
    // The 300 ms connect bound sets the lower edge of the elapsed check; 3000 ms leaves room for
    // start-up.
    const Dravex_Run run = Dravex_Runner::run(line.split(' '), device_env({{"KRD7_CONNECT_TIMEOUT_MS", "300"}}));

    QVERIFY(run.exited_normally);
    QCOMPARE(run.exit_code, 0);
    QCOMPARE(run.out, Dravex_Texts::usb_not_found);
    QCOMPARE(run.err, QByteArray());
    QVERIFY2(run.elapsed_ms >= 300 && run.elapsed_ms < 3000, QByteArray::number(run.elapsed_ms));
}

void Test_Dravex_Exchange::refused_lines_data()
{
    QTest::addColumn<QString>("line");

    // 125 values, " 0 1 ... 124", so the count rows fail on the count limit and not on missing
    // arguments.
    QString values;
    for (int i = 0; i < 125; ++i)
        values += " " + QString::number(i);
    QTest::newRow("refused/read missing") << "read 6 4 0";
    QTest::newRow("refused/read 127 registers") << "read 6 4 0 127";
    QTest::newRow("refused/read 300 bytes sent") << "read 300 4 0 1";
    QTest::newRow("refused/eventlog 19") << "eventlog 19" + values;
    QTest::newRow("refused/eventlog few records") << "eventlog 2 100";
    QTest::newRow("refused/point_one 37") << "point_one 16 37" + values;
    QTest::newRow("refused/tests missing N") << "tests 16";
    QTest::newRow("refused/write 125") << "write 12288 125" + values;
    QTest::newRow("refused/write few values") << "write 12288 3 1 2";
    QTest::newRow("refused/close_write short") << "close_write 1 2 3 4 5 6 7 8 9";
    QTest::newRow("refused/set_date_time short") << "set_date_time 1 2 3 4 5 6";
    QTest::newRow("refused/ab_work short") << "ab_work 1 2 3 4 5 6";
    QTest::newRow("refused/contactors short") << "contactors_hand_change 1";
    QTest::newRow("refused/second command short") << "ab_work 1 2 3 4 5 6 1 set_date_time 1";
}

void Test_Dravex_Exchange::refused_lines()
{
    QFETCH(QString, line);

    start_peer([](const QByteArray &, int) { return Peer_Answer{hex("061042000004"), 0}; });
    const Dravex_Run run = Dravex_Runner::run(line.split(' '), device_env());

    QVERIFY(run.exited_normally);
    QCOMPARE(run.exit_code, 0);
    QCOMPARE(run.out, QByteArray());
    // Exactly one line that starts with "Error: " and nothing on stdout.
    QVERIFY2(run.err.startsWith("Error: ") && run.err.endsWith('\n') && run.err.count('\n') == 1,
             run.err.constData());
    // A refused line is refused before any connect.
    QCOMPARE(peer_->connections(), 0);
}

void Test_Dravex_Exchange::closed_stdout_data()
{
    QTest::addColumn<Dravex_Stdout>("stdout_kind");
    QTest::addColumn<QString>("line");

    QTest::newRow("stdout/reader gone, read") << Dravex_Stdout::Broken_Pipe << "read 6 4 0 17";
    QTest::newRow("stdout/reader gone, ab_work") << Dravex_Stdout::Broken_Pipe << "ab_work 1 2 3 4 5 6 1";
    QTest::newRow("stdout/device full") << Dravex_Stdout::Full_Device << "read 6 4 0 17";
    // with descriptor 1 closed the device link must not take its place
    QTest::newRow("stdout/descriptor closed") << Dravex_Stdout::Closed << "read 6 4 0 17";
    QTest::newRow("stdout/descriptor closed, write") << Dravex_Stdout::Closed << "write 12288 1 9";
}

void Test_Dravex_Exchange::closed_stdout()
{
    QFETCH(Dravex_Stdout, stdout_kind);
    QFETCH(QString, line);

    start_peer([](const QByteArray &frame, int) {
        // A frame whose second byte is 0x10 gets its own first six bytes with the first byte set
        // to 0x06. For example, 09 10 30 00 00 01 ... becomes 06 10 30 00 00 01. Every other frame
        // gets a 37-byte read reply.
        return Peer_Answer{frame.at(1) == 0x10 ? frame.left(6).replace(0, 1, "\x06") : reply("250422", 37), 0};
    });
    const Dravex_Run run = Dravex_Runner::run(line.split(' '), device_env(), stdout_kind);

    // A normal exit shows that the broken pipe did not kill dravex by signal.
    QVERIFY2(run.exited_normally, "dravex was killed");
    QCOMPARE(run.exit_code, 0);
    QCOMPARE(run.err.toHex(' '), write_failed_line.toHex(' '));
    // One frame: the exchange finished before printing failed.
    QCOMPARE(peer_->frames().size(), 1);
}

// Runs the tests under a QCoreApplication without a GUI.
QTEST_GUILESS_MAIN(Test_Dravex_Exchange)
#include "test_dravex_exchange.moc"
