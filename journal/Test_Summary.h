#pragma once

#include "journal/Test_Files.h"
#include "journal/Test_Info_Record.h"
#include "link/Link_Kind.h"

#include <QVector>

#include <array>

// One stored test as a summary read found it: the file, its place among the four shown tests
// (0 the newest .. 3 the fourth latest) and its summary record with the rated capacity.
struct Test_Summary
{
    int file = 0;
    int place = -1;
    Test_Info_Record record;
};

// What a summary read of the four latest tests of one kind found, in reading order (oldest
// first), for the newest slot it was read with. Short tests also keep their zero-point records
// per place, each list followed by a copy of the test's summary.
struct Test_Summary_List
{
    Test_Files::Kind kind = Test_Files::Kind::Standard;
    Link_Kind source = Link_Kind::None;  // the link the tests were read over
    // the zone of the records' times (quarter hours): the controller's over a register link, 0
    // where the source gives its times as the controller shows them
    qint16 time_zone = 0;
    int newest_slot = 0;
    QVector<Test_Summary> summaries;
    std::array<QVector<Test_Info_Record>, Test_Files::shown_tests> zero_points;
};
