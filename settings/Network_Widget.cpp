/*
 * Edits the mains input part of the settings record: the phase count, two voltage limits and one
 * flags word. In that word, bit 1 is the digital sensor, bit 2 the lightning alarm position and
 * bit 4 the lightning protection. fill shows the image and, for the phase and both limits,
 * remembers what the editor shows beside the image value; the *_value helpers read back through
 * these pairs. write_to_settings puts the four values in the record. append_snmp_write_requests
 * sends one set request per enabled editor, or flag bit, that differs from the image.
 */
#include "settings/Network_Widget.h"

#include "link/Device_Settings.h"
#include "link/Settings_Field_Table.h"
#include "link/Settings_File_Image.h"
#include "settings/Form_Widgets.h"
#include "settings/SNMP_Set_Request_List.h"
#include "widgets/CustomComboBox.h"
#include "widgets/CustomSpinBox.h"
#include "widgets/Accessible_Names.h"
#include "settings/Snmp_Presence.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

const Settings_Field &field(const char *name)
{
    return Settings_Field_Table::field(name);
}

// SNMP flag objects take the text "1" or "0".
QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

Network_Widget::Network_Widget(QWidget *parent) : QWidget(parent)
{
    // Combo index i stands for phase code phase_codes[i], so index 2 is code 3.
    phase_combo = Form_Widgets::combo({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}, 50);
    phase_codes = {1, 2, 3};
    digital_sensor_check = new QCheckBox;
    max_voltage_label = Form_Widgets::label(QStringLiteral("Максимальное напряжение, В"));
    max_voltage_spin = Form_Widgets::spin(230, 290, QStringLiteral("От 230 до 290"));
    min_voltage_label = Form_Widgets::label(QStringLiteral("Минимальное напряжение, В"));
    min_voltage_spin = Form_Widgets::spin(170, 210, QStringLiteral("От 170 до 210"));
    lightning_check = new QCheckBox;
    lightning_position_label = Form_Widgets::label(QStringLiteral("Аварийное положение грозозащиты"));
    lightning_position_combo = Form_Widgets::combo({QStringLiteral("НР"), QStringLiteral("НЗ")}, 50);
    revert_button = Form_Widgets::revert_button();

    QGridLayout *grid = new QGridLayout(this);
    grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(Form_Widgets::label(QStringLiteral("Количество фаз сети")), 0, 0);
    grid->addWidget(phase_combo, 0, 1);
    grid->addWidget(Form_Widgets::label(QStringLiteral("Цифровой датчик сети")), 1, 0);
    grid->addWidget(digital_sensor_check, 1, 1);
    grid->addWidget(max_voltage_label, 2, 0);
    grid->addWidget(max_voltage_spin, 2, 1);
    grid->addWidget(min_voltage_label, 3, 0);
    grid->addWidget(min_voltage_spin, 3, 1);
    grid->addWidget(Form_Widgets::label(QStringLiteral("Установлена грозозащита")), 4, 0);
    grid->addWidget(lightning_check, 4, 1);
    grid->addWidget(lightning_position_label, 5, 0);
    grid->addWidget(lightning_position_combo, 5, 1);
    grid->addWidget(Form_Widgets::line(), 6, 0, 1, 2);
    grid->addWidget(revert_button, 7, 0);

    // Each check box drives both the rows that depend on it and the revert button.
    connect(digital_sensor_check, &QCheckBox::stateChanged, this, &Network_Widget::digital_sensor_check_slot);
    connect(lightning_check, &QCheckBox::stateChanged, this, &Network_Widget::thunder_check_slot);
    connect(phase_combo, &QComboBox::currentTextChanged, this, &Network_Widget::activate_reset_btn_slot);
    connect(lightning_position_combo, &QComboBox::currentTextChanged, this,
            &Network_Widget::activate_reset_btn_slot);
    connect(digital_sensor_check, &QCheckBox::stateChanged, this, &Network_Widget::activate_reset_btn_slot);
    connect(lightning_check, &QCheckBox::stateChanged, this, &Network_Widget::activate_reset_btn_slot);
    connect(max_voltage_spin, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &Network_Widget::activate_reset_btn_slot);
    connect(min_voltage_spin, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &Network_Widget::activate_reset_btn_slot);
    // A new check box starts unchecked, so the limits and the alarm position start disabled until
    // a box is ticked.
    digital_sensor_check_slot(digital_sensor_check->isChecked() ? 1 : 0);
    thunder_check_slot(lightning_check->isChecked() ? 1 : 0);
    Accessible_Names::name_by_labels(this);
}

Network_Widget::~Network_Widget() = default;

void Network_Widget::activate_reset_btn_slot()
{
    revert_button->setEnabled(true);
}

void Network_Widget::digital_sensor_check_slot(int state)
{
    // Qt::PartiallyChecked or any other number leaves the editors as they are.
    if (state != Qt::Unchecked && state != Qt::Checked)
        return;
    // The labels are switched along with the spins, so the limits look unavailable while no
    // digital sensor is set.
    for (QWidget *w : {static_cast<QWidget *>(max_voltage_label), static_cast<QWidget *>(max_voltage_spin),
                       static_cast<QWidget *>(min_voltage_label), static_cast<QWidget *>(min_voltage_spin)})
        w->setEnabled(state == Qt::Checked);
}

void Network_Widget::thunder_check_slot(int state)
{
    if (state != Qt::Unchecked && state != Qt::Checked)
        return;
    lightning_position_label->setEnabled(state == Qt::Checked);
    lightning_position_combo->setEnabled(state == Qt::Checked);
}

