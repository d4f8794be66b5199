#pragma once

#include "settings/As_Read.h"
#include "settings/Settings_Form.h"

#include <QStringList>
#include <QVector>
#include <QWidget>

class CustomComboBox;
class CustomDoubleSpinBox;
class CustomSpinBox;
class Device_Settings;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;
class SNMP_Set_Request_List;
class Settings_File_Image;

// Settings tab "АБ": battery groups and elements, shunt, capacity and charge current, the float,
// deep-discharge, boost and equalizing voltages, thermocompensation, the cell monitor (СКЭБ) with
// its group table, and the Li-Ion battery with its BMS units. The voltage ranges follow the
// element count, the enabled state the group count; the cell monitor and the BMS exclude each
// other.
class AB_Widget : public QWidget, public Settings_Form
{
    Q_OBJECT
public:
    explicit AB_Widget(QWidget *parent = nullptr);
    ~AB_Widget() override;

    static QStringList shunt_table_texts(); // the 26 shunt ratings, code = index

    void fill(const Settings_File_Image &image) override;
    void write_to_settings(Device_Settings &settings) const override;
    void append_snmp_write_requests(const Settings_File_Image &image,
                                    SNMP_Set_Request_List &list) const override;
    QPushButton *form_revert_button() const override { return revert_button; }
    void enable_all_controls() override;
    void disable_absent(const Snmp_Settings_Result &found) override;

    // rows and enabled state for n battery groups (n above 4: nothing changes)
    void show_group_rows(int n);
    // the group word of row r of the group table as the editors show it, bits 7 to 15 zero
    quint16 group_word(int row) const;

    CustomComboBox *group_count_combo = nullptr;   // "Количество групп АБ": 0 to 4
    CustomSpinBox *element_count_spin = nullptr;   // "2В элементов в группе, В"
    CustomComboBox *shunt_combo = nullptr;         // "Номинальный ток шунта АБ, А"
    CustomSpinBox *capacity_spin = nullptr;        // "Емкость одной группы АБ, Ач"
    CustomDoubleSpinBox *charge_current_spin = nullptr; // "Зарядный ток АБ, С10"
    CustomDoubleSpinBox *float_voltage_spin = nullptr;  // "Напряжение содержания АБ, В"
    CustomDoubleSpinBox *deep_discharge_spin = nullptr; // "Напряжение глубокого разряда, В"
    QCheckBox *individual_shunt_check = nullptr;   // "Индивидуальный шунт групп АБ"
    QGroupBox *boost_group = nullptr;              // "Ускоренный заряд", checkable
    CustomDoubleSpinBox *boost_voltage_spin = nullptr;
    CustomSpinBox *boost_time_spin = nullptr;
    QGroupBox *equalize_group = nullptr;           // "Выравнивающий заряд"
    CustomDoubleSpinBox *equalize_voltage_spin = nullptr;
    CustomSpinBox *equalize_time_spin = nullptr;
    QGroupBox *thermocomp_group = nullptr;         // "Термокомпенсация", checkable
    CustomDoubleSpinBox *thermocomp_spin = nullptr;
    QGroupBox *skeb_group = nullptr;               // "Контроль элементов АБ (СКЭБ)", checkable
    CustomComboBox *block_combo = nullptr;         // "2В элементов в блоке"
    CustomDoubleSpinBox *deviation_up_spin = nullptr;
    CustomDoubleSpinBox *deviation_down_spin = nullptr;
    QTableWidget *skeb_table = nullptr;            // "Группа АБ", "Адрес СКЭБ", "Канал"
    QVector<CustomSpinBox *> skeb_address_spins;   // column 1 of rows 0 to 3
    QVector<CustomComboBox *> skeb_channel_combos; // column 2 of rows 0 to 3
    QGroupBox *bms_group = nullptr;                // "BMS"
    CustomComboBox *li_ion_combo = nullptr;        // "Li-Ion АБ"
    CustomSpinBox *bms_count_spin = nullptr;       // "Количество BMS"
    QPushButton *revert_button = nullptr;          // "Отменить"

    QStringList shunt_texts;
    QVector<qint16> shunt_codes;
    QStringList block_texts;
    QVector<qint16> block_codes;
    QStringList channel_texts;
    QVector<qint16> channel_codes;
    QStringList li_ion_texts;
    QVector<qint16> li_ion_codes;
    unsigned battery_fuse_flag = 0; // bit 0: battery fuse watched by software (no editor)
    bool snmp_lock = false;

signals:
    // after a fill: the cell monitor is on (the parameters page shows its group panel) or off
    // (it shows the BMS units)
    void cell_monitoring_filled(bool on);

public slots:
    void two_v_elem_count_change_slot(int n);
    void show_hide_groups_ab(int index);
    void li_ion_battery_combo_change(int index);
    void skeb_enabled_slot(bool checked);
    void activate_reset_btn_slot();

private:
    // the editors whose availability the battery group's presence over SNMP decides
    QVector<QWidget *> battery_editors() const;
    // the widgets that follow the group count, besides the BMS box
    QVector<QWidget *> group_dependent;
    QLabel *boost_time_label = nullptr;

    As_Read<int> group_count_read, element_count_read, shunt_read, capacity_read, block_read,
        li_ion_read, bms_count_read, boost_time_read, equalize_time_read;
    As_Read<double> charge_current_read, float_voltage_read, deep_discharge_read, boost_voltage_read,
        equalize_voltage_read, thermocomp_read, deviation_up_read, deviation_down_read;
    QVector<As_Read<int>> skeb_channel_read, skeb_address_read, skeb_word_read;

    // the field values the editors give
    qint64 group_count_value() const;
    qint64 element_count_value() const;
    qint64 shunt_value() const;
    qint64 capacity_value() const;
    qint64 charge_current_value() const;
    qint64 float_voltage_value() const;
    qint64 deep_discharge_value() const;
    qint64 boost_voltage_value() const;
    qint64 boost_time_value() const;
    qint64 equalize_voltage_value() const;
    qint64 equalize_time_value() const;
    qint64 thermocomp_value() const;
    qint64 block_value() const;
    qint64 deviation_up_value() const;
    qint64 deviation_down_value() const;
    qint64 li_ion_value() const;
    qint64 bms_count_value() const;
    quint16 flags_value() const;
    // the word of row r: as read while its editors are unchanged, else bits 0 to 6 from them
    // over base (bits 7 to 15 of base kept)
    quint16 group_word_value(int row, quint16 base) const;
};
