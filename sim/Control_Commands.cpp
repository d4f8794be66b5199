/*
 * Turns one control-socket line into one answer line that begins with "ok" or "error". The first
 * word picks the command and the rest is split into arguments. Each branch either changes the
 * simulated controller through the engine's fault switches, input registers and clock, or reads
 * its counters. SNMP commands go to the Snmp_Control given by set_snmp. reset runs the function
 * given by set_reset; without these, those commands answer with an error or fall through to the
 * unknown-command error.
 */
#include "sim/Control_Commands.h"

#include <QStringList>

#include "sim/Live_State.h"
#include "sim/Scenario_Value.h"

namespace {

// Accepts decimal or 0x-prefixed hex (either case of x) from 0 to max. On failure *value is left
// as it was, so the callers' zero defaults stay. Example: "0x1F" with max 0xFFFF gives 31, while
// "-1" or "0x10000" fails.
bool parse_number(const QString &text, qint64 *value, qint64 max)
{
    bool ok = false;
    const qint64 v = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)
        ? text.mid(2).toLongLong(&ok, 16)
        : text.toLongLong(&ok, 10);
    if (!ok || v < 0 || v > max)
        return false;
    *value = v;
    return true;
}

QString error(const QString &text)
{
    return QStringLiteral("error ") + text;
}

} // namespace

Control_Commands::Control_Commands(Sim_Engine &sim_engine)
    : engine(sim_engine)
{
}

