/*
 * Judges the echo printed by snmpset after a control or settings write. Each judge takes the first
 * parsed value line of the output, checks that it names the object set (without the module) and
 * compares its value with what was sent. The results are Snmp_Echo_Verdicts, built by box when a
 * message is to be shown. Nothing here keeps state.
 */
#include "snmp/Snmp_Echo_Judge.h"

#include "snmp/Snmp_Output.h"
#include "snmp/Snmp_Set_Value.h"

namespace {

// the first value line of an output; an empty line for no output or blank lines only
Snmp_Line echo_of(const QByteArray &output)
{
    const QVector<Snmp_Line> lines = Snmp_Output::parse(output);
    return lines.isEmpty() ? Snmp_Line() : lines.first();
}

// the object of a set as the echo names it: without its module
QString object_of(const QString &object)
{
    // Cuts up to the first "::": "M::psTime.0" gives "psTime.0", and a name without a module stays
    // unchanged.
    const int module_end = object.indexOf(QLatin1String("::"));
    return module_end < 0 ? object : object.mid(module_end + 2);
}

// an echo that names the object set, with a value
bool names_object(const Snmp_Line &echo, const QString &object)
{
    // A missing echo or an empty object never matches, so an unknown contactor (empty object)
    // never confirms.
    return !echo.missing() && !echo.name.isEmpty() && !object.isEmpty()
           && echo.object == object_of(object);
}

Snmp_Echo_Verdict box(Snmp_Echo_Verdict::Icon icon, const QString &title, const QString &text,
                      Snmp_Echo_Verdict::Effect effect = Snmp_Echo_Verdict::Effect::None)
{
    Snmp_Echo_Verdict v;
    // A box counts as accepted only when it carries an effect. Error boxes are therefore never
    // accepted, while plain successes (clock, contactor) build their own verdict with no box.
    v.accepted = effect != Snmp_Echo_Verdict::Effect::None;
    v.effect = effect;
    v.icon = icon;
    v.title = title;
    v.text = text;
    return v;
}

} // namespace

QString Snmp_Echo_Judge::command_object(Command command)
{
    switch (command) {
    case Command::Standard_Test:
        return QStringLiteral("psTestControl.0");
    case Command::Short_Test:
        return QStringLiteral("psShortTestControl.0");
    case Command::Equalizing_Charge:
        // Falls through to the final return, which also answers any value outside the enumeration.
        break;
    }
    return QStringLiteral("psEqChargeControl.0");
}

QString Snmp_Echo_Judge::contactor_object(int contactor)
{
    static const char *const names[] = {"psContactorBLVDState.0", "psContactorL1VDState.0",
                                        "psContactorL2VDState.0", "psContactorL3VDState.0"};
    // An index outside 0 to 3 gives an empty object, which names_object never matches.
    return contactor >= 0 && contactor < 4 ? QLatin1String(names[contactor]) : QString();
}

QString Snmp_Echo_Judge::clock_text(const QDate &date, const QTime &time)
{
    // The same text that Snmp_Set_Value sends, so clock can compare the echo with exactly what was
    // written.
    return Snmp_Set_Value::clock(date, time).text;
}

Snmp_Echo_Verdict Snmp_Echo_Judge::clock(const QByteArray &output, const QString &sent)
{
    const Snmp_Line echo = echo_of(output);
    // The echoed octets, read as Latin-1, must equal the sent digits exactly.
    if (names_object(echo, clock_object()) && QString::fromLatin1(echo.octets()) == sent) {
        Snmp_Echo_Verdict v;
        v.accepted = true;
        return v;
    }
    return box(Snmp_Echo_Verdict::Icon::Critical, QStringLiteral("Ошибка"),
               QStringLiteral("Дата и время не установлены"));
}

Snmp_Echo_Verdict Snmp_Echo_Judge::command(const QByteArray &output, const QString &object)
{
    using Effect = Snmp_Echo_Verdict::Effect;
    using Icon = Snmp_Echo_Verdict::Icon;
    const Snmp_Line echo = echo_of(output);
    // The value is checked before the object: anything but a present 0 or 1 gives the connection
    // error box, even when another object was echoed.
    const bool started = echo.value == "1" && !echo.missing();
    const bool stopped = echo.value == "0" && !echo.missing();
    if (!started && !stopped)
        return box(Icon::Information, QStringLiteral("Ошибка"),
                   QStringLiteral("Ошибка. Проверьте подключение"));
    // a value echoed for another object is no word on this command
    if (!names_object(echo, object))
        return Snmp_Echo_Verdict();
    if (echo.object == command_object(Command::Standard_Test))
        return started ? box(Icon::Information, QStringLiteral("Запуск теста"),
                             QStringLiteral("Стандартный батарейный тест запущен"),
                             Effect::Standard_Started)
                       : box(Icon::Information, QStringLiteral("Остановка теста"),
                             QStringLiteral("Стандартный батарейный тест остановлен"),
                             Effect::Standard_Stopped);
    if (echo.object == command_object(Command::Short_Test))
        return started ? box(Icon::Information, QStringLiteral("Запуск теста"),
                             QStringLiteral("Короткий батарейный тест запущен"),
                             Effect::Short_Started)
                       : box(Icon::Information, QStringLiteral("Остановка теста"),
                             QStringLiteral("Короткий батарейный тест остановлен"),
                             Effect::Short_Stopped);
    if (echo.object == command_object(Command::Equalizing_Charge))
        return started ? box(Icon::Information, QStringLiteral("Выравнивающий заряд"),
                             QStringLiteral("Выравнивающий заряд запущен"), Effect::Charge_Started)
                       : box(Icon::Information, QStringLiteral("Выравнивающий заряд"),
                             QStringLiteral("Выравнивающий заряд остановлен"),
                             Effect::Charge_Stopped);
    // The echo names the object set, but that object is none of the three commands: no box.
    return Snmp_Echo_Verdict();
}

Snmp_Echo_Verdict Snmp_Echo_Judge::contactor(const QByteArray &output, const QString &object,
                                             const QString &sent)
{
    const Snmp_Line echo = echo_of(output);
    // Compared as raw bytes: a sent "1" needs the echoed value "1" exactly.
    if (names_object(echo, object) && echo.value == sent.toLatin1()) {
        Snmp_Echo_Verdict v;
        v.accepted = true;
        return v;
    }
    return box(Snmp_Echo_Verdict::Icon::Critical, QStringLiteral("Управление контакторами"),
               QStringLiteral("Ошибка. Положение контактора не изменено"));
}

bool Snmp_Echo_Judge::set_echo_matches(const QByteArray &output, const QString &object,
                                       QChar type, const QString &value)
{
    const Snmp_Line echo = echo_of(output);
    if (!names_object(echo, object))
        return false;
    if (type == QLatin1Char('i')) {
        bool ok = false;
        // Compared as numbers, not text: a sent "-3" matches "INTEGER: -3". A sent value that does
        // not parse never matches.
        const qint64 sent = value.toLongLong(&ok);
        qint64 echoed = 0;
        return ok && echo.type == "INTEGER" && echo.number(&echoed) && echoed == sent;
    }
    // String sets accept an echo typed STRING or Hex-STRING, or one with no type at all.
    if (echo.type != "STRING" && echo.type != "Hex-STRING" && !echo.type.isEmpty())
        return false;
    if (type == QLatin1Char('s'))
        return echo.octets() == value.toUtf8();
    if (type == QLatin1Char('x'))
        return echo.octets()
               == (value == QLatin1String("0x") ? QByteArray() : QByteArray::fromHex(value.toLatin1()));
    // Any other type letter never matches.
    return false;
}
