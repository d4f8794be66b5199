// MainWindow: the USB operations on the controller's settings and clock. Each button's slot
// confirms and checks, applies the working lock and hands the operation to the mode core, which
// starts it when the running pass (for a refresh: the running step) has ended and reads the
// settings again before the poll resumes.

#include "app/MainWindow.h"

#include "app/Monitoring_Pass_Input_Widget.h"
#include "app/Settings_Apply_Checks.h"
#include "link/Finish_On.h"
#include "link/Guarded_Write_Outcome.h"
#include "link/Guarded_Write_Report.h"
#include "link/Usb_Link.h"
#include "link/Write_Settings_Block.h"
#include "settings/General_Monitoring.h"
#include "settings/General_Settings_Widget.h"
#include "settings/Monitoring_Page.h"
#include "settings/SNMP_Monitoring_Widget.h"
#include "settings/Settings_Page.h"
#include "settings/Time_Widget.h"
#include "widgets/Modal_Dialogs.h"

#include <QLineEdit>
#include <QTimer>

// Gathers what Settings_Apply_Checks::run checks before a write: the monitoring, menu and SNMP
// passwords, the SNMP user names, the communities and the address list. Entries 0, 1 and 2 of each
// SNMP edit list are taken as admin, engineer and operator, and .at() needs each list to hold at
// least three edits.
Settings_Write_Inputs MainWindow::settings_write_inputs() const
{
    const General_Monitoring *general = monitoring_page->general_tab;
    const SNMP_Monitoring_Widget *snmp = monitoring_page->snmp_tab;
    Settings_Write_Inputs inputs;
    inputs.new_monitoring_password = general->password_edit->text();
    inputs.admin_name = snmp->name_edits.at(0)->text();
    inputs.engineer_name = snmp->name_edits.at(1)->text();
    inputs.operator_name = snmp->name_edits.at(2)->text();
    inputs.admin_auth_password = snmp->auth_password_edits.at(0)->text();
    inputs.engineer_auth_password = snmp->auth_password_edits.at(1)->text();
    inputs.operator_auth_password = snmp->auth_password_edits.at(2)->text();
    inputs.admin_priv_password = snmp->privacy_password_edits.at(0)->text();
    inputs.engineer_priv_password = snmp->privacy_password_edits.at(1)->text();
    inputs.operator_priv_password = snmp->privacy_password_edits.at(2)->text();
    inputs.menu_password = settings_page->general_widget->menu_password_edit->text();
    inputs.read_community = snmp->read_community_edit->text();
    inputs.write_community = snmp->write_community_edit->text();
    inputs.user_names_shown = true;
    // Each entry pairs a label with the field's text; only the MAC entry sets its third member to
    // true.
    inputs.addresses = {{QStringLiteral("IP-адрес"), general->ip_edit->text()},
                        {QStringLiteral("Маска"), general->mask_edit->text()},
                        {QStringLiteral("Шлюз"), general->gateway_edit->text()},
                        {QStringLiteral("MAC-адрес"), general->mac_edit->text(), true}};
    // One entry per trap field, numbered from 1: three trap edits give the labels "Trap №1" to
    // "Trap №3".
    for (int t = 0; t < snmp->trap_edits.size(); ++t)
        inputs.addresses.append({QStringLiteral("Trap №%1").arg(t + 1), snmp->trap_edits.at(t)->text()});
    return inputs;
}

// ---- apply ----

void MainWindow::usb_save_settings_slot()
{
    if (!usb_operation_allowed())
        return;
    if (!Modal_Dialogs::ask(this, QStringLiteral("Сохранение настроек"),
                            QStringLiteral("Сохранить изменения?"), QStringLiteral("Да"),
                            QStringLiteral("Нет"), QMessageBox::Information))
        return;
    // A declined question or a failed check ends the slot before the pages are locked or anything
    // is built.
    if (!Settings_Apply_Checks::run(this, settings_panel, write_settings_block,
                                    settings_write_inputs()))
        return;
    // the password dialog ran an event loop: the mode may have ended meanwhile
    if (!usb_operation_allowed())
        return;

    // The pages are locked before collecting, so no edit lands between reading the forms and the
    // write. collect must run before build_register_image, because the image is built from
    // device_settings.
    usb_set_pages_enabled(false);
    settings_forms.collect(write_settings_block->device_settings);
    write_settings_block->build_register_image();
    Mode_Operation write;
    write.name = QStringLiteral("settings write");
    write.start = [this](const Mode_Operation::Finish &finish) { usb_write_settings_start(finish); };
    // The write starts later, through start, with a finish callback that must be called so the
    // core can move on. The indicator timer runs at a 500 ms interval meanwhile.
    usb_core->request_operation(write);
    write_indicator_timer->start(500);
}

