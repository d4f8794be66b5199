/*
 * Builds the settings page: nine form widgets placed as tabs of one tab widget, plus the battery
 * group count combo wired to the tabs that depend on it. forms() returns the same widgets in
 * collector order, with the alarm masks ahead of the general tab. That order differs from the tab
 * order into which Settings_Form_List sorts them for filling.
 */
#include "settings/Settings_Page.h"

#include "settings/AB_Widget.h"
#include "settings/Accident_Masks_Widget.h"
#include "settings/Contactors_Widget.h"
#include "settings/DZU_Widget.h"
#include "settings/Dry_Contacts_Widget.h"
#include "settings/General_Settings_Widget.h"
#include "settings/Load_Widget.h"
#include "settings/Network_Widget.h"
#include "settings/Temperature_Widget.h"

#include "widgets/CustomComboBox.h"

#include <QGridLayout>
#include <QTabWidget>

Settings_Page::Settings_Page(QWidget *parent) : QWidget(parent)
{
    tab_widget = new QTabWidget;
    layout = new QGridLayout;
    general_widget = new General_Settings_Widget;
    events_widget = new Accident_Masks_Widget;
    events_widget->hold_table_while_hidden();
    ab_widget = new AB_Widget;
    load_widget = new Load_Widget;
    contactors_widget = new Contactors_Widget;
    dzu_widget = new DZU_Widget;
    network_widget = new Network_Widget;
    temperature_widget = new Temperature_Widget;
    dry_contacts_widget = new Dry_Contacts_Widget;

    // The order of these addTab calls sets the tab indices, general at 0 and events at 1, which
    // the fill and SNMP sequences follow. addTab also reparents each widget to the tab widget.
    tab_widget->addTab(general_widget, QStringLiteral("Общее"));
    tab_widget->addTab(events_widget, QStringLiteral("События"));
    tab_widget->addTab(ab_widget, QStringLiteral("АБ"));
    tab_widget->addTab(load_widget, QStringLiteral("Нагрузка"));
    tab_widget->addTab(contactors_widget, QStringLiteral("Контакторы"));
    tab_widget->addTab(dzu_widget, QStringLiteral("ДЗУ"));
    tab_widget->addTab(network_widget, QStringLiteral("Сеть"));
    tab_widget->addTab(temperature_widget, QStringLiteral("Температура"));
    tab_widget->addTab(dry_contacts_widget, QStringLiteral("Сухие контакты"));

    layout->addWidget(tab_widget, 0, 0);
    setLayout(layout);

    // the battery group count decides what the load, contactors and rectifier tabs offer
    QComboBox *groups = ab_widget->group_count_combo;
    // Each change of the battery group combo's index reaches the load, contactors and DZU tabs as
    // that index.
    connect(groups, QOverload<int>::of(&QComboBox::currentIndexChanged), load_widget,
            &Load_Widget::show_hide_load_voltage_slot);
    connect(groups, QOverload<int>::of(&QComboBox::currentIndexChanged), contactors_widget,
            &Contactors_Widget::on_off_widget);
    connect(groups, QOverload<int>::of(&QComboBox::currentIndexChanged), dzu_widget,
            &DZU_Widget::on_off_energy_efficiency);
    // currentIndexChanged fires only on later changes, so these calls bring the DZU and contactors
    // tabs in line with the index the combo starts with.
    dzu_widget->on_off_energy_efficiency(groups->currentIndex());
    contactors_widget->on_off_widget(groups->currentIndex());
}

Settings_Page::~Settings_Page() = default;

QVector<Settings_Form *> Settings_Page::forms() const
{
    // Moving a form in this list changes which form's value wins when two of them write the same
    // field.
    return {events_widget,
            general_widget,
            ab_widget,
            load_widget,
            contactors_widget,
            dzu_widget,
            network_widget,
            temperature_widget,
            dry_contacts_widget};
}
