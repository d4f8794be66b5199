#pragma once

#include "journal/AB_Work_Command.h"
#include "journal/Battery_Test_Fields.h"
#include "parameters/Battery_Procedure_State.h"
#include "settings/As_Read.h"
#include "settings/Settings_Form.h"

#include <QDateTime>
#include <QWidget>

#include <optional>

class CustomDoubleSpinBox;
class CustomSpinBox;
class Device_Settings;
class QCheckBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class SNMP_Set_Request_List;
class Settings_File_Image;

// Tab "Настройки/Управление" of the battery tests page: the settings of the short and the
// standard battery test, and the buttons that start and stop them.
//
// The end-voltage ranges follow the 2 V elements per group (n x 1.8 to n x 2.0 V). A fill sets
// the element count and the ranges first, then the values; while an editor shows what the fill
// put into it, the field goes back to the record and against the image exactly as it was read.
// The first-start editors show UTC and hold what 32 unsigned bits of seconds hold.
class Battery_Tests_Settings : public QWidget, public Settings_Form
{
    Q_OBJECT
public:
    explicit Battery_Tests_Settings(QWidget *parent = nullptr);
    ~Battery_Tests_Settings() override;

    void fill(const Settings_File_Image &image) override;
    void write_to_settings(Device_Settings &settings) const override;
    void append_snmp_write_requests(const Settings_File_Image &image,
                                    SNMP_Set_Request_List &list) const override;
    QPushButton *form_revert_button() const override { return revert_button; }
    void enable_all_controls() override;
    void disable_absent(const Snmp_Settings_Result &found) override;

    // the twelve fields as they would be stored now, with the battery values of the last fill
    Battery_Test_Fields values() const;
    // the enabled states of the four run and stop buttons, from the controller's procedures;
    // kept as the state last known, and left as they are while battery_control_unavailable is
    // set. Every later enabling of the form shows the state last known again, never a default.
    void show_procedure_state(const Battery_Procedure_State &state);
    // a command the controller confirmed: both start buttons (a start) or both stop buttons (a
    // stop) disabled, as the state last known until the next one is read
    void show_command_confirmed(AB_Work_Command command);
    // a new session: no state known, the four buttons disabled until the controller tells one
    void forget_procedure_state();

    static QDateTime earliest_start();  // 01.01.1970 00:00:00 UTC
    static QDateTime latest_start();    // 07.02.2106 06:28:15 UTC

    quint16 two_v_element_count = 0;  // 2 V elements per battery group
    // set while an SNMP agent lacks the battery objects: the buttons are left as they are
    bool battery_control_unavailable = false;

    QGroupBox *short_group = nullptr;     // "Короткий тест"
    QGroupBox *standart_group = nullptr;  // "Стандартный тест"
    CustomDoubleSpinBox *short_end_voltage = nullptr;
    CustomSpinBox *short_duration = nullptr;
    QCheckBox *short_periodic = nullptr;
    CustomSpinBox *short_period_days = nullptr;
    QDateTimeEdit *short_first_start = nullptr;
    CustomDoubleSpinBox *standart_end_voltage = nullptr;
    QCheckBox *standart_fixed_current_on = nullptr;
    CustomSpinBox *standart_discharge_current = nullptr;
    CustomDoubleSpinBox *standart_min_current = nullptr;
    QCheckBox *standart_periodic = nullptr;
    CustomSpinBox *standart_period_months = nullptr;
    QDateTimeEdit *standart_first_start = nullptr;
    QLabel *min_current_amps_label = nullptr;
    QPushButton *start_short_button = nullptr;      // "Запустить короткий тест"
    QPushButton *stop_short_button = nullptr;       // "Прервать короткий тест"
    QPushButton *start_standart_button = nullptr;   // "Запустить стандартный тест"
    QPushButton *stop_standart_button = nullptr;    // "Прервать стандартный тест"
    QPushButton *revert_button = nullptr;           // "Отменить"

signals:
    // the element count changed: the end-voltage ranges follow it
    void two_v_elements_update();

public slots:
    void two_v_elements_update_slot();
    void update_standart_min_amp_lbl_2(double value);
    void short_period_on_check_slot(int state);
    void sandart_period_on_check_slot(int state);
    void standart_fixed_amp_on_check_slot(int state);

private:
    void build_layout();
    void connect_edit_marks();
    void mark_edited(QGroupBox *group);
    void clear_edit_marks();
    void apply_enable_rules();
    void show_known_procedure_state();

    // what the four buttons show: the controller's procedures as last known
    std::optional<Battery_Procedure_State> known_procedures;
    // what the last fill read: the battery values and each editor's value as filled
    Battery_Test_Fields filled;
    As_Read<double> short_end_voltage_read;
    As_Read<int> short_duration_read;
    As_Read<bool> short_periodic_read;
    As_Read<int> short_period_read;
    As_Read<qint64> short_start_read;
    As_Read<double> standart_end_voltage_read;
    As_Read<bool> fixed_current_read;
    As_Read<int> discharge_current_read;
    As_Read<double> min_current_read;
    As_Read<bool> standart_periodic_read;
    As_Read<int> standart_period_read;
    As_Read<qint64> standart_start_read;
};