// Connects the handler to write_finish before write_to_KRD_slot runs, so a finish emitted during
// the call is still caught.
void MainWindow::usb_write_settings_start(const Mode_Operation::Finish &finish)
{
    finish_on(write_settings_block, &Write_Settings_Block::write_finish, this, [this, finish]() {
        // Every outcome other than Refused ends the operation at once and leaves the rest to the
        // core.
        if (write_settings_block->last_outcome != Guarded_Write_Outcome::Refused) {
            finish();
            return;
        }
        // nothing was written: the edits stay, and the password is asked for again
        usb_core->keep_settings();
        // On a refusal the slot undoes its own lock here. The indicator stops, the link status is
        // shown again and the pages are enabled before finish() hands control back.
        write_indicator_timer->stop();
        show_link_status(link_status->link(), link_status->transport());
        usb_set_pages_enabled(true);
        finish();
        // Queued with zero delay, so the retry runs after this handler and finish() have returned.
        QTimer::singleShot(0, this, &MainWindow::usb_retry_refused_write);
    });
    write_settings_block->write_to_KRD_slot();
}

void MainWindow::usb_retry_refused_write()
{
    // The mode is checked on both sides of password_gate, because its modal dialog runs an event
    // loop during which the mode may end. A cancel or a wrong length ends the retry with the edits
    // kept.
    if (!usb_operation_allowed() || !settings_panel->password_gate() || !usb_operation_allowed())
        return;
    // Only the password changes before the new request. The register image built for the refused
    // attempt is reused, since collect and build are not called again.
    write_settings_block->password = settings_panel->password_edit->text();
    usb_set_pages_enabled(false);
    Mode_Operation write;
    write.name = QStringLiteral("settings write");
    write.start = [this](const Mode_Operation::Finish &finish) { usb_write_settings_start(finish); };
    usb_core->request_operation(write);
    write_indicator_timer->start(500);
}

// ---- refresh ----

void MainWindow::usb_update_settings_read_slot()
{
    if (!usb_operation_allowed())
        return;
    if (!Modal_Dialogs::ask(this, QStringLiteral("Обновить настройки"),
                            QStringLiteral("Настройки будут загружены с контроллера\n"
                                           "Несохраненные данные будут потеряны"),
                            QStringLiteral("ОК"), QStringLiteral("Отмена"),
                            QMessageBox::Information))
        return;
    if (!usb_operation_allowed())
        return;

    usb_set_pages_enabled(false);
    // the step that runs ends as usual, no further step starts, and the settings are read
    Mode_Operation refresh;
    refresh.name = QStringLiteral("settings refresh");
    refresh.cut_pass = true;
    // The start does nothing and finishes at once. The operation exists only for cut_pass and for
    // what the core does around every operation.
    refresh.start = [](const Mode_Operation::Finish &finish) { finish(); };
    usb_core->request_operation(refresh);
    update_indicator_timer->start(500);
}

// ---- the controller's clock ----

void MainWindow::usb_set_time_slot()
{
    // A time the editor rejects ends the slot before the mode or the password is looked at.
    if (!time_widget->editor_time_accepted())
        return;
    if (!usb_operation_allowed())
        return;
    if (!settings_panel->password_gate())
        return;
    // Checked again because the gate's dialog may have run an event loop.
    if (!usb_operation_allowed())
        return;
    usb_set_pages_enabled(false);
    Mode_Operation clock;
    clock.name = QStringLiteral("clock set");
    clock.start = [this](const Mode_Operation::Finish &finish) { usb_set_time_start(finish); };
    usb_core->request_operation(clock);
}

void MainWindow::usb_set_time_start(const Mode_Operation::Finish &finish)
{
    // Carries the panel's stored password and the editor's seconds; the reply's verdict becomes a
    // guarded-write outcome that is shown to the user.
    const Usb_Request request = Usb_Request::set_date_time(settings_panel->password_edit->text(),
                                                           time_widget->editor_seconds());
    usb_link->send(request, this, [this, finish](const Usb_Verdict &verdict) {
        const Guarded_Write_Outcome outcome = Guarded_Write_Report::outcome_of(verdict);
        // A refusal clears password_entered so the next guarded operation opens the dialog again;
        // the stored text itself stays.
        if (outcome == Guarded_Write_Outcome::Refused)
            settings_panel->password_entered = false;
        Guarded_Write_Report::show(this, outcome);
        // Emitted whatever the outcome, before finish() returns control to the core.
        emit time_widget->finish_set_new_date_time();
        finish();
    });
}
