/*
 * Parses, prints and matches one fault switch. parse checks the text and fills a rule whose -1
 * fields mean any. text prints it back in a form parse accepts. matches tests a request against
 * link, function and an inclusive address range. same_target compares only those selectors, so a
 * switch's action and count can change without adding a new one.
 */
#include "sim/Fault_Rule.h"

#include <QStringList>

namespace {

// Decimal or 0x hex from 0 to max. An empty string fails, which is how "slow" or "exception"
// without a ":" argument is refused.
bool parse_number(const QString &text, int *value, int max)
{
    bool ok = false;
    const int v = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)
        ? text.mid(2).toInt(&ok, 16)
        : text.toInt(&ok, 10);
    if (!ok || v < 0 || v > max)
        return false;
    *value = v;
    return true;
}

QString hex(int v)
{
    // Four hex digits, zero-padded: 256 prints as 0x0100.
    return QStringLiteral("0x%1").arg(v, 4, 16, QLatin1Char('0'));
}

} // namespace

bool Fault_Rule::parse(const QString &text, Fault_Rule *rule, QString *error)
{
    auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    const QStringList parts = text.simplified().split(QLatin1Char(' '));
    if (parts.size() < 4 || parts.size() > 5)
        return fail(QStringLiteral("expected: <link> <function> <address> <action> [<times>]"));

    // Fields go into a local rule that is copied out only on success, so *rule is untouched on
    // error.
    Fault_Rule r;
    if (parts[0] == QLatin1String("usb"))
        r.link = Link_Match::usb;
    else if (parts[0] == QLatin1String("tcp"))
        r.link = Link_Match::tcp;
    else if (parts[0] == QLatin1String("any"))
        r.link = Link_Match::any;
    else
        return fail(QStringLiteral("unknown link: %1").arg(parts[0]));

    // "*" leaves function at -1, meaning any.
    if (parts[1] != QLatin1String("*") && !parse_number(parts[1], &r.function, 255))
        return fail(QStringLiteral("bad function: %1").arg(parts[1]));

    if (parts[2] != QLatin1String("*")) {
        // A single value sets both ends; a range needs lo not above hi. "0x100-0x10F" gives 256 to
        // 271, while "5-3" or "1-2-3" fails.
        const QStringList range = parts[2].split(QLatin1Char('-'));
        if (range.size() > 2 || !parse_number(range[0], &r.address_low, 0xFFFF))
            return fail(QStringLiteral("bad address: %1").arg(parts[2]));
        r.address_high = r.address_low;
        if (range.size() == 2
            && (!parse_number(range[1], &r.address_high, 0xFFFF) || r.address_high < r.address_low))
            return fail(QStringLiteral("bad address: %1").arg(parts[2]));
    }

    const QString action = parts[3].section(QLatin1Char(':'), 0, 0);
    const QString argument = parts[3].section(QLatin1Char(':'), 1);
    // has_argument is kept apart from the argument text, so "silent:" with an empty argument is
    // still refused.
    const bool has_argument = parts[3].contains(QLatin1Char(':'));
    if (action == QLatin1String("silent") && !has_argument) {
        r.action = Action::silent;
    } else if (action == QLatin1String("slow")) {
        r.action = Action::slow;
        if (!parse_number(argument, &r.parameter, 600000))
            return fail(QStringLiteral("slow needs a delay in ms: slow:<ms>"));
    } else if (action == QLatin1String("exception")) {
        r.action = Action::exception;
        if (!parse_number(argument, &r.parameter, 255) || r.parameter == 0)
            return fail(QStringLiteral("exception needs a code 1 to 255: exception:<code>"));
    } else if (action == QLatin1String("wrong_echo") && !has_argument) {
        r.action = Action::wrong_echo;
    } else if (action == QLatin1String("short")) {
        r.action = Action::short_reply;
        // Without a byte count, parameter stays 0, which means half the reply.
        if (has_argument && (!parse_number(argument, &r.parameter, 255) || r.parameter == 0))
            return fail(QStringLiteral("short keeps 1 to 255 bytes: short[:<bytes>]"));
    } else if (action == QLatin1String("header_only") && !has_argument) {
        r.action = Action::header_only;
    } else if (action == QLatin1String("close") && !has_argument) {
        r.action = Action::close;
    } else {
        return fail(QStringLiteral("unknown action: %1").arg(parts[3]));
    }

    // A count must be 1 to 1000000; without one, remaining stays -1, unlimited.
    if (parts.size() == 5 && (!parse_number(parts[4], &r.remaining, 1000000) || r.remaining == 0))
        return fail(QStringLiteral("bad times: %1").arg(parts[4]));

    *rule = r;
    return true;
}

QString Fault_Rule::text() const
{
    QStringList parts;
    parts << (link == Link_Match::usb ? QStringLiteral("usb")
              : link == Link_Match::tcp ? QStringLiteral("tcp") : QStringLiteral("any"));
    parts << (function < 0 ? QStringLiteral("*") : QString::number(function));
    if (address_low < 0)
        parts << QStringLiteral("*");
    else if (address_high == address_low)
        parts << hex(address_low);
    else
        parts << hex(address_low) + QLatin1Char('-') + hex(address_high);
    switch (action) {
    case Action::silent: parts << QStringLiteral("silent"); break;
    case Action::slow: parts << QStringLiteral("slow:%1").arg(parameter); break;
    case Action::exception: parts << QStringLiteral("exception:%1").arg(parameter); break;
    case Action::wrong_echo: parts << QStringLiteral("wrong_echo"); break;
    case Action::short_reply:
        parts << (parameter ? QStringLiteral("short:%1").arg(parameter) : QStringLiteral("short"));
        break;
    case Action::header_only: parts << QStringLiteral("header_only"); break;
    case Action::close: parts << QStringLiteral("close"); break;
    }
    // Only a positive count is printed, so an unlimited rule has no times field.
    if (remaining > 0)
        parts << QString::number(remaining);
    return parts.join(QLatin1Char(' '));
}

bool Fault_Rule::matches(Sim_Link l, int f, int address) const
{
    // A rule for any link passes both checks.
    if (link == Link_Match::usb && l != Sim_Link::usb)
        return false;
    if (link == Link_Match::tcp && l != Sim_Link::tcp)
        return false;
    if (function >= 0 && function != f)
        return false;
    if (address_low >= 0 && (address < address_low || address > address_high))
        return false;
    return true;
}

bool Fault_Rule::same_target(const Fault_Rule &o) const
{
    // Action, parameter and remaining are left out, so rules differing only in these share a
    // target.
    return link == o.link && function == o.function && address_low == o.address_low
        && address_high == o.address_high;
}
