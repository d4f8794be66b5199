#pragma once

#include "settings/As_Read.h"
#include "settings/Settings_Form.h"

#include <QWidget>

class CustomComboBox;
class CustomDoubleSpinBox;
class Device_Settings;
class QCheckBox;
class QGroupBox;
class QPushButton;
class SNMP_Set_Request_List;
class Settings_File_Image;

// Settings tab "Температура": one or two temperature sensors and, with two, the temperature
// alarm limits, their hysteresis and the use of sensor T2 for thermocompensation.
class Temperature_Widget : public QWidget, public Settings_Form
{
    Q_OBJECT
public:
    explicit Temperature_Widget(QWidget *parent = nullptr);
    ~Temperature_Widget() override;

    void fill(const Settings_File_Image &image) override;
    void write_to_settings(Device_Settings &settings) const override;
    void append_snmp_write_requests(const Settings_File_Image &image,
                                    SNMP_Set_Request_List &list) const override;
    QPushButton *form_revert_button() const override { return revert_button; }

    CustomComboBox *sensor_count_combo = nullptr;     // "Количество датчиков температуры": "1", "2"
    QGroupBox *alarm_box = nullptr;                   // "Сигнализация по температуре"
    CustomDoubleSpinBox *max_temperature_spin = nullptr; // "Максимальная температура"
    CustomDoubleSpinBox *min_temperature_spin = nullptr; // "Минимальная температура"
    CustomDoubleSpinBox *hysteresis_spin = nullptr;   // "Гистерезис"
    QCheckBox *use_t2_check = nullptr;                // "Использовать Т2 при термокомпенсации"
    QPushButton *revert_button = nullptr;             // "Отменить"

public slots:
    void activate_reset_btn_slot();
    void temperature_sensor_count_change_slot(int index);

private:
    As_Read<int> sensor_count_read;
    As_Read<double> max_read, min_read, hysteresis_read;
    As_Read<bool> use_t2_read;
    qint64 sensor_count_value() const;
    qint64 max_value() const;
    qint64 min_value() const;
    qint64 hysteresis_value() const;
    qint64 use_t2_value() const;
};
