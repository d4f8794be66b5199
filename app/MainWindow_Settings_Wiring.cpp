// MainWindow: the settings forms' links to the other pages and to the connection modes, and the
// checks the settings files share with the apply.

#include "app/MainWindow.h"

#include "link/Settings_Model.h"
#include "link/Settings_Write_Check.h"
#include "parameters/Accidents_And_Events_Widget.h"
#include "settings/Accident_Masks_Widget.h"
#include "settings/General_Monitoring.h"
#include "settings/Monitoring_Page.h"
#include "settings/Network_Widget.h"
#include "settings/SNMP_Monitoring_Widget.h"
#include "settings/Settings_Page.h"
#include "widgets/CustomComboBox.h"
#include "widgets/Modal_Dialogs.h"

#include <QCheckBox>
#include <QLineEdit>

void MainWindow::wire_settings_forms()
{
    // the live alarm page shows as many relay columns as the settings hold
    connect(settings_page->events_widget, &Accident_Masks_Widget::relay_count_filled, this,
            [this](int count) { alarms_widget->relay_count = count; });
}

bool MainWindow::settings_addresses_accepted()
{
    const QString refusal = Settings_Write_Check::address_refusal(settings_write_inputs().addresses);
    if (refusal.isEmpty())
        return true;
    Modal_Dialogs::critical(this, QStringLiteral("Ошибка"), refusal);
    return false;
}

bool MainWindow::snmp_settings_file_rights(bool load)
{
    if (settings_model->source != Link_Kind::Snmp)
        return true;
    // the SNMP settings read disabled what the agent does not let this user see
    const bool address_locked = monitoring_page->general_tab->ip_editor_locked();
    const bool mains_locked = settings_page->network_widget->phase_combo->testAttribute(Qt::WA_ForceDisabled);
    const bool refused = load ? address_locked && mains_locked : address_locked;
    if (!refused)
        return true;
    Modal_Dialogs::information(this, QStringLiteral("Ошибка"),
                               load ? QStringLiteral("Недостаточно прав для загрузки настроек")
                                    : QStringLiteral("Недостаточно прав для сохранения настроек"));
    return false;
}
