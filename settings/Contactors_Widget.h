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
class QGroupBox;
class QPushButton;
class SNMP_Set_Request_List;
class Settings_File_Image;

// Settings tab "Контакторы": how many contactors are fitted (BLVD, then LLVD1 to LLVD3), how they
// are switched, and each one's disconnect voltage, time and capacity. Disabled as a whole for a
// plant without battery.
class Contactors_Widget : public QWidget, public Settings_Form
{
    Q_OBJECT
public:
    explicit Contactors_Widget(QWidget *parent = nullptr);
    ~Contactors_Widget() override;

    static constexpr int contactors = 4;

    void fill(const Settings_File_Image &image) override;
    void write_to_settings(Device_Settings &settings) const override;
    void append_snmp_write_requests(const Settings_File_Image &image,
                                    SNMP_Set_Request_List &list) const override;
    QPushButton *form_revert_button() const override { return revert_button; }
    // the control mode and the four contactor boxes; the tab's rules apply again
    void enable_all_controls() override;
    void disable_absent(const Snmp_Settings_Result &found) override;

    static QString active_box_style() { return QStringLiteral("QGroupBox { font-size: 14px; font-weight: bold; }"); }
    static QString inactive_box_style() { return QStringLiteral("QGroupBox { font-size: 13px; font-weight: normal; }"); }

    CustomComboBox *count_combo = nullptr; // "Количество контакторов"
    QVector<qint16> count_codes;
    CustomComboBox *mode_combo = nullptr;  // "Режим управления контакторами"
    QVector<qint16> mode_codes;
    QGroupBox *blvd_box = nullptr;
    QGroupBox *llvd1_box = nullptr;
    QGroupBox *llvd2_box = nullptr;
    QGroupBox *llvd3_box = nullptr;
    // per contactor, in the order BLVD, LLVD1, LLVD2, LLVD3
    QVector<QGroupBox *> boxes;
    QVector<CustomDoubleSpinBox *> voltage_spins; // "Напряжение отключения, В"
    QVector<CustomSpinBox *> time_spins;          // "Время отключения, мин"
    QVector<CustomSpinBox *> capacity_spins;      // "Емкость отключения, %"
    bool snmp_lock = false;
    QPushButton *revert_button = nullptr;  // "Отменить"

signals:
    // after a fill: the stored control mode is hand control (true) or automatic (false); other
    // codes say nothing
    void hand_control_filled(bool hand_control);

public slots:
    void activate_reset_btn_slot();
    void contactors_count_change_slot(int count);
    void on_off_widget(int group_index);

private:
    As_Read<int> count_read, mode_read;
    QVector<As_Read<double>> voltage_read;
    QVector<As_Read<int>> time_read, capacity_read;
    qint64 count_value() const;
    qint64 mode_value() const;
    qint64 voltage_value(int k) const;
    qint64 time_value(int k) const;
    qint64 capacity_value(int k) const;
};
