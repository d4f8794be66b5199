// MainWindow: the USB operations on the controller's settings and clock. Each is slotted between
// poll passes: the button's slot confirms and checks, applies the working lock and leads the end
// of the running pass (for a refresh: of the running step) to its second stage; the start step
// follows 10 ms later, and the operation's finish returns to the hub, which reads the settings
// again before the poll resumes.

#include "app/MainWindow.h"

#include "app/Modal_Dialogs.h"
#include "app/Monitoring_Pass_Input_Widget.h"
#include "app/Settings_Apply_Checks.h"
#include "link/Process_Worker_Thread.h"
#include "link/Read_Settings_Block.h"
#include "link/Write_Settings_Block.h"
#include "parameters/Read_Parameters_Block.h"
#include "settings/General_Settings_Widget.h"
#include "settings/Settings_Collector.h"
#include "settings/Settings_Page.h"
#include "settings/Time_Widget.h"

#include <QLineEdit>
#include <QTimer>

namespace {

using Step_Signal = void (Read_Parameters_Block::*)();

// the ends of the steps of a poll pass
const Step_Signal pass_step_ends[] = {
    &Read_Parameters_Block::read_general_finish,
    &Read_Parameters_Block::read_events_finish,
    &Read_Parameters_Block::load_parameters_finish,
    &Read_Parameters_Block::ab_parameters_finish,
    &Read_Parameters_Block::ab_control_group_finish,
    &Read_Parameters_Block::contactors_parameters_finish,
    &Read_Parameters_Block::dzu_parameters_read_finish,
    &Read_Parameters_Block::dzu_parameters_read_x1700_finish,
    &Read_Parameters_Block::network_parameters_finish,
    &Read_Parameters_Block::temperature_control_parameters_finish,
    &Read_Parameters_Block::dry_contacts_parameters_finish,
    &Read_Parameters_Block::external_devices_parameters_finish,
    &Read_Parameters_Block::external_ampermeters_parameters_finish,
    &Read_Parameters_Block::read_all_parameters_finish,
};

} // namespace

// ---- shared by the operations ----

void MainWindow::usb_reroute_to(void (MainWindow::*stage)())
{
    usb_remove_loop_link();
    disconnect(read_settings_block, &Read_Settings_Block::read_finish, this,
               &MainWindow::usb_setting_read_finish_slot);
    usb_settings_reread_pending = true;
    connect(read_parameters_block, &Read_Parameters_Block::read_all_parameters_finish, this, stage,
            Qt::UniqueConnection);
}

bool MainWindow::usb_operation_may_start()
{
    if (usb_start_allowed())
        return true;
    // "Отключиться" came in the gap before the start: nothing starts, the mode ends now
    if (usb_link_active && usb_disconnect_pending)
        usb_disconnect_singleShot();
    return false;
}

Settings_Write_Inputs MainWindow::settings_write_inputs() const
{
    Settings_Write_Inputs inputs;
    inputs.menu_password = settings_page->general_widget->menu_password_edit->text();
    // the monitoring tabs have no editors for the new monitoring password, the SNMP user names,
    // their passwords and the communities yet: nothing of them is written, no name is tested
    inputs.user_names_shown = false;
    return inputs;
}

// ---- apply ----

void MainWindow::usb_save_settings_slot()
{
    if (!usb_start_allowed())
        return;
    if (!Modal_Dialogs::ask(this, QStringLiteral("Сохранение настроек"),
                            QStringLiteral("Сохранить изменения?"), QStringLiteral("Да"),
                            QStringLiteral("Нет"), QMessageBox::Information))
        return;
    if (!Settings_Apply_Checks::run(this, settings_panel, write_settings_block,
                                    settings_write_inputs()))
        return;
    // the password dialog ran an event loop: the mode may have ended meanwhile
    if (!usb_start_allowed())
        return;

    usb_set_pages_enabled(false);
    Settings_Collector::collect(*this, write_settings_block->device_settings);
    write_settings_block->build_register_image();
    usb_reroute_to(&MainWindow::usb_write_settings_slot_for_timer);
    write_indicator_timer->start(500);
}

void MainWindow::usb_write_settings_slot_for_timer()
{
    disconnect(read_parameters_block, &Read_Parameters_Block::read_all_parameters_finish, this,
               &MainWindow::usb_write_settings_slot_for_timer);
    usb_after_gap(&MainWindow::usb_write_settings_start);
}

void MainWindow::usb_write_settings_start()
{
    if (!usb_operation_may_start())
        return;
    usb_link_operation_finish(write_settings_block, &Write_Settings_Block::write_finish);
    write_settings_block->write_to_KRD_slot();
    usb_make_loop_link();
}

// ---- refresh ----

void MainWindow::usb_link_refresh_steps()
{
    for (Step_Signal end : pass_step_ends)
        connect(read_parameters_block, end, this, &MainWindow::usb_update_settings_read_for_timer,
                Qt::UniqueConnection);
}

void MainWindow::usb_remove_refresh_links()
{
    for (Step_Signal end : pass_step_ends)
        disconnect(read_parameters_block, end, this,
                   &MainWindow::usb_update_settings_read_for_timer);
}

void MainWindow::usb_update_settings_read_slot()
{
    if (!usb_start_allowed())
        return;
    if (!Modal_Dialogs::ask(this, QStringLiteral("Обновить настройки"),
                            QStringLiteral("Настройки будут загружены с контроллера\n"
                                           "Несохраненные данные будут потеряны"),
                            QStringLiteral("ОК"), QStringLiteral("Отмена"),
                            QMessageBox::Information))
        return;
    if (!usb_start_allowed())
        return;

    usb_set_pages_enabled(false);
    usb_remove_loop_link();
    disconnect(read_settings_block, &Read_Settings_Block::read_finish, this,
               &MainWindow::usb_setting_read_finish_slot);
    usb_settings_reread_pending = true;
    // the step that runs ends as usual; no further step starts
    usb_link_refresh_steps();
    read_parameters_block->disconnect_all_signals_to_all_read();
    update_indicator_timer->start(500);
}

void MainWindow::usb_update_settings_read_for_timer()
{
    for (Process_Worker_Thread *runner :
         {read_parameters_block->runner, read_settings_block->runner, write_settings_block->runner,
          time_widget->runner})
        runner->response.clear();
    usb_remove_refresh_links();
    // a pass that began in the gap after the click has linked its steps again: it ends here too
    read_parameters_block->disconnect_all_signals_to_all_read();
    usb_after_gap(&MainWindow::usb_refresh_restart);
}

void MainWindow::usb_refresh_restart()
{
    usb_make_loop_link();
    usb_read_data_slot();
}

// ---- the controller's clock ----

void MainWindow::usb_set_time_slot()
{
    if (!usb_start_allowed())
        return;
    if (!settings_panel->password_gate())
        return;
    if (!usb_start_allowed())
        return;
    usb_set_pages_enabled(false);
    usb_reroute_to(&MainWindow::usb_set_time_slot_for_timer);
}

void MainWindow::usb_set_time_slot_for_timer()
{
    disconnect(read_parameters_block, &Read_Parameters_Block::read_all_parameters_finish, this,
               &MainWindow::usb_set_time_slot_for_timer);
    usb_after_gap(&MainWindow::usb_set_time_start);
}

void MainWindow::usb_set_time_start()
{
    if (!usb_operation_may_start())
        return;
    time_widget->monitoring_password = settings_panel->password_edit->text();
    usb_link_operation_finish(time_widget, &Time_Widget::finish_set_new_date_time);
    time_widget->set_time_slot();
    usb_make_loop_link();
}