QString Control_Commands::execute(const QString &line)
{
    // simplified() trims and collapses runs of whitespace into single spaces, so splitting on one
    // space never yields empty arguments; "  input  0x100   5 " gives word "input" and args
    // "0x100", "5".
    const QString text = line.simplified();
    const QString word = text.section(QLatin1Char(' '), 0, 0);
    const QString rest = text.section(QLatin1Char(' '), 1);
    // Splitting an empty rest would give one empty string, so it is mapped to no arguments; the
    // argument counts checked below rely on this.
    const QStringList args = rest.isEmpty() ? QStringList() : rest.split(QLatin1Char(' '));

    if (word == QLatin1String("ping") && args.isEmpty())
        return QStringLiteral("ok");

    // args.value(0) is an empty string when there are no arguments, so a bare "fault" or "clear"
    // is never taken as an SNMP rule.
    const bool snmp_rule = args.value(0) == QLatin1String("snmp");
    if ((word == QLatin1String("fault") || word == QLatin1String("clear")) && snmp_rule && !snmp)
        return error(QStringLiteral("the SNMP agent is not running (--snmp)"));

    // The agent gets the rule text after the word "snmp": "fault snmp * silent" passes "* silent".
    if (word == QLatin1String("fault") && snmp_rule)
        return snmp->set_fault(rest.section(QLatin1Char(' '), 1));

    if (word == QLatin1String("fault")) {
        Fault_Rule rule;
        QString message;
        // On failure parse fills message. On success the engine's switches replace any rule with
        // the same link, function and address.
        if (!Fault_Rule::parse(rest, &rule, &message))
            return error(message);
        engine.faults().set(rule);
        return QStringLiteral("ok");
    }

    if (word == QLatin1String("clear")) {
        // A bare clear empties the engine's switches and, when the agent runs, its SNMP switches
        // too, passing an empty object name.
        if (args.isEmpty()) {
            engine.faults().clear_all();
            if (snmp)
                snmp->clear_faults(QString());
            return QStringLiteral("ok");
        }
        if (snmp_rule) {
            if (args.size() != 2)
                return error(QStringLiteral("expected: clear snmp <object|*>"));
            return snmp->clear_faults(args[1]) ? QStringLiteral("ok")
                                               : error(QStringLiteral("no such fault switch"));
        }
        Fault_Rule target;
        QString message;
        // Only the three target fields are given, so " silent" is appended to supply the action
        // parse requires. Clearing compares link, function and address alone, so the action never
        // matters. Example: "clear usb 3 0x100" parses "usb 3 0x100 silent".
        if (args.size() != 3 || !Fault_Rule::parse(rest + QStringLiteral(" silent"), &target, &message))
            return error(QStringLiteral("expected: clear [<link> <function> <address>]"));
        return engine.faults().clear(target) ? QStringLiteral("ok")
                                             : error(QStringLiteral("no such fault switch"));
    }

    // reset exists only once set_reset has been called; otherwise the line falls through to the
    // unknown-command error.
    if (word == QLatin1String("reset") && args.isEmpty() && reset_all) {
        engine.faults().clear_all();
        if (snmp) {
            snmp->clear_faults(QString());
            snmp->clear_requests();
        }
        // The switches and SNMP logs are cleared before reset_all runs, and its answer is returned
        // unchanged.
        return reset_all();
    }

    if (word == QLatin1String("faults") && args.isEmpty()) {
        QStringList rules;
        for (const auto &r : engine.faults().rules())
            rules << r.text();
        if (snmp)
            rules << snmp->fault_texts();
        // With no rules the answer is a plain "ok"; otherwise engine rules come first, then SNMP
        // ones, joined by "; ".
        return rules.isEmpty() ? QStringLiteral("ok") : QStringLiteral("ok ") + rules.join(QStringLiteral("; "));
    }

    if (word == QLatin1String("input")) {
        qint64 address = 0;
        // A register and at least one value are required. Every value is parsed before anything is
        // written, so a bad value leaves the registers unchanged.
        if (args.size() < 2 || !parse_number(args[0], &address, 0xFFFF))
            return error(QStringLiteral("expected: input <register> <value>..."));
        QVector<quint16> values;
        for (int i = 1; i < args.size(); ++i) {
            qint64 v = 0;
            if (!parse_number(args[i], &v, 0xFFFF))
                return error(QStringLiteral("bad value: %1").arg(args[i]));
            values.append(quint16(v));
        }
        // The whole run is checked once before writing. "input 0x0000" with 18 values fails,
        // because the general block holds 17 registers and 0x0011 belongs to none.
        if (!engine.data().input.is_mapped(int(address), values.size()))
            return error(QStringLiteral("registers outside the live blocks"));
        for (int i = 0; i < values.size(); ++i)
            engine.data().input.set(int(address) + i, values[i]);
        return QStringLiteral("ok");
    }

    if (word == QLatin1String("alarms")) {
        QByteArray set;
        QString message;
        // The live registers change only when the alarm text encodes without error.
        if (!Scenario_Value::encode(QStringLiteral("alarms"), rest, &set, &message))
            return error(message);
        Live_State::set_alarms(engine.data().input, set);
        return QStringLiteral("ok");
    }

    if (word == QLatin1String("contactors")) {
        qint64 mask = 0;
        // At most one argument, a mask from 0 to 15; with none the command only reads. The reply
        // is the mask read back from the input registers after any change.
        if (args.size() > 1 || (args.size() == 1 && !parse_number(args[0], &mask, 0xF)))
            return error(QStringLiteral("expected: contactors [<mask 0 to 15>]"));
        if (args.size() == 1)
            Live_State::apply_contactor_mask(engine.data().input, int(mask));
        return QStringLiteral("ok %1").arg(Live_State::contactor_mask(engine.data().input));
    }

    if (word == QLatin1String("procedures") && args.isEmpty())
        return QStringLiteral("ok ") + Live_State::procedure_flags(engine.data().input);

    if (word == QLatin1String("clock")) {
        qint64 seconds = 0;
        // The 0xFFFFFFFF limit keeps the value within the clock's 32-bit seconds.
        if (args.size() != 1 || !parse_number(args[0], &seconds, 0xFFFFFFFFLL))
            return error(QStringLiteral("expected: clock <seconds>"));
        engine.data().clock.set(quint32(seconds));
        return QStringLiteral("ok");
    }

    if (word == QLatin1String("connections") && args.isEmpty()) {
        return QStringLiteral("ok usb_open=%1 usb_accepted=%2 tcp_open=%3 tcp_accepted=%4")
            .arg(engine.open_connections(Sim_Link::usb))
            .arg(engine.accepted_connections(Sim_Link::usb))
            .arg(engine.open_connections(Sim_Link::tcp))
            .arg(engine.accepted_connections(Sim_Link::tcp));
    }

    if (word == QLatin1String("snmp") && args.isEmpty()) {
        if (!snmp)
            return error(QStringLiteral("the SNMP agent is not running (--snmp)"));
        return QStringLiteral("ok port=%1").arg(snmp->port());
    }

    if (word == QLatin1String("status") && args.isEmpty()) {
        // battery_command and contactor_mask print -1 until a guarded command has been accepted.
        const Controller_Data &d = engine.data();
        QString status = QStringLiteral("ok clock=%1 session=%2 commits=%3 clock_sets=%4 battery_command=%5 "
                              "contactor_mask=%6")
            .arg(d.clock.now())
            .arg(d.settings.session_open() ? QStringLiteral("open") : QStringLiteral("closed"))
            .arg(d.settings.commits())
            .arg(d.clock_sets)
            .arg(d.battery_command)
            .arg(d.contactor_mask);
        if (snmp)
            status += QLatin1Char(' ') + snmp->counters();
        return status;
    }

    // Any other word, or a known word given arguments it does not take (such as "ping x"), ends
    // here.
    return error(QStringLiteral("unknown command: %1").arg(word));
}