void Network_Widget::fill(const Settings_File_Image &image)
{
    const qint64 phase = image.value(field("mains_phase_code"));
    // The image code is turned into its combo index, e.g. code 2 gives index 1.
    phase_combo->setCurrentIndex(Form_Widgets::index_of(phase_codes, phase));
    phase_read.remember(phase_combo->currentIndex(), phase);
    const qint64 max = image.value(field("mains_voltage_max"));
    // The spins clamp, so an image maximum of 300 shows as 290 (range 230 to 290) and is
    // remembered as 290 together with 300.
    max_voltage_spin->setValue(int(max));
    max_read.remember(max_voltage_spin->value(), max);
    const qint64 min = image.value(field("mains_voltage_min"));
    min_voltage_spin->setValue(int(min));
    min_read.remember(min_voltage_spin->value(), min);
    const qint64 flags = image.value(field("mains_flags"));
    // Worked example: flags 5 ticks the sensor and lightning boxes and leaves the position at НР;
    // flags 6 ticks lightning only and shows НЗ.
    digital_sensor_check->setChecked(flags & 1);
    lightning_check->setChecked(flags & 4);
    lightning_position_combo->setCurrentIndex((flags & 2) ? 1 : 0);
    digital_sensor_check_slot(int(flags & 1));
    thunder_check_slot(int((flags >> 2) & 1));
}

qint64 Network_Widget::phase_value() const
{
    const int i = phase_combo->currentIndex();
    // With index -1 no code can be looked up, so the remembered image code is passed as the
    // computed value.
    return phase_read.value(i, i < 0 ? phase_read.stored() : phase_codes.at(i));
}

qint64 Network_Widget::max_value() const
{
    return max_read.value(max_voltage_spin->value(), max_voltage_spin->value());
}

qint64 Network_Widget::min_value() const
{
    return min_read.value(min_voltage_spin->value(), min_voltage_spin->value());
}

quint16 Network_Widget::flags_value() const
{
    // The word is built from the three editors alone, so what is written holds only bits 1, 2 and
    // 4. For example, sensor ticked, lightning ticked and position НЗ give 7.
    quint16 flags = 0;
    if (digital_sensor_check->isChecked())
        flags |= 1;
    if (lightning_position_combo->currentIndex() == 1)
        flags |= 2;
    if (lightning_check->isChecked())
        flags |= 4;
    return flags;
}

void Network_Widget::write_to_settings(Device_Settings &settings) const
{
    // Every field is written whether or not its editor is enabled; only the SNMP requests look at
    // the enabled state.
    settings.set_value(field("mains_phase_code"), phase_value());
    settings.set_value(field("mains_voltage_max"), max_value());
    settings.set_value(field("mains_voltage_min"), min_value());
    settings.set_value(field("mains_flags"), flags_value());
}

void Network_Widget::append_snmp_write_requests(const Settings_File_Image &image,
                                                SNMP_Set_Request_List &list) const
{
    if (phase_combo->isEnabled() && phase_value() != image.value(field("mains_phase_code")))
        list.add_snmp_set_request(QStringLiteral("stLineAmount.0"), QString::number(phase_value()));
    if (max_voltage_spin->isEnabled() && max_value() != image.value(field("mains_voltage_max")))
        list.add_snmp_set_request(QStringLiteral("stHightMainsVoltageTherehold.0"), QString::number(max_value()));
    if (min_voltage_spin->isEnabled() && min_value() != image.value(field("mains_voltage_min")))
        list.add_snmp_set_request(QStringLiteral("stLowMainsVoltageTherehold.0"), QString::number(min_value()));
    // Each flag bit is its own SNMP object, so the bits are compared one by one rather than as the
    // whole word.
    const qint64 flags = image.value(field("mains_flags"));
    if (digital_sensor_check->isEnabled() && digital_sensor_check->isChecked() != bool(flags & 1))
        list.add_snmp_set_request(QStringLiteral("stLineControlEnable.0"), flag(digital_sensor_check->isChecked()));
    if (lightning_check->isEnabled() && lightning_check->isChecked() != bool(flags & 4))
        list.add_snmp_set_request(QStringLiteral("stLightProtectionEnable.0"), flag(lightning_check->isChecked()));
    const bool closed = lightning_position_combo->currentIndex() == 1;
    // Index 1 is НЗ, which matches bit 2 of the word.
    if (lightning_position_combo->isEnabled() && closed != bool(flags & 2))
        list.add_snmp_set_request(QStringLiteral("stLightProtectionMode.0"), flag(closed));
}

void Network_Widget::disable_absent(const Snmp_Settings_Result &found)
{
    // All six editors are tied to this one object name.
    Snmp_Presence::require(found, "stLowMainsVoltageTherehold",
                           {phase_combo, max_voltage_spin, min_voltage_spin, digital_sensor_check,
                            lightning_check, lightning_position_combo});
}

void Network_Widget::enable_all_controls()
{
    for (QWidget *w : {static_cast<QWidget *>(phase_combo), static_cast<QWidget *>(max_voltage_spin),
                       static_cast<QWidget *>(min_voltage_spin), static_cast<QWidget *>(digital_sensor_check),
                       static_cast<QWidget *>(lightning_check), static_cast<QWidget *>(lightning_position_combo)})
        w->setEnabled(true);
    // setEnabled(true) also turned on the limits and the alarm position; calling the slots with
    // real check states disables them again for an unticked box.
    digital_sensor_check_slot(digital_sensor_check->isChecked() ? Qt::Checked : Qt::Unchecked);
    thunder_check_slot(lightning_check->isChecked() ? Qt::Checked : Qt::Unchecked);
}
