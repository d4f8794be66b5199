#pragma once

#include "journal/Test_Summary.h"
#include "snmp/Snmp_Line.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// What one walk of psTestTable or psShortTestTable gave. Not answered: the tool printed nothing,
// or only that the agent has no such table; the window then stays as it was. Answered, the
// list holds exactly the tests of this walk: a field the walk did not bring is 0, never a value
// of an earlier read.
struct Snmp_Test_Read
{
    bool answered = false;
    // every test row came with every column of its table and no line was cut short; tests
    // that are not whole are not shown
    bool whole = false;
    Test_Summary_List list;
};

// The battery-test walks as a codec. Table index k (1 the newest, 4 the fourth latest) is place
// k - 1; a row of which the walk brought no column is no test. Each summary is a
// Test_Info_Record as a file read gives it: end time = start + length, the number of battery
// groups of a standard test in the word after the result code, and its own rated capacity
// (psTestSetCapacity). The result code is the whole value, the other numbers the value's first
// word. The start is the controller's own time, so the list's time zone is 0.
// Summaries come oldest first, each with the file of its place for the newest slot given.
// Pure: runs on any thread.
class Snmp_Test_Decoder
{
public:
    // the start is the controller's own time: the windows show it with this zone
    static constexpr qint16 time_zone = 0;
    // "psTestTable" or "psShortTestTable"
    static QString table(Test_Files::Kind kind);

    static Snmp_Test_Read decode(const QVector<Snmp_Line> &lines, Test_Files::Kind kind,
                                 int newest_slot);
    static Snmp_Test_Read decode_output(const QByteArray &output, Test_Files::Kind kind,
                                        int newest_slot);
};
