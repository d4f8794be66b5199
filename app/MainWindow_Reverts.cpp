// MainWindow: the per-tab "Отменить" slots and "Отменить все". They refill the forms from the
// settings image as last read and never talk to the controller.

#include "app/MainWindow.h"

#include "journal/Battery_Tests_Page.h"
#include "journal/Battery_Tests_Settings.h"
#include "app/Read_Settings_Block.h"
#include "settings/AB_Widget.h"
#include "settings/Accident_Masks_Widget.h"
#include "settings/Contactors_Widget.h"
#include "settings/DZU_Widget.h"
#include "settings/Dry_Contacts_Widget.h"
#include "settings/General_Monitoring.h"
#include "settings/General_Settings_Widget.h"
#include "settings/Load_Widget.h"
#include "settings/Monitoring_Page.h"
#include "settings/Network_Widget.h"
#include "settings/SNMP_Monitoring_Widget.h"
#include "settings/Settings_Page.h"
#include "settings/Temperature_Widget.h"
#include "widgets/Modal_Dialogs.h"

#include <QPushButton>

namespace {

// Returns true only when the user answers "Да"; each per-tab slot asks separately.
bool revert_tab_confirmed(QWidget *parent)
{
    return Modal_Dialogs::ask(parent, QStringLiteral("Отмена изменений"),
                              QStringLiteral("Отменить изменения на данной вкладке?"),
                              QStringLiteral("Да"), QStringLiteral("Нет"),
                              QMessageBox::Information);
}

} // namespace

void MainWindow::set_tab_revert_buttons_enabled(bool enabled)
{
    settings_forms.set_revert_buttons_enabled(enabled);
}

// Nothing changes unless confirmed; after that, the form's own revert_to refills just that form
// from the image read last.
void MainWindow::revert_form(Settings_Form *form)
{
    if (!revert_tab_confirmed(this))
        return;
    form->revert_to(read_settings_block->settings_image);
}

void MainWindow::usb_settings_cancel_btn_slot()
{
    // Unlike the per-tab question, this one warns that every tab is affected, and a single answer
    // covers them all.
    if (!Modal_Dialogs::ask(this, QStringLiteral("Отмена изменений"),
                            QStringLiteral("Изменения на всех вкладках будут отменены"),
                            QStringLiteral("ОК"), QStringLiteral("Отмена"),
                            QMessageBox::Information))
        return;
    // Refills every registered form in one call, without asking each tab separately.
    settings_forms.fill_all(read_settings_block->settings_image);
}

// Each update_* slot below passes its own tab's form to revert_form, so each tab's "Отменить"
// affects only that tab.
void MainWindow::update_general_widget()
{
    revert_form(settings_page->general_widget);
}

void MainWindow::update_events_widget()
{
    revert_form(settings_page->events_widget);
}

void MainWindow::update_ab_widget()
{
    revert_form(settings_page->ab_widget);
}

void MainWindow::update_load_widget()
{
    revert_form(settings_page->load_widget);
}

void MainWindow::update_contactors_widget()
{
    revert_form(settings_page->contactors_widget);
}

void MainWindow::update_dzu_widget()
{
    revert_form(settings_page->dzu_widget);
}

void MainWindow::update_network_widget()
{
    revert_form(settings_page->network_widget);
}

void MainWindow::update_temperature_widget()
{
    revert_form(settings_page->temperature_widget);
}

void MainWindow::update_dry_contacts_widget()
{
    revert_form(settings_page->dry_contacts_widget);
}

void MainWindow::update_monitoring_general_widget()
{
    revert_form(monitoring_page->general_tab);
}

void MainWindow::update_monitoring_snmp_widget()
{
    revert_form(monitoring_page->snmp_tab);
}

void MainWindow::update_battery_tests_settings_widget()
{
    // The battery-test settings form reverts from the same image as the settings and monitoring
    // tabs.
    revert_form(battery_tests_page->settings_widget);
}
