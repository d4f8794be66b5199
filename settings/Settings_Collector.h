#pragma once

class Device_Settings;
class MainWindow;

// Collects the editors of every settings form into the record, in the one fixed order that the
// USB and Modbus TCP apply and the settings file save share:
//   1-3   alarm masks, buzzer, signal-relay count (events tab)
//   4     general tab
//   5-11  battery, load, contactors, rectifier modules, mains, temperature, dry contacts
//   12-14 monitoring "Общее", its flags word handed on, monitoring "SNMP"
//   15    battery-test settings
// Fields without an editor keep what the last settings read put into the record.
class Settings_Collector
{
public:
    static void collect(const MainWindow &window, Device_Settings &settings);
};
