// The control writes' echo judges (clock, test and charge commands, contactors), the clock value
// as the editors show it, the echo check of a settings set after the tool's quoting, and the
// labels of settings that were not written, found from the object name alone.

#include "link/Event_Mask_Table.h"
#include "mibs/Mib_Table.h"
#include "snmp/Snmp_Echo_Judge.h"
#include "snmp/Snmp_Setting_Labels.h"

#include <QtTest>

namespace {

using Verdict = Snmp_Echo_Verdict;
using Effect = Snmp_Echo_Verdict::Effect;
using Icon = Snmp_Echo_Verdict::Icon;

// Builds one reply line the way the SNMP tool prints it: the module prefix, "::", the object with
// its instance, " = ", then the typed value and a newline. For example, echo("psTime.0", "INTEGER:
// 1") ends in "::psTime.0 = INTEGER: 1\n". The judges below receive this text as the tool's
// standard output.
QByteArray echo(const QByteArray &object, const QByteArray &rest)
{
    return "ZELMOR-KRD7::" + object + " = " + rest + "\n";
}

} // namespace

// Registers the verdict enums with Qt's meta-type system. QTest::addColumn and QFETCH can only
// hold a type in a data row once it is declared this way.
Q_DECLARE_METATYPE(Effect)
Q_DECLARE_METATYPE(Icon)

class Test_Snmp_Echo_Judge : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs each slot with a _data partner once per row of the table that partner fills.
    // Slots without a partner run once.
    void clock_value();
    void clock_echo_data();
    void clock_echo();
    void command_echo_data();
    void command_echo();
    void contactor_echo_data();
    void contactor_echo();
    void objects();
    void set_echo_data();
    void set_echo();
    void labels_data();
    void labels();
    void label_table();
    void mib_has_every_object_with_its_type();
};

// clock_text writes day, month, four-digit year, hour, minute and second, each padded with zeros.
// The result is always 14 digits, so 1 Feb 2025 03:04:05 becomes 01022025030405.
void Test_Snmp_Echo_Judge::clock_value()
{
    // one-digit day, month, hour, minute and second get a leading zero; no zone shift
    QCOMPARE(Snmp_Echo_Judge::clock_text(QDate(2025, 2, 1), QTime(3, 4, 5)), QStringLiteral("01022025030405"));
    QCOMPARE(Snmp_Echo_Judge::clock_text(QDate(1999, 12, 31), QTime(23, 59, 59)), QStringLiteral("31121999235959"));
    // Midnight still gives six zeros for the time, so the text never gets shorter for small
    // values.
    QCOMPARE(Snmp_Echo_Judge::clock_text(QDate(2024, 5, 14), QTime(0, 0, 0)), QStringLiteral("14052024000000"));
}

// Each row pairs raw tool output with whether clock() must accept it as the echo of
// 01022025030405. Acceptance needs the same object, the same instance (psTime.0) and the same
// digits.
void Test_Snmp_Echo_Judge::clock_echo_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("echo/same digits") << echo("psTime.0", "STRING: \"01022025030405\"") << true;
    QTest::newRow("echo/other digits") << echo("psTime.0", "STRING: \"01022025030406\"") << false;
    // A Hex-STRING reply holds bytes rather than quoted text. The judge must turn the bytes back
    // into characters before comparing, and this row expects them to equal the digits sent.
    QTest::newRow("echo/hex of the same digits")
        << echo("psTime.0", "Hex-STRING: 30 31 30 32 32 30 32 35 30 33 30 34 30 35 ") << true;
    // The quoted value ends in an escaped quote. After unescaping, its last character is a quote
    // rather than 5, so the text differs from the digits sent.
    QTest::newRow("echo/digits with an escaped quote") << echo("psTime.0", "STRING: \"0102202503040\\\"\"") << false;
    // A bare empty quoted value carries no digits at all, so it cannot confirm the clock.
    QTest::newRow("echo/empty string") << echo("psTime.0", "\"\"") << false;
    // An agent error text in place of a value is refused even though the object name matches.
    QTest::newRow("echo/missing object") << echo("psTime.0", "No Such Object available on this agent at this OID") << false;
    // the digits sent, but for another object: not the clock's echo
    QTest::newRow("echo/another object") << echo("psTimeZone.0", "STRING: \"01022025030405\"") << false;
    // The instance suffix is part of the match, so psTime.1 does not count as psTime.0.
    QTest::newRow("echo/another instance") << echo("psTime.1", "STRING: \"01022025030405\"") << false;
    // Empty output and output made only of blank lines both hold no reply line, so nothing can
    // confirm the write.
    QTest::newRow("no answer") << QByteArray() << false;
    QTest::newRow("no answer/blank lines only") << QByteArray("\n\n") << false;
}

