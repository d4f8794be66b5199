// The fills of the settings forms from the settings image as last read, one per form, run by
// fill_all_widgets in this order. Each form's own code fills its part in.

#include "link/Read_Settings_Block.h"

#include "app/MainWindow.h"
#include "settings/General_Settings_Widget.h"
#include "settings/Settings_Page.h"

void Read_Settings_Block::fill_general_widget()
{
    if (MainWindow *w = main_window())
        w->settings_page->general_widget->fill(settings_image);
}

void Read_Settings_Block::fill_events_widget() {}

void Read_Settings_Block::fill_ab_widget() {}

void Read_Settings_Block::fill_load_widget() {}

void Read_Settings_Block::fill_contactors_widget() {}

void Read_Settings_Block::fill_dzu_widget() {}

void Read_Settings_Block::fill_network_widget() {}

void Read_Settings_Block::fill_temperature_widget() {}

void Read_Settings_Block::fill_dry_contacts_widget() {}

void Read_Settings_Block::fill_monitoring_general_widget() {}

void Read_Settings_Block::fill_monitoring_snmp_widget() {}

void Read_Settings_Block::fill_battery_tests_settings_widget() {}
