/*
 * Exports the held battery test and its control points as a workbook. With no point blocks it only
 * shows an information box. Otherwise it combines its own copies with the window's serial number,
 * description, group count and clock text, builds one general sheet and the per-group sheets, and
 * saves them under a name made from the serial number, a kind chosen by SNMP mode, and the clock
 * text.
 */
#include "reports/XML_Save_Obj.h"

#include "reports/Battery_Test_Workbook.h"
#include "reports/Export_File_Name.h"
#include "reports/Workbook_File.h"
#include "widgets/Modal_Dialogs.h"

XML_Save_Obj::XML_Save_Obj(QWidget *parent) : QWidget(parent)
{
    // Never shown itself.
    hide();
}

void XML_Save_Obj::save_xml_slot()
{
    if (points.blocks.isEmpty()) {
        Modal_Dialogs::information(nullptr, QStringLiteral("Нет данных"),
                                   QStringLiteral("Данные не загружены"));
        return;
    }
    // taken before the dialog opens: the poll goes on behind it
    const Export_Source from = source ? source() : Export_Source();

    Battery_Test_Workbook::Input in;
    in.test = test;
    in.points = points;
    in.snmp_mode = points_snmp_mode();
    in.rated_capacity = test.rated_capacity;
    in.description = from.description;
    in.time_zone = time_zone;
    in.serial_number = from.serial_number;
    in.battery_group_count = from.battery_group_count;

    const QString name = Export_File_Name::make(
        from.serial_number, Export_File_Name::battery_test_kind(in.snmp_mode), from.clock_text);
    const QString general = Battery_Test_Workbook::general_sheet(in);
    // Kept in the member, so the group sheets of the last export stay available after the save.
    sheets = Battery_Test_Workbook::group_sheets(in);
    Workbook_File::save(this, name, QStringLiteral("Батарейный тест"),
                        Battery_Test_Workbook::document(general, sheets));
}