// Every row is judged against the same sent digits. has_box() must be the opposite of accepted: an
// accepted write shows no message, while a refused one always shows a critical box with a fixed
// title and text.
void Test_Snmp_Echo_Judge::clock_echo()
{
    QFETCH(QByteArray, output);
    QFETCH(bool, accepted);
    const Verdict v = Snmp_Echo_Judge::clock(output, QStringLiteral("01022025030405"));
    QCOMPARE(v.accepted, accepted);
    QCOMPARE(v.has_box(), !accepted);
    if (!accepted) {
        QCOMPARE(v.icon, Icon::Critical);
        QCOMPARE(v.title, QStringLiteral("Ошибка"));
        QCOMPARE(v.text, QStringLiteral("Дата и время не установлены"));
    }
}

// Rows for command(). The object column is the control object that was written. The echo must name
// that same object, and its INTEGER picks the effect: 1 means started, 0 means stopped. Each of
// the six effects has its own fixed title and text.
void Test_Snmp_Echo_Judge::command_echo_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QString>("object"); // the object set
    QTest::addColumn<Effect>("effect");
    QTest::addColumn<Icon>("icon");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("start/standard") << echo("psTestControl.0", "INTEGER: 1") << "psTestControl.0" << Effect::Standard_Started
                                    << Icon::Information << "Запуск теста" << "Стандартный батарейный тест запущен";
    QTest::newRow("start/short") << echo("psShortTestControl.0", "INTEGER: 1") << "psShortTestControl.0" << Effect::Short_Started
                                 << Icon::Information << "Запуск теста" << "Короткий батарейный тест запущен";
    QTest::newRow("start/charge") << echo("psEqChargeControl.0", "INTEGER: 1") << "psEqChargeControl.0" << Effect::Charge_Started
                                  << Icon::Information << "Выравнивающий заряд" << "Выравнивающий заряд запущен";
    QTest::newRow("stop/standard") << echo("psTestControl.0", "INTEGER: 0") << "psTestControl.0" << Effect::Standard_Stopped
                                   << Icon::Information << "Остановка теста" << "Стандартный батарейный тест остановлен";
    QTest::newRow("stop/short") << echo("psShortTestControl.0", "INTEGER: 0") << "psShortTestControl.0" << Effect::Short_Stopped
                                << Icon::Information << "Остановка теста" << "Короткий батарейный тест остановлен";
    QTest::newRow("stop/charge") << echo("psEqChargeControl.0", "INTEGER: 0") << "psEqChargeControl.0" << Effect::Charge_Stopped
                                 << Icon::Information << "Выравнивающий заряд" << "Выравнивающий заряд остановлен";
    // An echo for another instance or another command gives Effect::None, no icon and empty texts.
    // That means neither a result nor an error box, unlike the failed rows below.
    QTest::newRow("other object/no box") << echo("psTestControl.1", "INTEGER: 1") << "psTestControl.0"
                                         << Effect::None << Icon::None << "" << "";
    // another command's echo confirms neither that command nor the one sent
    QTest::newRow("other object/another command") << echo("psShortTestControl.0", "INTEGER: 1")
                                                  << "psTestControl.0" << Effect::None << Icon::None << "" << "";
    QTest::newRow("other object/the charge for a test stop") << echo("psEqChargeControl.0", "INTEGER: 0")
                                                             << "psTestControl.0" << Effect::None << Icon::None
                                                             << "" << "";
    // These cases fall to the failure branch: no reply, blank lines, an unexpected value on the
    // right object, or an agent error text. Each gives Effect::None together with an information
    // icon and the connection-error title and text, so the user still sees a box.
    QTest::newRow("failed/no answer") << QByteArray() << "psTestControl.0" << Effect::None << Icon::Information
                                      << "Ошибка" << "Ошибка. Проверьте подключение";
    QTest::newRow("failed/blank lines only") << QByteArray("\n\n") << "psTestControl.0" << Effect::None
                                             << Icon::Information << "Ошибка" << "Ошибка. Проверьте подключение";
    // Only 0 and 1 map to effects, so INTEGER: 2 on the right object is a failure.
    QTest::newRow("failed/other value") << echo("psTestControl.0", "INTEGER: 2") << "psTestControl.0" << Effect::None
                                        << Icon::Information << "Ошибка" << "Ошибка. Проверьте подключение";
    QTest::newRow("failed/missing") << echo("psTestControl.0", "No Such Instance currently exists at this OID")
                                    << "psTestControl.0" << Effect::None << Icon::Information << "Ошибка"
                                    << "Ошибка. Проверьте подключение";
}

