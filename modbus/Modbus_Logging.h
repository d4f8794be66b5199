#pragma once

// Qt's Modbus logging categories (qt.modbus, qt.modbus.lowlevel) print whole requests, the
// monitoring password among them. force_off() keeps every qt.modbus* category off for good,
// whatever rules enable them: QT_LOGGING_RULES and a logging configuration file are applied
// after the program's own setFilterRules() and would win over it, so a category filter turns
// these categories off after every rule has been applied, now and whenever the rules change.
class Modbus_Logging
{
public:
    // once per process; later calls do nothing
    static void force_off();
};
