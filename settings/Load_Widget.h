#pragma once

#include "settings/As_Read.h"
#include "settings/Settings_Form.h"

#include <QWidget>

class CustomDoubleSpinBox;
class CustomSpinBox;
class Device_Settings;
class QLabel;
class QPushButton;
class SNMP_Set_Request_List;
class Settings_File_Image;

// Settings tab "Нагрузка": the number of load protective devices and, for a plant without a
// battery, the load voltage (the float-voltage field, which the battery tab edits otherwise).
class Load_Widget : public QWidget, public Settings_Form
{
    Q_OBJECT
public:
    explicit Load_Widget(QWidget *parent = nullptr);
    ~Load_Widget() override;

    void fill(const Settings_File_Image &image) override;
    // offset 408, and 942 while the load-voltage row is shown
    void write_to_settings(Device_Settings &settings) const override;
    void append_snmp_write_requests(const Settings_File_Image &image,
                                    SNMP_Set_Request_List &list) const override;
    QPushButton *form_revert_button() const override { return revert_button; }
    void enable_all_controls() override;
    void disable_absent(const Snmp_Settings_Result &found) override;

    CustomSpinBox *device_count_spin = nullptr;     // "Количество аппаратов защиты нагрузки"
    QLabel *load_voltage_label = nullptr;           // "Напряжение нагрузки, В"
    CustomDoubleSpinBox *load_voltage_spin = nullptr;
    QPushButton *revert_button = nullptr;           // "Отменить"

public slots:
    void activate_reset_btn_slot();
    // the row is shown for a plant without battery (group index 0) only
    void show_hide_load_voltage_slot(int group_index);

private:
    As_Read<int> device_count_read;
    As_Read<double> load_voltage_read;
    qint64 device_count_value() const;
    qint64 load_voltage_value() const;
};