// accepted must be true exactly when the effect is not None, so the flag and the effect never
// disagree.
void Test_Snmp_Echo_Judge::command_echo()
{
    QFETCH(QByteArray, output);
    QFETCH(QString, object);
    QFETCH(Effect, effect);
    QFETCH(Icon, icon);
    QFETCH(QString, title);
    QFETCH(QString, text);
    const Verdict v = Snmp_Echo_Judge::command(output, object);
    QCOMPARE(v.effect, effect);
    QCOMPARE(v.icon, icon);
    QCOMPARE(v.title, title);
    QCOMPARE(v.text, text);
    QCOMPARE(v.accepted, effect != Effect::None);
}

// Rows for contactor(). The echo must name the contactor object that was written, and its integer
// must equal the sent text. So "1" echoed as INTEGER: 0 fails, and so does the right value on
// another contactor.
void Test_Snmp_Echo_Judge::contactor_echo_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("echo/1 as 1") << echo("psContactorL1VDState.0", "INTEGER: 1") << "psContactorL1VDState.0" << "1" << true;
    QTest::newRow("echo/0 as 0") << echo("psContactorBLVDState.0", "INTEGER: 0") << "psContactorBLVDState.0" << "0" << true;
    QTest::newRow("echo/1 as 0") << echo("psContactorL1VDState.0", "INTEGER: 0") << "psContactorL1VDState.0" << "1" << false;
    // the value sent, but another contactor's
    QTest::newRow("echo/another contactor") << echo("psContactorL2VDState.0", "INTEGER: 1") << "psContactorL1VDState.0"
                                            << "1" << false;
    QTest::newRow("echo/another object") << echo("psTestControl.0", "INTEGER: 0") << "psContactorBLVDState.0" << "0"
                                         << false;
    QTest::newRow("no answer") << QByteArray() << "psContactorL1VDState.0" << "1" << false;
    QTest::newRow("no answer/blank lines only") << QByteArray("\n\n") << "psContactorL1VDState.0" << "1" << false;
}

// A refused contactor write always brings a critical box with the same contactor title and text.
// An accepted write brings none.
void Test_Snmp_Echo_Judge::contactor_echo()
{
    QFETCH(QByteArray, output);
    QFETCH(QString, object);
    QFETCH(QString, sent);
    QFETCH(bool, accepted);
    const Verdict v = Snmp_Echo_Judge::contactor(output, object, sent);
    QCOMPARE(v.accepted, accepted);
    QCOMPARE(v.has_box(), !accepted);
    if (!accepted) {
        QCOMPARE(v.icon, Icon::Critical);
        QCOMPARE(v.title, QStringLiteral("Управление контакторами"));
        QCOMPARE(v.text, QStringLiteral("Ошибка. Положение контактора не изменено"));
    }
}

