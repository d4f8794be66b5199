// MainWindow: the live pages bound to the live values every transport fills, and to the
// settings as last read, which decide what they show.

#include "app/MainWindow.h"

#include "app/Read_Settings_Block.h"
#include "parameters/Accidents_And_Events_Widget.h"
#include "parameters/Custom_Check_Box.h"
#include "parameters/General_Parameters_Tab.h"
#include "parameters/Live_Values_Model.h"
#include "parameters/Parameters_Page.h"
#include "settings/Contactors_Widget.h"
#include "settings/Settings_Page.h"
#include "widgets/CustomComboBox.h"

void MainWindow::build_live_pages()
{
    const Settings_File_Image *settings = &read_settings_block->settings_image;
    parameters_page->bind(live_values, settings, settings_page->contactors_widget->mode_combo);
    alarms_widget->alarms_button = alarms_button;
    alarms_widget->bind(live_values, settings);
    connect(read_settings_block, &Read_Settings_Block::read_finish, this,
            [this]() { parameters_page->follow_settings(read_settings_block->settings_image); });
    for (Custom_Check_Box *box : parameters_page->general_tab->hand_control_boxes)
        connect(box, &Custom_Check_Box::click_signal, this,
                &MainWindow::contactors_hand_change_slot);
}
