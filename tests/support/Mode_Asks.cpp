/*
 * Runs one Connection_Mode operation chosen by a name, for tests of what each operation asks. A
 * name ending in "wrong" passes a fixed other password instead of the stored one. An unknown name
 * returns false without touching the mode. clock_at builds a clock setting whose date and time are
 * the UTC form of its seconds.
 */
#include "support/Mode_Asks.h"

#include "link/Connection_Mode.h"
#include "link/Settings_Field_Table.h"
#include "link/Settings_Model.h"

#include <QDateTime>

Mode_Operations::Clock_Setting Mode_Asks::clock_at(quint32 seconds)
{
    Mode_Operations::Clock_Setting clock;
    clock.utc_seconds = seconds;
    // Converting in UTC keeps date and time consistent with utc_seconds whatever the test
    // machine's time zone.
    const QDateTime shown = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    clock.date = shown.date();
    clock.time = shown.time();
    return clock;
}

bool Mode_Asks::ask(Connection_Mode &mode, const QString &name)
{
    const QString given = name.endsWith(QLatin1String("wrong")) ? QStringLiteral("Zz9999") : password;
    // This is a prefix match, so "apply wrong" takes this branch with the wrong password; the
    // register image is rebuilt after the record change so it carries 321 in that field.
    if (name.startsWith(QLatin1String("apply"))) {
        Settings_Model &settings = *mode.settings;
        settings.record.set_uint16_at(Settings_Field_Table::field("group_capacity").offset, 321);
        settings.build_register_image();
        settings.password = given;
        return mode.apply();
    }
    if (name.startsWith(QLatin1String("clock")))
        return mode.set_clock(given, clock_at(1700000000u));
    // From here on, names are compared exactly, so a name such as "command wrong" falls through to
    // false; only the apply and clock branches can use the wrong password.
    if (name == QLatin1String("command"))
        return mode.battery_command(given, AB_Work_Command::Start_Short_Test);
    if (name == QLatin1String("contactor"))
        return mode.contactor_change(given, 1, false);
    if (name == QLatin1String("refresh"))
        return mode.refresh();
    if (name == QLatin1String("event log"))
        return mode.read_event_log();
    if (name == QLatin1String("standard"))
        return mode.read_tests(Test_Files::Kind::Standard);
    if (name == QLatin1String("short"))
        return mode.read_tests(Test_Files::Kind::Short);
    if (name == QLatin1String("no points"))
        return mode.read_control_points(2, std::nullopt);
    return false;
}