// Checks the object names the control writes use. Contactor index 0 gives the BLVD object, and
// indices 1 and 3 give the L1 and L3 objects. Indices outside the range, here 4 and -1, give an
// empty name.
void Test_Snmp_Echo_Judge::objects()
{
    using Command = Snmp_Echo_Judge::Command;
    QCOMPARE(Snmp_Echo_Judge::clock_object(), QStringLiteral("psTime.0"));
    QCOMPARE(Snmp_Echo_Judge::command_object(Command::Standard_Test), QStringLiteral("psTestControl.0"));
    QCOMPARE(Snmp_Echo_Judge::command_object(Command::Short_Test), QStringLiteral("psShortTestControl.0"));
    QCOMPARE(Snmp_Echo_Judge::command_object(Command::Equalizing_Charge), QStringLiteral("psEqChargeControl.0"));
    QCOMPARE(Snmp_Echo_Judge::contactor_object(0), QStringLiteral("psContactorBLVDState.0"));
    QCOMPARE(Snmp_Echo_Judge::contactor_object(1), QStringLiteral("psContactorL1VDState.0"));
    QCOMPARE(Snmp_Echo_Judge::contactor_object(3), QStringLiteral("psContactorL3VDState.0"));
    QVERIFY(Snmp_Echo_Judge::contactor_object(4).isEmpty());
    QVERIFY(Snmp_Echo_Judge::contactor_object(-1).isEmpty());
}

// Rows for set_echo_matches(). The type column holds the letter handed to the tool: i, s or x. A
// match needs the same object in the echo and the same value once the tool's quoting is undone, in
// a form that fits that type.
void Test_Snmp_Echo_Judge::set_echo_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("matches");
    QTest::newRow("integer/same") << echo("stFloatVoltage.0", "INTEGER: 5356") << "stFloatVoltage.0" << "i" << "5356" << true;
    QTest::newRow("integer/negative") << echo("stLowTemperatureTherehold.0", "INTEGER: -50")
                                      << "stLowTemperatureTherehold.0" << "i" << "-50" << true;
    QTest::newRow("integer/other number") << echo("stFloatVoltage.0", "INTEGER: 5357") << "stFloatVoltage.0" << "i" << "5356" << false;
    QTest::newRow("integer/other object") << echo("stBoostVoltage.0", "INTEGER: 5356") << "stFloatVoltage.0" << "i" << "5356" << false;
    // An integer write echoed as a quoted STRING is refused even with the same digits, so the
    // reply's type tag matters as well as its text.
    QTest::newRow("integer/as a string") << echo("stFloatVoltage.0", "STRING: \"5356\"") << "stFloatVoltage.0" << "i" << "5356" << false;
    // The tool escapes a quote and a backslash with a backslash. Undoing the escapes gives a
    // b"c\d, which equals the value sent.
    QTest::newRow("string/quote and backslash escaped")
        << echo("stSNMPOperatorName.0", "STRING: \"a b\\\"c\\\\d\"") << "stSNMPOperatorName.0" << "s" << "a b\"c\\d" << true;
    // Taking off only the outer quotes would leave the escapes in place. A sent value spelled with
    // those escapes must not match, which proves that unescaping happens before the comparison.
    QTest::newRow("string/quotes taken off only")
        << echo("stSNMPOperatorName.0", "STRING: \"a b\\\"c\\\\d\"") << "stSNMPOperatorName.0" << "s" << "a b\\\"c\\\\d" << false;
    // The quoted value runs across two output lines. The parser must read on to the closing quote,
    // not stop at the first newline.
    QTest::newRow("string/line break inside")
        << QByteArray("ZELMOR-KRD7::stSNMPOperatorName.0 = STRING: \"a\nb\"\n") << "stSNMPOperatorName.0" << "s" << "a\nb" << true;
    // A value starting with a dash is compared as plain text like any other value.
    QTest::newRow("string/leading dash") << echo("stSNMPOperatorName.0", "STRING: \"-c x\"") << "stSNMPOperatorName.0" << "s" << "-c x" << true;
    // A bare "" reply with no type tag matches a string write of nothing.
    QTest::newRow("string/empty") << echo("stSNMPOperatorName.0", "\"\"") << "stSNMPOperatorName.0" << "s" << "" << true;
    QTest::newRow("string/other text") << echo("stSNMPOperatorName.0", "STRING: \"abd\"") << "stSNMPOperatorName.0" << "s" << "abc" << false;
    // For type x, the sent value is lower-case hex digits. The Hex-STRING bytes compare against
    // them without regard to case or the trailing space, so CE E0 matches cee0.
    QTest::newRow("hex/Windows-1251 bytes") << echo("psDescription.0", "Hex-STRING: CE E0 ") << "psDescription.0" << "x" << "cee0" << true;
    // When every byte is printable, the tool shows the bytes as a STRING instead. The judge must
    // then turn the text back into bytes: in ASCII, a is 0x61 and b is 0x62, giving 6162.
    QTest::newRow("hex/printable bytes echoed as a string") << echo("psDescription.0", "STRING: \"ab\"") << "psDescription.0" << "x" << "6162" << true;
    // A hex write sent as 0x with no digits after it is matched by the empty echo.
    QTest::newRow("hex/none") << echo("psDescription.0", "\"\"") << "psDescription.0" << "x" << "0x" << true;
    QTest::newRow("hex/other byte") << echo("psDescription.0", "Hex-STRING: CE E1 ") << "psDescription.0" << "x" << "cee0" << false;
    QTest::newRow("no answer") << QByteArray() << "stFloatVoltage.0" << "i" << "5356" << false;
    QTest::newRow("no answer/blank lines only") << QByteArray("\n\n") << "stFloatVoltage.0" << "i" << "5356" << false;
    // An agent error text is refused even when the object matches.
    QTest::newRow("missing") << echo("stFloatVoltage.0", "No Such Object available on this agent at this OID")
                             << "stFloatVoltage.0" << "i" << "5356" << false;
}

