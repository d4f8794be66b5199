// The simulator's live state follows the commands the controller accepts, and its control
// commands change it while a program is connected.

#include "sim/Control_Commands.h"
#include "sim/Controller_Data.h"
#include "sim/Link_Limits.h"
#include "sim/Live_State.h"
#include "sim/Request_Handler.h"
#include "sim/Scenario_Loader.h"
#include "sim/Sim_Engine.h"

#include <QtTest>

namespace {

// a guarded write of group start: the six password bytes, 0 and the value
QByteArray guarded(int start, const QByteArray &password, quint16 value)
{
    // The PDU is function 16, the start address in two bytes, four registers and eight data bytes:
    // the password, padded with NUL or cut to six bytes, then the value high byte first.
    QByteArray pdu;
    pdu.append(char(16));
    pdu.append(char(start >> 8)).append(char(start & 0xFF));
    pdu.append(char(0)).append(char(4)).append(char(8));
    pdu.append(password.leftJustified(6, '\0', true));
    pdu.append(char(value >> 8)).append(char(value & 0xFF));
    return pdu;
}

quint32 a_field(const Input_Registers &input, int first_register)
{
    // The first register is the high half. For A3 that is 0x010E high and 0x010F low.
    return quint32(input.value(first_register)) << 16 | input.value(first_register + 1);
}

} // namespace

class Test_Sim_Live_State : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void accepted_contactor_mask_moves_the_contactors();
    void refused_commands_change_nothing();
    void battery_commands_set_the_procedure_bits_data();
    void battery_commands_set_the_procedure_bits();
    void control_commands_change_the_live_state();

private:
    Controller_Data data;
    std::unique_ptr<Request_Handler> handler;
};

void Test_Sim_Live_State::init()
{
    // Data is rebuilt and the scenario is reloaded before each test, because the handler writes
    // into data and every test assumes the scenario's start state.
    data = Controller_Data();
    QString error;
    QVERIFY2(Scenario_Loader::load_file(qEnvironmentVariable("KRD7_SCENARIO"), &data, &error),
             qPrintable(error));
    // A new handler is needed each time because it is built on data, which was just replaced.
    handler.reset(new Request_Handler(data));
}

void Test_Sim_Live_State::accepted_contactor_mask_moves_the_contactors()
{
    // the scenario: BLVD and LLVD1 closed, the hand-control alarm bit A3 8 set
    QCOMPARE(Live_State::contactor_mask(data.input), 0x3);
    // Mask 0x2 keeps only bit 1. The first contactor, register 0x0800, opens and the second,
    // 0x0801, stays closed.
    const QByteArray echo = handler->process(guarded(0x4700, "T3st01", 0x2), Link_Limits::usb());
    // The echo is function 0x10, address 0x4700 and count 4: the command was accepted.
    QCOMPARE(echo, QByteArray::fromHex("1047000004"));
    QCOMPARE(Live_State::contactor_mask(data.input), 0x2);
    QCOMPARE(data.input.value(0x0800), quint16(0));
    QCOMPARE(data.input.value(0x0801), quint16(1));
    // A3: BLVD open now, the hand-control bit kept, the absent contactors untouched
    QCOMPARE(a_field(data.input, 0x010E), quint32(0x101));
    handler->process(guarded(0x4700, "T3st01", 0x1), Link_Limits::usb());
    QCOMPARE(Live_State::contactor_mask(data.input), 0x1);
    // With mask 0x1 the bit moves from 0 to 1, giving 0x102, and bit 8 stays.
    QCOMPARE(a_field(data.input, 0x010E), quint32(0x102));
}

void Test_Sim_Live_State::refused_commands_change_nothing()
{
    const QByteArray refused = handler->process(guarded(0x4700, "wrong!", 0x0), Link_Limits::usb());
    // A wrong password gives the exception reply 0x90 with code 4, and the mask stays at the
    // scenario's 0x3.
    QCOMPARE(refused, QByteArray::fromHex("9004"));
    QCOMPARE(Live_State::contactor_mask(data.input), 0x3);
    handler->process(guarded(0x4200, "wrong!", 1), Link_Limits::usb());
    // The refused battery command sets no procedure flag either.
    QCOMPARE(Live_State::procedure_flags(data.input), QStringLiteral("0,0,0"));
}

