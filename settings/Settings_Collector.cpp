#include "settings/Settings_Collector.h"

#include "app/MainWindow.h"
#include "settings/General_Settings_Widget.h"
#include "settings/Settings_Page.h"

void Settings_Collector::collect(const MainWindow &window, Device_Settings &settings)
{
    // steps 1-3 come with the events tab
    window.settings_page->general_widget->write_to_settings(settings);
    // steps 5-15 come with their tabs and forms
}
