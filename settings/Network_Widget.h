#pragma once

#include "settings/As_Read.h"
#include "settings/Settings_Form.h"

#include <QVector>
#include <QWidget>

class CustomComboBox;
class CustomSpinBox;
class Device_Settings;
class QCheckBox;
class QLabel;
class QPushButton;
class SNMP_Set_Request_List;
class Settings_File_Image;

// Settings tab "Сеть": the mains input: phases, the digital mains sensor with its voltage limits,
// the lightning protection and its alarm position.
class Network_Widget : public QWidget, public Settings_Form
{
    Q_OBJECT
public:
    explicit Network_Widget(QWidget *parent = nullptr);
    ~Network_Widget() override;

    void fill(const Settings_File_Image &image) override;
    void write_to_settings(Device_Settings &settings) const override;
    void append_snmp_write_requests(const Settings_File_Image &image,
                                    SNMP_Set_Request_List &list) const override;
    QPushButton *form_revert_button() const override { return revert_button; }
    // the six editors (not their labels); the sensor and lightning rules apply again
    void enable_all_controls() override;
    void disable_absent(const Snmp_Settings_Result &found) override;

    CustomComboBox *phase_combo = nullptr;          // "Количество фаз сети"
    QVector<qint16> phase_codes;                    // 1, 2, 3
    QCheckBox *digital_sensor_check = nullptr;      // "Цифровой датчик сети"
    QLabel *max_voltage_label = nullptr;
    CustomSpinBox *max_voltage_spin = nullptr;      // "Максимальное напряжение, В"
    QLabel *min_voltage_label = nullptr;
    CustomSpinBox *min_voltage_spin = nullptr;      // "Минимальное напряжение, В"
    QCheckBox *lightning_check = nullptr;           // "Установлена грозозащита"
    QLabel *lightning_position_label = nullptr;
    CustomComboBox *lightning_position_combo = nullptr; // "НР" (0), "НЗ" (1)
    QPushButton *revert_button = nullptr;           // "Отменить"

public slots:
    void activate_reset_btn_slot();
    void digital_sensor_check_slot(int state);
    void thunder_check_slot(int state);

private:
    As_Read<int> phase_read, max_read, min_read;
    qint64 phase_value() const;
    qint64 max_value() const;
    qint64 min_value() const;
    quint16 flags_value() const;
};
