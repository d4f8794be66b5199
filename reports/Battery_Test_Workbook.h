#pragma once

#include "journal/Control_Points.h"
#include "journal/Test_Info_Record.h"

#include <QString>
#include <QStringList>

// The workbook of one stored standard battery test: the general sheet "Общая информация" with
// the test's summary, then one sheet per battery group with the test's control points. Read
// over SNMP a group sheet has the seven point columns; otherwise each point row also carries the
// voltage and temperature of the group's 30 monoblocks (the wide form).
class Battery_Test_Workbook
{
public:
    struct Input
    {
        Test_Info_Record test;        // the summary; its group word is the test's group count
        Control_Points points;        // the points and their blocks, eight a point
        bool snmp_mode = false;       // the points were read over SNMP
        qint16 time_zone = 0;         // quarter hours
        quint32 serial_number = 0;
        quint16 battery_group_count = 0;
        quint16 rated_capacity = 0;   // Ah
        QString description;          // the plant description of the settings
    };

    // the styles of the workbook, in their order
    static QStringList style_ids();
    // codes 0 to 7 and 10 to 12 have a text, every other code an empty one
    static QString result_text(qint16 code);
    // the points exported: from the first up to the first not in use
    static int leading_points(const Control_Points &points);

    static QString general_sheet(const Input &input);
    // the sheet of battery group g + 1
    static QString group_sheet(const Input &input, int g);
    // the sheets of groups 1 to the group count, in order
    static QStringList group_sheets(const Input &input);
    // the whole document: frame, general sheet, group sheets
    static QString document(const Input &input);
    static QString document(const QString &general, const QStringList &groups);
};
