#pragma once

#include <QByteArray>
#include <QChar>
#include <QDate>
#include <QString>
#include <QTime>

// How the echo of one control write came out, and the box that tells it (none when icon is
// None). effect: what the battery-test and charge controls show from now on.
struct Snmp_Echo_Verdict
{
    enum class Effect { None, Standard_Started, Short_Started, Charge_Started, Standard_Stopped,
                        Short_Stopped, Charge_Stopped };
    enum class Icon { None, Information, Critical };

    bool accepted = false;
    Effect effect = Effect::None;
    Icon icon = Icon::None;
    QString title;
    QString text;

    bool has_box() const { return icon != Icon::None; }
};

// The judges of snmpset echoes: the clock, the battery-test and charge commands, the contactors,
// and each set of a settings apply. An echo is the first value line of the tool's output
// ("ZELMOR-KRD7::psTime.0 = STRING: \"...\""); no output, or blank lines only, is no echo. An
// echo confirms a set only when it names the object set (compared after the module, with the
// instance). Strings are compared after the tool's quoting and backslash escapes are undone.
// Pure: runs on any thread.
class Snmp_Echo_Judge
{
public:
    enum class Command { Standard_Test, Short_Test, Equalizing_Charge };

    static QString clock_object() { return QStringLiteral("psTime.0"); }
    // "psTestControl.0", "psShortTestControl.0", "psEqChargeControl.0"
    static QString command_object(Command command);
    // contactor 0 BLVD, 1 to 3 LLVD1 to LLVD3: "psContactorBLVDState.0" ...; empty otherwise
    static QString contactor_object(int contactor);

    // DDMMYYYYhhmmss of the date and time as the editors show them, with no zone shift: day,
    // month, hour, minute and second in two digits, the year without leading zeros
    static QString clock_text(const QDate &date, const QTime &time);

    // the echo of psTime.0 shows the 14 digits sent; else "Ошибка" / "Дата и время не
    // установлены"
    static Snmp_Echo_Verdict clock(const QByteArray &output, const QString &sent);
    // decided by the echoed value and the echoed object: a 0 or 1 echoed for another object than
    // the one set confirms nothing and has no box
    static Snmp_Echo_Verdict command(const QByteArray &output, const QString &object);
    // the echo of the contactor's object shows the value sent ("0" or "1"); else "Управление
    // контакторами" / "Ошибка. Положение контактора не изменено"
    static Snmp_Echo_Verdict contactor(const QByteArray &output, const QString &object,
                                       const QString &sent);

    // the echo of one settings set names its object and shows the value sent: type 'i' the
    // same number, 's' the same bytes as the text's UTF-8, 'x' the bytes of the hex digits
    // ("0x" none)
    static bool set_echo_matches(const QByteArray &output, const QString &object, QChar type,
                                 const QString &value);
};
