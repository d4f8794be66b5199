// MainWindow: the operations on the controller's settings and clock, for any connection mode.
// Each confirms and checks, applies the working lock and hands the operation to the mode, which
// starts it when the running pass (for a refresh: the running step) has ended and reads the
// settings again before the poll resumes.

#include "app/MainWindow.h"

#include "app/Link_Texts.h"
#include "app/Monitoring_Pass_Input_Widget.h"
#include "app/Settings_Apply_Checks.h"
#include "link/Settings_Model.h"
#include "app/Write_Settings_Block.h"
#include "settings/General_Monitoring.h"
#include "settings/General_Settings_Widget.h"
#include "settings/Monitoring_Page.h"
#include "settings/SNMP_Monitoring_Widget.h"
#include "settings/Settings_Page.h"
#include "settings/Time_Widget.h"
#include "widgets/Modal_Dialogs.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QTimeEdit>
#include <QTimer>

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
    inputs.addresses = {{QStringLiteral("IP-адрес"), general->ip_edit->text()},
                        {QStringLiteral("Маска"), general->mask_edit->text()},
                        {QStringLiteral("Шлюз"), general->gateway_edit->text()},
                        {QStringLiteral("MAC-адрес"), general->mac_edit->text(), true}};
    for (int t = 0; t < snmp->trap_edits.size(); ++t)
        inputs.addresses.append({QStringLiteral("Trap №%1").arg(t + 1), snmp->trap_edits.at(t)->text()});
    const QVector<QLineEdit *> address_edits =
        QVector<QLineEdit *>{general->ip_edit, general->mask_edit, general->gateway_edit,
                             general->mac_edit}
        + snmp->trap_edits;
    for (int a = 0; a < inputs.addresses.size() && a < address_edits.size(); ++a)
        inputs.addresses[a].enabled = address_edits.at(a)->isEnabled();
    Settings_Write_Inputs::Enabled &on = inputs.enabled;
    on.new_monitoring_password = general->password_edit->isEnabled();
    on.menu_password = settings_page->general_widget->menu_password_edit->isEnabled();
    for (int u = 0; u < 3; ++u) {
        on.names[u] = snmp->name_edits.at(u)->isEnabled();
        on.auth_passwords[u] = snmp->auth_password_edits.at(u)->isEnabled();
        on.priv_passwords[u] = snmp->privacy_password_edits.at(u)->isEnabled();
    }
    on.read_community = snmp->read_community_edit->isEnabled();
    on.write_community = snmp->write_community_edit->isEnabled();
    return inputs;
}

// ---- apply ----

void MainWindow::save_settings(Connection_Mode *mode)
{
    if (!mode || !mode->operation_allowed()
        || !mode->supports(Connection_Mode::Operation::Settings_Write))
        return;
    if (mode->policy.settings_write_by_object) {
        save_changed_settings(mode);
        return;
    }
    if (!Modal_Dialogs::ask(this, QStringLiteral("Сохранение настроек"),
                            QStringLiteral("Сохранить изменения?"), QStringLiteral("Да"),
                            QStringLiteral("Нет"), QMessageBox::Information))
        return;
    if (!Settings_Apply_Checks::run(this, settings_panel, write_settings_block,
                                    settings_write_inputs()))
        return;
    // the password dialog ran an event loop: the mode may have ended meanwhile
    if (!mode->operation_allowed())
        return;

    settings_forms.collect(settings_model->record);
    settings_model->build_register_image();
    if (mode->apply())
        write_indicator_timer->start(500);
}