void Test_Snmp_Echo_Judge::set_echo()
{
    QFETCH(QByteArray, output);
    QFETCH(QString, object);
    QFETCH(QString, type);
    QFETCH(QString, value);
    QFETCH(bool, matches);
    // Only the first character of the type column is passed on, as a QChar.
    QCOMPARE(Snmp_Echo_Judge::set_echo_matches(output, object, type.at(0), value), matches);
}

// Rows for label(), which finds a user-facing label from the object name alone. The name is either
// a settings entry from the table or an event-mask cell name built from a column prefix, an event
// row name and its number.
void Test_Snmp_Echo_Judge::labels_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("label");
    // Both names share the same start. Lookup must match the whole name so the longer name gets
    // its own label.
    QTest::newRow("setting/longer name of two") << "stFixedLoadCurEnable.0" << "Поддерживать заданный ток разряда стандартного теста";
    QTest::newRow("setting/shorter name of two") << "stFixedLoadCur.0" << "Ток разряда стандартного теста";
    // psTimeZone begins with psTime, so a prefix match would wrongly return the clock's label.
    QTest::newRow("setting/time zone, not the clock") << "psTimeZone.0" << "Часовой пояс";
    QTest::newRow("setting/clock") << "psTime.0" << "Установка часов";
    QTest::newRow("setting/mains") << "stHightMainsVoltageTherehold.0" << "Максимальное напряжение сети";
    QTest::newRow("setting/digital mains sensor") << "stLineControlEnable.0" << "Цифровой датчик сети";
    QTest::newRow("setting/written by two tabs") << "stFloatVoltage.0" << "Напряжение нагрузки";
    // The module prefix with :: may be present, and the .0 instance may be left off; either way
    // the label is the same.
    QTest::newRow("setting/with the module") << "ZELMOR-KRD7::stRS485Address.0" << "Адрес RS485";
    QTest::newRow("setting/without the instance") << "stRS485Address" << "Адрес RS485";
    QTest::newRow("mask/relay 3 of a load fuse") << "r3LoadFuses1.0" << "Отключен аппарат защиты нагрузки 1";
    // The trailing number is read in full, so 10 and 100 are not taken as 1 followed by extra
    // digits.
    QTest::newRow("mask/rectifier 10, not 1") << "r2DZU10Alarm.0" << "Авария ДЗУ 10";
    QTest::newRow("mask/rectifier 1") << "a1DZU1Alarm.0" << "Авария ДЗУ 1";
    QTest::newRow("mask/rectifier 100") << "a2DZU100Alarm.0" << "Авария ДЗУ 100";
    QTest::newRow("mask/dry contact 11, not 1") << "r6DryContact11.0" << "Авария сухого контакта 11";
    // An event row that the mask table never shows still gets its label from the name.
    QTest::newRow("mask/row never shown") << "a1DZUNoReserve.0" << "Нет резерва ДЗУ";
    // No label, and so an empty string, results from any of these: an unknown name, a column
    // prefix outside the mask columns (r7), an instance other than .0, extra text after the name,
    // or an empty name.
    QTest::newRow("none/unknown object") << "stBatteryFuseBySW.0" << "";
    QTest::newRow("none/not a mask column") << "r7LoadFuses1.0" << "";
    QTest::newRow("none/other instance") << "stFloatVoltage.1" << "";
    QTest::newRow("none/a value, not a name") << "stFloatVoltage.0 i 5356" << "";
    QTest::newRow("none/empty") << "" << "";
}

