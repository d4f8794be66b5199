// MainWindow: what the exports of the pages take from the window (serial number, clock text,
// plant description) and the links of their exporters.

#include "app/MainWindow.h"

#include "journal/Battery_Tests_Page.h"
#include "journal/Eventlog_Block.h"
#include "journal/Tests_Window.h"
#include "link/Settings_Model.h"
#include "parameters/Live_Settings.h"
#include "parameters/Live_Values_Model.h"
#include "reports/Workbook_Builder.h"
#include "reports/XML_Save_Eventlog.h"
#include "reports/XML_Save_Obj.h"
#include "settings/Time_Widget.h"

#include <QDateTimeEdit>

// Gathers what the page exporters put into their files at the moment of the call: the serial
// number from the latest general information, the controller clock exactly as its label shows it,
// and the description, time zone and battery group count derived from the settings image as last
// read.
Export_Source MainWindow::export_source() const
{
    Export_Source source;
    source.serial_number = live_values->general_information().serial_number;
    source.clock_text = time_widget->controller_clock->text();
    const Settings_File_Image &image = settings_model->image;
    source.description = Workbook_Builder::controller_description(image);
    source.time_zone = Live_Settings::time_zone(image);
    // The group count is narrowed to quint16 here, the same way read_standard_tests narrows it for
    // the tests window.
    source.battery_group_count = quint16(Live_Settings::battery_group_count(image));
    return source;
}

void MainWindow::wire_exports()
{
    // Each exporter gets a callable, not a copy, so an export reads the window's values when it
    // runs rather than when this wiring ran.
    eventlog_block->exporter->source = [this]() { return export_source(); };
    for (XML_Save_Obj *exporter : battery_tests_page->tests_window->exporters)
        exporter->source = [this]() { return export_source(); };
}