void MainWindow::save_changed_settings(Connection_Mode *mode)
{
    // no secret or request of an earlier apply stays
    settings_model->forget_write();
    const QString refusal = Settings_Write_Check::by_object_refusal(settings_write_inputs());
    if (!refusal.isEmpty()) {
        Modal_Dialogs::critical(this, QStringLiteral("Ошибка"), refusal);
        return;
    }
    // what differs from the settings as last read, in the forms' order
    settings_forms.append_snmp_write_requests(settings_model->image, settings_model->snmp_requests);
    if (settings_model->snmp_requests.isEmpty()) {
        Modal_Dialogs::information(this, QStringLiteral("Настройки"),
                                   QStringLiteral("Нет данных для записи"));
        return;
    }
    // the question ran an event loop: the mode may have ended meanwhile
    if (!Modal_Dialogs::ask(this, QStringLiteral("Сохранение настроек"),
                            QStringLiteral("Сохранить изменения?"), QStringLiteral("Да"),
                            QStringLiteral("Нет"), QMessageBox::Information)
        || !mode->operation_allowed() || !write_ready(mode) || !mode->apply()) {
        settings_model->forget_write();
        return;
    }
    write_indicator_timer->start(500);
}

bool MainWindow::write_ready(Connection_Mode *mode)
{
    const auto page = mode_pages.constFind(mode);
    return page == mode_pages.constEnd() || !page->prepare_write || page->prepare_write();
}

void MainWindow::settings_written(Connection_Mode *mode, Guarded_Write_Outcome outcome)
{
    const Link_Texts &texts = Link_Texts::of(mode->policy.kind);
    if (!mode->not_confirmed().isEmpty() && !texts.settings_not_confirmed.text.isEmpty()) {
        // the answers stopped: the settings whose sets may or may not have been taken
        Modal_Dialogs::critical(this, texts.settings_not_confirmed.title,
                                texts.settings_not_confirmed.text + QLatin1Char('\n')
                                    + mode->not_confirmed().join(QLatin1Char('\n')));
        return;
    }
    write_settings_block->job_ended(outcome);
    if (outcome != Guarded_Write_Outcome::Refused)
        return;
    // nothing was written: the edits stay, and the password is asked for again
    write_indicator_timer->stop();
    show_link_status(link_status->link(), link_status->transport());
    QTimer::singleShot(0, this, [this, mode]() { retry_refused_write(mode); });
}

void MainWindow::retry_refused_write(Connection_Mode *mode)
{
    if (!mode->operation_allowed() || !settings_panel->password_gate()
        || !mode->operation_allowed())
        return;
    settings_model->password = settings_panel->password_edit->text();
    if (mode->apply())
        write_indicator_timer->start(500);
}

// ---- refresh ----

void MainWindow::refresh_settings(Connection_Mode *mode)
{
    if (!mode || !mode->operation_allowed())
        return;
    if (!Modal_Dialogs::ask(this, QStringLiteral("Обновить настройки"),
                            QStringLiteral("Настройки будут загружены с контроллера\n"
                                           "Несохраненные данные будут потеряны"),
                            QStringLiteral("ОК"), QStringLiteral("Отмена"),
                            QMessageBox::Information))
        return;
    // the step that runs ends as usual, no further step starts, and the settings are read
    if (mode->operation_allowed() && mode->refresh())
        update_indicator_timer->start(500);
}

// ---- the controller's clock ----

void MainWindow::set_time(Connection_Mode *mode)
{
    if (!mode || !mode->operation_allowed() || !mode->supports(Connection_Mode::Operation::Clock))
        return;
    // a time the controller's 32-bit clock cannot hold is refused with its box
    if (!time_widget->editor_time_accepted())
        return;
    if (mode->policy.monitoring_password
        && (!settings_panel->password_gate() || !mode->operation_allowed()))
        return;
    if (!write_ready(mode))
        return;
    Mode_Operations::Clock_Setting clock;
    clock.utc_seconds = time_widget->editor_seconds();
    clock.date = time_widget->date_edit->date();
    clock.time = time_widget->time_edit->time();
    mode->set_clock(monitoring_password(mode), clock);
}

QString MainWindow::monitoring_password(const Connection_Mode *mode) const
{
    return mode->policy.monitoring_password ? settings_panel->password_edit->text() : QString();
}