void Test_Snmp_Echo_Judge::labels()
{
    QFETCH(QString, object);
    QFETCH(QString, label);
    // refused_text wraps the label in the same three-line message even when the label is empty, so
    // the none rows check the bare template.
    QCOMPARE(Snmp_Setting_Labels::label(object), label);
    QCOMPARE(Snmp_Setting_Labels::refused_text(object),
             QStringLiteral("Данные не записаны\nЗначение: ") + label + QStringLiteral(" - не записано\nПроверьте уровень доступа"));
}

// The table holds 108 distinct names without an instance, in a fixed first-to-last order. Each
// name must come back through label() with .0 added, which shows that no entry is hidden by
// another entry's lookup.
void Test_Snmp_Echo_Judge::label_table()
{
    const auto &table = Snmp_Setting_Labels::table();
    QCOMPARE(table.size(), 108);
    QSet<QString> keys;
    for (const auto &entry : table) {
        QVERIFY2(!keys.contains(entry.first), qPrintable(entry.first));
        keys.insert(entry.first);
        QCOMPARE(Snmp_Setting_Labels::label(entry.first + QStringLiteral(".0")), entry.second);
    }
    QCOMPARE(table.first(), qMakePair(QStringLiteral("psSerial"), QStringLiteral("Серийный номер ЭПУ")));
    QCOMPARE(table.last(), qMakePair(QStringLiteral("stTestStartTime"), QStringLiteral("Первый запуск стандартного теста")));
    // every event row has its label in each of the eight mask columns
    for (int c = 0; c < Event_Mask_Table::column_count; ++c)
        for (int r = 0; r < Event_Mask_Table::row_count; ++r)
            QCOMPARE(Snmp_Setting_Labels::label(Event_Mask_Table::object_name(r, c)), Event_Mask_Table::rows().at(r).text);
}

