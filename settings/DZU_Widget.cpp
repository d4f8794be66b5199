/*
 * Builds the rectifier-module tab: module count, model, and a flags word that packs the
 * energy-efficiency and delayed-start checkboxes with a start delay. fill unpacks the word into
 * three editors and records each one in an As_Read. flags_edited, delay_value and flags_value
 * rebuild the word, keeping the stored delay while no part of it is edited. write_to_settings
 * writes the three fields, and append_snmp_write_requests sends one request per enabled editor
 * whose value differs from the image. The energy-efficiency row follows the battery group count
 * through on_off_energy_efficiency, which snmp_lock suspends.
 */
#include "settings/DZU_Widget.h"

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

constexpr int type_count = 16;
// Model codes run from 0x8000 to 0x800F, one per list position.
constexpr quint16 first_type_code = 0x8000;

} // namespace

QStringList DZU_Widget::type_table_texts()
{
    QStringList texts;
    for (int i = 0; i < type_count; ++i)
        texts << QStringLiteral("Тип %1").arg(i + 1);
    return texts;
}

DZU_Widget::DZU_Widget(QWidget *parent) : QWidget(parent)
{
    count_spin = Form_Widgets::spin(1, 180, QStringLiteral("От 1 до 180"));
    type_combo = Form_Widgets::combo(type_table_texts());
    type_combo->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    for (int i = 0; i < type_count; ++i)
        type_codes << quint16(first_type_code + i);
    energy_efficiency_label = Form_Widgets::label(QStringLiteral("Разрешить энергоэффективность"));
    energy_efficiency_check = new QCheckBox;
    delayed_start_check = new QCheckBox;
    // The spin accepts 10 to 300 s, while the ten delay bits of the flags word hold up to 1023.
    delay_spin = Form_Widgets::spin(10, 300, QStringLiteral("От 10 до 300"));
    revert_button = Form_Widgets::revert_button();

    QGridLayout *grid = new QGridLayout(this);
    grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(Form_Widgets::label(QStringLiteral("Количество ДЗУ")), 0, 0);
    grid->addWidget(count_spin, 0, 1);
    grid->addWidget(Form_Widgets::label(QStringLiteral("Тип ДЗУ")), 1, 0);
    grid->addWidget(type_combo, 1, 1);
    grid->addWidget(energy_efficiency_label, 2, 0);
    grid->addWidget(energy_efficiency_check, 2, 1);
    grid->addWidget(Form_Widgets::label(QStringLiteral("Включить отложенный запуск")), 3, 0);
    grid->addWidget(delayed_start_check, 3, 1);
    grid->addWidget(Form_Widgets::label(QStringLiteral("Время отложенного запуска, с")), 4, 0);
    grid->addWidget(delay_spin, 4, 1);
    grid->addWidget(Form_Widgets::line(), 5, 0, 1, 2);
    grid->addWidget(revert_button, 6, 0);

    connect(count_spin, QOverload<int>::of(&QSpinBox::valueChanged), this, &DZU_Widget::activate_reset_btn_slot);
    connect(type_combo, &QComboBox::currentTextChanged, this, &DZU_Widget::activate_reset_btn_slot);
    connect(energy_efficiency_check, &QCheckBox::stateChanged, this, &DZU_Widget::activate_reset_btn_slot);
    connect(delayed_start_check, &QCheckBox::stateChanged, this, &DZU_Widget::activate_reset_btn_slot);
    connect(delay_spin, QOverload<int>::of(&QSpinBox::valueChanged), this, &DZU_Widget::activate_reset_btn_slot);
    Accessible_Names::name_by_labels(this);
}

DZU_Widget::~DZU_Widget() = default;

void DZU_Widget::activate_reset_btn_slot()
{
    revert_button->setEnabled(true);
}

void DZU_Widget::on_off_energy_efficiency(int group_index)
{
    // Stored even while locked, so enable_all_controls can reapply it.
    last_group_index = group_index;
    if (snmp_lock)
        return;
    // Group index 0 (no battery) disables both the label and the checkbox.
    energy_efficiency_label->setEnabled(group_index != 0);
    energy_efficiency_check->setEnabled(group_index != 0);
}

