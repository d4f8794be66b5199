/*
 * Edits two fields of the settings record: the number of load protective devices and the float
 * voltage. The results go into the record and into SNMP set requests. fill shows the image in the
 * editors and, for each editor, remembers what it shows beside what the image holds.
 * write_to_settings and append_snmp_write_requests read the editors back through those remembered
 * pairs. The voltage row is shown only for battery group index 0; while it is hidden, this tab
 * puts no float voltage into the record or into a request.
 */
#include "settings/Load_Widget.h"

#include "link/Device_Settings.h"
#include "link/Settings_Field_Table.h"
#include "link/Settings_File_Image.h"
#include "settings/Form_Widgets.h"
#include "settings/SNMP_Set_Request_List.h"
#include "widgets/CustomDoubleSpinBox.h"
#include "widgets/CustomSpinBox.h"
#include "widgets/Accessible_Names.h"
#include "settings/Snmp_Presence.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {
const Settings_Field &field(const char *name)
{
    return Settings_Field_Table::field(name);
}
}

Load_Widget::Load_Widget(QWidget *parent) : QWidget(parent)
{
    device_count_spin = Form_Widgets::spin(1, 52, QStringLiteral("От 1 до 52"));
    load_voltage_label = Form_Widgets::plain_label(QStringLiteral("Напряжение нагрузки, В"));
    load_voltage_spin = Form_Widgets::double_spin(18.00, 75.00, 2, 0.01, QStringLiteral("От 18.00 до 75.00"));
    revert_button = Form_Widgets::revert_button();

    QGridLayout *grid = new QGridLayout(this);
    grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(Form_Widgets::plain_label(QStringLiteral("Количество аппаратов защиты нагрузки")), 0, 0);
    grid->addWidget(device_count_spin, 0, 1);
    grid->addWidget(load_voltage_label, 1, 0);
    grid->addWidget(load_voltage_spin, 1, 1);
    grid->addWidget(Form_Widgets::line(), 2, 0, 1, 2);
    grid->addWidget(revert_button, 3, 0);

    connect(device_count_spin, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &Load_Widget::activate_reset_btn_slot);
    connect(load_voltage_spin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &Load_Widget::activate_reset_btn_slot);
    Accessible_Names::name_by_labels(this);
}

Load_Widget::~Load_Widget() = default;

void Load_Widget::activate_reset_btn_slot()
{
    revert_button->setEnabled(true);
}

void Load_Widget::show_hide_load_voltage_slot(int group_index)
{
    load_voltage_label->setVisible(group_index == 0);
    load_voltage_spin->setVisible(group_index == 0);
}

void Load_Widget::fill(const Settings_File_Image &image)
{
    const qint64 count = image.value(field("load_device_count"));
    device_count_spin->setValue(int(count));
    // The spin clamps to 1..52, so an image value of 60 shows as 52 and is remembered as the pair
    // 52 and 60.
    device_count_read.remember(device_count_spin->value(), count);
    // Counts above 5 are cut to 5, and only 0 shows the voltage row, so any other count hides it.
    show_hide_load_voltage_slot(int(qMin<qint64>(image.value(field("battery_group_count")), 5)));
    const qint64 voltage = image.value(field("float_voltage"));
    // The field holds hundredths of a volt, so 5350 shows as 53.50.
    load_voltage_spin->setValue(double(voltage) / 100);
    load_voltage_read.remember(load_voltage_spin->value(), voltage);
}

qint64 Load_Widget::device_count_value() const
{
    // The spin's value is itself the record value, so it is passed twice; device_count_read weighs
    // it against the pair remembered in fill.
    return device_count_read.value(device_count_spin->value(), device_count_spin->value());
}

qint64 Load_Widget::load_voltage_value() const
{
    // The shown volts are turned back into hundredths, e.g. 53.50 gives 5350, and passed with the
    // shown value to load_voltage_read.
    return load_voltage_read.value(load_voltage_spin->value(),
                                   quint16(SNMP_Set_Request_List::scaled(load_voltage_spin->value(), 100)));
}

void Load_Widget::write_to_settings(Device_Settings &settings) const
{
    settings.set_value(field("load_device_count"), device_count_value());
    // isHidden is true only after an explicit hide, so this check follows
    // show_hide_load_voltage_slot even while the tab itself is not on screen.
    if (!load_voltage_spin->isHidden())
        settings.set_value(field("float_voltage"), load_voltage_value());
}

void Load_Widget::append_snmp_write_requests(const Settings_File_Image &image,
                                             SNMP_Set_Request_List &list) const
{
    // A request is made only for an enabled editor whose value differs from the image; the value
    // sent is the one write_to_settings puts in the record.
    if (device_count_spin->isEnabled() && device_count_value() != image.value(field("load_device_count")))
        list.add_snmp_set_request(QStringLiteral("stLoadFusesNumber.0"), QString::number(device_count_value()));
    // like the collector, only while the row is shown: the battery tab sends the float voltage
    // otherwise
    if (load_voltage_spin->isEnabled() && !load_voltage_spin->isHidden()
        && load_voltage_value() != image.value(field("float_voltage")))
        list.add_snmp_set_request(QStringLiteral("stFloatVoltage.0"), QString::number(load_voltage_value()));
}

void Load_Widget::disable_absent(const Snmp_Settings_Result &found)
{
    // Each SNMP object name goes with the editors that depend on it.
    Snmp_Presence::require(found, "stLoadFusesNumber", {device_count_spin});
    Snmp_Presence::require(found, "stFloatVoltage", {load_voltage_spin});
}

void Load_Widget::enable_all_controls()
{
    device_count_spin->setEnabled(true);
    load_voltage_spin->setEnabled(true);
}