void Test_Snmp_Echo_Judge::mib_has_every_object_with_its_type()
{
    // what the queue and the control writes set, with the type their value form needs
    Mib_Table mib;
    QString error;
    // Loads the object list from the source tree named by KRD7_SOURCE_DIR. The test fails with the
    // loader's own error text if the file cannot be read.
    QVERIFY2(Mib_Table::load(qEnvironmentVariable("KRD7_SOURCE_DIR") + QStringLiteral("/mibs/krd7_objects.txt"), &mib, &error),
             qPrintable(error));
    // These objects are written with a text value and must be declared octets. Every other written
    // object must be declared int.
    const QSet<QString> text_objects{"psDescription", "psMenuPassword", "psTime", "stIPaddress", "stNetworkMask",
                                     "stNetworkGateway", "stMACAddress", "stMonitoringPassword",
                                     "stSNMPReadComunity", "stSNMPWriteComunity", "stSNMPAdministratorName",
                                     "stSNMPEngineerName", "stSNMPOperatorName", "stSNMPAdministratorAuthPassword",
                                     "stSNMPEngineerAuthPassword", "stSNMPOperatorAuthPassword",
                                     "stSNMPAdministratorPrivPassword", "stSNMPEngineerPrivPassword",
                                     "stSNMPOperatorPrivPassword", "stSNMPTrap1ServerIP", "stSNMPTrap2ServerIP",
                                     "stSNMPTrap3ServerIP", "stSNMPTrap4ServerIP", "stShortTestStartTime",
                                     "stTestStartTime"};
    // Gathers every object the program writes: each settings table entry, each mask cell, and the
    // command and contactor objects.
    QStringList objects;
    for (const auto &entry : Snmp_Setting_Labels::table())
        objects << entry.first;
    for (int c = 0; c < Event_Mask_Table::column_count; ++c)
        for (int r = 0; r < Event_Mask_Table::row_count; ++r)
            objects << Event_Mask_Table::object_name(r, c).chopped(2);
    objects << "psTestControl" << "psShortTestControl" << "psEqChargeControl" << "psContactorBLVDState"
            << "psContactorL1VDState" << "psContactorL2VDState" << "psContactorL3VDState";
    // Each written object must exist as a read-write scalar whose type agrees with the value form
    // used to write it.
    for (const QString &name : objects) {
        const Mib_Object *o = mib.find(name);
        QVERIFY2(o, qPrintable(name));
        QVERIFY2(o->kind == Mib_Object::Kind::scalar, qPrintable(name));
        QVERIFY2(o->access == QLatin1String("rw"), qPrintable(name));
        QCOMPARE(o->type, text_objects.contains(name) ? QStringLiteral("octets") : QStringLiteral("int"));
    }
    // the columns the journal, test and point walks read
    QStringList columns{"psExtJournalNumber", "psExtJournalTime", "psExtJournalMode", "psExtJournalEvent"};
    // Adds the columns read by table walks: four journal columns, eight per test kind for standard
    // and short tests, four group columns, and five point columns for each of four tests.
    for (const char *prefix : {"psTest", "psShortTest"})
        for (const char *c : {"StartTime", "Length", "Capacity", "FinalVoltage", "SetCapacity", "Result",
                              "Temperature", "Current"})
            columns << QLatin1String(prefix) + QLatin1String(c);
    for (int g = 1; g <= 4; ++g)
        columns << QStringLiteral("psTestGroup%1").arg(g);
    for (int n = 1; n <= 4; ++n)
        for (const char *c : {"PointTimer", "PointVoltage", "PointCurrent", "PointCapacity", "PointTemperature"})
            columns << QStringLiteral("psTest%1").arg(n) + QLatin1String(c);
    for (const QString &name : columns) {
        const Mib_Object *o = mib.find(name);
        QVERIFY2(o && o->kind == Mib_Object::Kind::column, qPrintable(name));
        // Columns whose names end in Time, such as psExtJournalTime and psTestStartTime, must be
        // octets. All the other columns must be int.
        QCOMPARE(o->type, name.endsWith(QLatin1String("Time")) && !name.contains(QLatin1String("Point"))
                              ? QStringLiteral("octets") : QStringLiteral("int"));
    }
    // The tables themselves must also exist; of the point tables, only tables 1 and 4 are checked
    // by name.
    for (const char *table : {"psExtJournalTable", "psTestTable", "psShortTestTable", "psTest1PointsTable",
                              "psTest4PointsTable"})
        QVERIFY2(mib.find(QLatin1String(table)), table);
}

// QTEST_APPLESS_MAIN runs the slots without creating an application object.
QTEST_APPLESS_MAIN(Test_Snmp_Echo_Judge)
#include "test_snmp_echo_judge.moc"