void Test_Sim_Live_State::battery_commands_set_the_procedure_bits_data()
{
    QTest::addColumn<QVector<int>>("commands");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<int>("battery_state");
    // The flags read as equalizing, standard, short. This matches A2 bits 5, 6 and 30 as seen in
    // the control command test.
    QTest::newRow("standard") << QVector<int>{1} << "0,1,0" << 6;
    QTest::newRow("standard stopped") << QVector<int>{1, 0} << "0,0,0" << 1;
    QTest::newRow("short") << QVector<int>{5} << "0,0,1" << 9;
    QTest::newRow("equalizing") << QVector<int>{3} << "1,0,0" << 3;
    QTest::newRow("equalizing stopped") << QVector<int>{3, 2} << "0,0,0" << 1;
    // stopping what does not run leaves the battery state of the running one
    QTest::newRow("short, standard stop") << QVector<int>{5, 0} << "0,0,1" << 9;
}

void Test_Sim_Live_State::battery_commands_set_the_procedure_bits()
{
    QFETCH(QVector<int>, commands);
    QFETCH(QString, flags);
    QFETCH(int, battery_state);
    const quint32 a2_before = a_field(data.input, 0x010C);
    for (int c : commands)
        QCOMPARE(handler->process(guarded(0x4200, "T3st01", quint16(c)), Link_Limits::usb()),
                 QByteArray::fromHex("1042000004"));
    QCOMPARE(Live_State::procedure_flags(data.input), flags);
    QCOMPARE(int(data.input.value(0x0302)), battery_state);
    // the other A2 bits stay
    const quint32 procedure_bits = (1u << 5) | (1u << 6) | (1u << 30);
    // This masks out bits 5, 6 and 30 and compares the rest of A2 with the value before.
    QCOMPARE(a_field(data.input, 0x010C) & ~procedure_bits, a2_before & ~procedure_bits);
}

void Test_Sim_Live_State::control_commands_change_the_live_state()
{
    Sim_Engine engine(data);
    Control_Commands commands(engine);
    // A bare contactors command reports the current mask, 3 in this scenario.
    QCOMPARE(commands.execute(QStringLiteral("contactors")), QStringLiteral("ok 3"));
    QCOMPARE(commands.execute(QStringLiteral("contactors 0x4")), QStringLiteral("ok 4"));
    // Mask 4 closes the third contactor, register 0x0802.
    QCOMPARE(data.input.value(0x0802), quint16(1));
    QVERIFY(commands.execute(QStringLiteral("contactors 16")).startsWith("error"));
    // 0x40000020 sets bits 30 and 5 of A2, so the procedures read 1,0,1: equalizing and short.
    QCOMPARE(commands.execute(QStringLiteral("alarms A2=0x40000020 A9=0x80000000")),
             QStringLiteral("ok"));
    QCOMPARE(commands.execute(QStringLiteral("procedures")), QStringLiteral("ok 1,0,1"));
    // 0x0106 + 52 / 2 = 0x0120 is where A9 is read. It holds exactly the value given.
    QCOMPARE(a_field(data.input, 0x0106 + 52 / 2), quint32(0x80000000));
    // A1 was not named in the command, yet it reads zero. The command replaces the whole alarm
    // set.
    QCOMPARE(a_field(data.input, 0x0108), quint32(0)); // A1, high half: cleared
    QVERIFY(commands.execute(QStringLiteral("alarms A2=zz")).startsWith("error"));
    // With no assignments every alarm is cleared, the procedure bits included.
    QCOMPARE(commands.execute(QStringLiteral("alarms")), QStringLiteral("ok"));
    QCOMPARE(commands.execute(QStringLiteral("procedures")), QStringLiteral("ok 0,0,0"));
}

QTEST_GUILESS_MAIN(Test_Sim_Live_State)
#include "test_sim_live_state.moc"
