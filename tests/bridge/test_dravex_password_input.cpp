// The monitoring password of the guarded commands, as decimal arguments and as six raw bytes
// on dravex's standard input ("-" in their place), with the real dravex against a stand-in
// controller.
#include "bridge/Dravex_Runner.h"
#include "bridge/Seqpacket_Peer.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// the echo of start and count for a guarded write frame
QByteArray echo_of(const QByteArray &frame)
{
    return QByteArray(1, '\x06') + frame.mid(1, 5);
}

const QByteArray password("T3st01");
const QString password_arguments("84 51 115 116 48 49");

}

enum class Input { Dev_Null, Pipe, Pipe_Held_Open };
Q_DECLARE_METATYPE(Input)

class Test_Dravex_Password_Input : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void both_forms_data();
    void both_forms();
    void password_input_short_data();
    void password_input_short();

private:
    Dravex_Run run(const QString &line, Input input, const QByteArray &bytes);

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<Seqpacket_Peer> peer_;
};

void Test_Dravex_Password_Input::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    peer_ = std::make_unique<Seqpacket_Peer>(dir_->filePath("krd7.sock"), [](const QByteArray &frame, int) {
        return Peer_Answer{echo_of(frame), 0};
    });
    QVERIFY(peer_->listening());
}

void Test_Dravex_Password_Input::cleanup()
{
    peer_.reset();
    dir_.reset();
}

Dravex_Run Test_Dravex_Password_Input::run(const QString &line, Input input, const QByteArray &bytes)
{
    const QMap<QString, QString> env{{"KRD7_DEVICE", dir_->filePath("krd7.sock")}};
    const QStringList args = line.split(' ');
    if (input == Input::Dev_Null)
        return Dravex_Runner::run(args, env);
    return Dravex_Runner::run(args, env, Dravex_Input{bytes, input == Input::Pipe_Held_Open});
}

void Test_Dravex_Password_Input::both_forms_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<Input>("input");
    QTest::addColumn<QByteArray>("bytes");   // standard input
    QTest::addColumn<QList<QByteArray>>("frames");

    using L = QList<QByteArray>;
    const QByteArray close = hex("13 10 40 00 00 06 0C 12 34 56 78") + password + hex("00 01");
    const QByteArray clock = hex("11 10 41 00 00 05 0A") + password + hex("65 43 A1 00");
    const QByteArray battery = hex("0F 10 42 00 00 04 08") + password + hex("00 03");
    const QByteArray contactors = hex("0F 10 47 00 00 04 08") + password + hex("00 05");

    QTest::newRow("close_write, arguments") << "close_write 18 52 86 120 " + password_arguments
        << Input::Dev_Null << QByteArray() << L{close};
    QTest::newRow("close_write, standard input") << "close_write 18 52 86 120 -"
        << Input::Pipe << password << L{close};
    QTest::newRow("set_date_time, arguments") << "set_date_time " + password_arguments + " 101 67 161 0"
        << Input::Dev_Null << QByteArray() << L{clock};
    QTest::newRow("set_date_time, standard input") << "set_date_time - 101 67 161 0"
        << Input::Pipe << password << L{clock};
    QTest::newRow("ab_work, standard input") << "ab_work - 3" << Input::Pipe << password << L{battery};
    QTest::newRow("contactors_hand_change, standard input") << "contactors_hand_change - 5"
        << Input::Pipe << password << L{contactors};
    // a short password is zero-padded by the caller; the bytes go out as they came
    QTest::newRow("raw bytes") << "set_date_time - 101 67 161 0" << Input::Pipe << hex("41 FF 0A 2D 00 00")
        << L{hex("11 10 41 00 00 05 0A 41 FF 0A 2D 00 00 65 43 A1 00")};
    QTest::newRow("two commands, six bytes each") << "set_date_time - 101 67 161 0 ab_work - 3"
        << Input::Pipe << QByteArray("Zz9Yy8") + password
        << L{hex("11 10 41 00 00 05 0A") + "Zz9Yy8" + hex("65 43 A1 00"), battery};
    // six bytes are taken; a caller that keeps its end open is not waited for
    QTest::newRow("more than six, input left open") << "set_date_time - 101 67 161 0"
        << Input::Pipe_Held_Open << password + "\n7" << L{clock};
}

void Test_Dravex_Password_Input::both_forms()
{
    QFETCH(QString, line);
    QFETCH(Input, input);
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QByteArray>, frames);

    const Dravex_Run result = run(line, input, bytes);

    QVERIFY(result.exited_normally);
    QCOMPARE(result.exit_code, 0);
    QCOMPARE(result.err, QByteArray());
    QByteArray out;
    for (const QByteArray &f : frames)
        out += echo_of(f);
    QCOMPARE(result.out.toHex(' '), out.toHex(' '));
    QCOMPARE(peer_->frames(), frames);
    // a reply at the first read: one 500 ms pause per command, no wait on the input
    QVERIFY2(result.elapsed_ms < 500 * frames.size() + 2000, QByteArray::number(result.elapsed_ms));
}

void Test_Dravex_Password_Input::password_input_short_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<Input>("input");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("word");   // the refused command
    QTest::addColumn<int>("wait_ms");    // the refusal comes this late

    QTest::newRow("no input") << "close_write 18 52 86 120 -" << Input::Dev_Null << QByteArray()
        << "close_write" << 0;
    QTest::newRow("empty input") << "set_date_time - 101 67 161 0" << Input::Pipe << QByteArray()
        << "set_date_time" << 0;
    QTest::newRow("five bytes") << "close_write 18 52 86 120 -" << Input::Pipe << QByteArray("T3st0")
        << "close_write" << 0;
    QTest::newRow("second command short") << "set_date_time - 101 67 161 0 ab_work - 3" << Input::Pipe
        << password + "T3st" << "ab_work" << 0;
    // nothing more comes and the input stays open: given up after 10 s, as a device read
    QTest::newRow("five bytes, input left open") << "set_date_time - 101 67 161 0" << Input::Pipe_Held_Open
        << QByteArray("T3st0") << "set_date_time" << 10000;
}

void Test_Dravex_Password_Input::password_input_short()
{
    QFETCH(QString, line);
    QFETCH(Input, input);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, word);
    QFETCH(int, wait_ms);

    const Dravex_Run result = run(line, input, bytes);

    // refused like a line with a missing argument: one line on standard error, nothing sent
    QVERIFY(result.exited_normally);
    QCOMPARE(result.exit_code, 0);
    QCOMPARE(result.out, QByteArray());
    QCOMPARE(QString::fromLatin1(result.err),
             "Error: " + word + ": the password needs 6 bytes on standard input\n");
    QCOMPARE(peer_->connections(), 0);
    QVERIFY2(result.elapsed_ms >= wait_ms && result.elapsed_ms < wait_ms + 2000,
             QByteArray::number(result.elapsed_ms));
}

QTEST_GUILESS_MAIN(Test_Dravex_Password_Input)
#include "test_dravex_password_input.moc"
