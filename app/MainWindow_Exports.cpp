// MainWindow: what the exports of the pages take from the window (serial number, clock text,
// plant description) and the links of their exporters.

#include "app/MainWindow.h"

#include "journal/Battery_Tests_Page.h"
#include "journal/Eventlog_Block.h"
#include "journal/Tests_Window.h"
#include "link/Read_Settings_Block.h"
#include "parameters/Live_Values_Model.h"
#include "reports/Workbook_Builder.h"
#include "reports/XML_Save_Eventlog.h"
#include "reports/XML_Save_Obj.h"
#include "settings/Time_Widget.h"

#include <QDateTimeEdit>

Export_Source MainWindow::export_source() const
{
    Export_Source source;
    source.serial_number = live_values->general_information().serial_number;
    source.clock_text = time_widget->controller_clock->text();
    source.description =
        Workbook_Builder::controller_description(read_settings_block->settings_image);
    return source;
}

void MainWindow::wire_exports()
{
    eventlog_block->exporter->source = [this]() { return export_source(); };
    for (XML_Save_Obj *exporter : battery_tests_page->tests_window->exporters)
        exporter->source = [this]() { return export_source(); };
}
