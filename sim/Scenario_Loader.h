#pragma once

#include "sim/Controller_Data.h"

#include <QString>

// Reads a scenario file into a controller. The format (see sim/README.md):
//
//   [controller]                   protocol_version, software_version, serial_number, clock,
//                                  clock_running, monitoring_password, newest_event,
//                                  newest_standard_test, newest_short_test
//   [settings]                     <record offset> <type> = <value>   (Scenario_Value types)
//   [settings_read_only]           <register> <type> = <value>   (0x5000-0x5002, 0x5339-0x533B)
//   [input]                        <register> <type> = <value>
//   [events]                       fill = <first> <count> <date> <time> <step s> : <kind>/<code>...
//                                  <index> = <date> <time> <kind> <code> [<extra>]
//                                  <index> = erased
//   [standard_test <slot>]         rated_capacity, groups, monoblocks, result,
//   [short_test <slot>]            point = <date> <time> <s> <Ah> <V> <degC|-> <A>  (last = summary)
//   [snmp]                         read_community, write_community, user = <name> [<MD5|SHA> <pass>
//                                  [<DES|AES> <pass>]] (test values of the SNMP agent)
class Scenario_Loader
{
public:
    static bool load_file(const QString &path, Controller_Data *data, QString *error);
    static bool load_text(const QString &text, Controller_Data *data, QString *error,
                          const QString &name = QStringLiteral("scenario"));
};