void DZU_Widget::fill(const Settings_File_Image &image)
{
    const qint64 count = image.value(field("rectifier_count"));
    count_spin->setValue(int(count));
    count_read.remember(count_spin->value(), count);
    const qint64 type = image.value(field("rectifier_type_code"));
    type_combo->setCurrentIndex(Form_Widgets::index_of(type_codes, type));
    type_read.remember(type_combo->currentIndex(), type);
    const qint64 flags = image.value(field("rectifier_flags"));
    // Bit 0 is energy efficiency, bit 1 is delayed start, and bits 2 to 11 hold the delay in
    // seconds. For example, flags 401 (0x191) gives efficiency on, delayed start off, and a delay
    // of 401 >> 2 = 100.
    energy_efficiency_check->setChecked(flags & 1);
    efficiency_read.remember(energy_efficiency_check->isChecked(), flags & 1);
    delayed_start_check->setChecked(flags & 2);
    delayed_start_read.remember(delayed_start_check->isChecked(), (flags >> 1) & 1);
    const qint64 delay = (flags >> 2) & 0x3FF;
    delay_spin->setValue(int(delay));
    // A stored delay outside 10..300 is clamped by the spin but remembered with its raw value, so
    // it goes back as read while nothing in the word is edited.
    delay_read.remember(delay_spin->value(), delay);
    // Large group counts are capped at 5 before the int cast; any non-zero count enables the
    // energy-efficiency row.
    on_off_energy_efficiency(int(qMin<qint64>(image.value(field("battery_group_count")), 5)));
}

qint64 DZU_Widget::count_value() const
{
    return count_read.value(count_spin->value(), count_spin->value());
}

qint64 DZU_Widget::type_value() const
{
    const int i = type_combo->currentIndex();
    // With no selection, the stored code is kept; otherwise position i maps to 0x8000 + i.
    return type_read.value(i, i < 0 ? type_read.stored() : type_codes.at(i));
}

bool DZU_Widget::flags_edited() const
{
    // True once any of the three parts differs from what fill put there, and also before the first
    // fill.
    return efficiency_read.edited(energy_efficiency_check->isChecked())
           || delayed_start_read.edited(delayed_start_check->isChecked())
           || delay_read.edited(delay_spin->value());
}

qint64 DZU_Widget::delay_value() const
{
    // Returns the stored delay only while all three parts are unchanged; otherwise, the spin value
    // cut to 10 bits.
    return delay_read.part_value(flags_edited(), delay_spin->value(), delay_spin->value() & 0x3FF);
}

quint16 DZU_Widget::flags_value() const
{
    // For example, a delay of 100 with only energy efficiency checked gives (100 << 2) | 1 = 401.
    // The two checkbox bits always come from what the boxes show.
    quint16 flags = quint16((delay_value() & 0x3FF) << 2);
    if (energy_efficiency_check->isChecked())
        flags |= 1;
    if (delayed_start_check->isChecked())
        flags |= 2;
    return flags;
}

void DZU_Widget::write_to_settings(Device_Settings &settings) const
{
    settings.set_value(field("rectifier_count"), count_value());
    settings.set_value(field("rectifier_type_code"), type_value());
    settings.set_value(field("rectifier_flags"), flags_value());
}

void DZU_Widget::append_snmp_write_requests(const Settings_File_Image &image,
                                            SNMP_Set_Request_List &list) const
{
    if (count_spin->isEnabled() && count_value() != image.value(field("rectifier_count")))
        list.add_snmp_set_request(QStringLiteral("stDZUNumber.0"), QString::number(count_value()));
    // the agent takes the list position; a code outside the list has none and is not sent
    const int position = Form_Widgets::index_of(type_codes, type_value());
    if (type_combo->isEnabled() && position >= 0 && type_value() != image.value(field("rectifier_type_code")))
        list.add_snmp_set_request(QStringLiteral("stDZUType.0"), QString::number(position));
    // Each flag part is compared with its own bits of the stored word and sent as a separate
    // object, with 1 or 0 for the boxes.
    const qint64 flags = image.value(field("rectifier_flags"));
    if (energy_efficiency_check->isEnabled() && energy_efficiency_check->isChecked() != bool(flags & 1))
        list.add_snmp_set_request(QStringLiteral("stDZUEnergyEfEnable.0"),
                                  energy_efficiency_check->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    if (delayed_start_check->isEnabled() && delayed_start_check->isChecked() != bool(flags & 2))
        list.add_snmp_set_request(QStringLiteral("stDZUDelayedStartEnable.0"),
                                  delayed_start_check->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // The delay is compared with bits 2 to 11 of the stored word: stored flags 401 with 120 shown
    // sends 120.
    if (delay_spin->isEnabled() && delay_value() != ((flags >> 2) & 0x3FF))
        list.add_snmp_set_request(QStringLiteral("stDZUDelayValue.0"), QString::number(delay_value()));
}

void DZU_Widget::disable_absent(const Snmp_Settings_Result &found)
{
    // When require returns false, the lock stops battery-count changes from touching the
    // energy-efficiency row until enable_all_controls runs.
    if (!Snmp_Presence::require(found, "stDZUEnergyEfEnable",
                                {energy_efficiency_check, delayed_start_check, delay_spin}))
        snmp_lock = true;
}

void DZU_Widget::enable_all_controls()
{
    energy_efficiency_check->setEnabled(true);
    delayed_start_check->setEnabled(true);
    delay_spin->setEnabled(true);
    snmp_lock = false;
    // Reapplies the last battery group index, which may disable the energy-efficiency row again.
    on_off_energy_efficiency(last_group_index);
}
