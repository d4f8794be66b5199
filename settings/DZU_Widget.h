#pragma once

#include "settings/As_Read.h"
#include "settings/Settings_Form.h"

#include <QStringList>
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

// Settings tab "ДЗУ": the rectifier modules: their number and model, the energy-efficiency mode
// (with a battery only) and the delayed start.
class DZU_Widget : public QWidget, public Settings_Form
{
    Q_OBJECT
public:
    explicit DZU_Widget(QWidget *parent = nullptr);
    ~DZU_Widget() override;

    // the 16 models in the order of their codes 0x8000 to 0x800F
    static QStringList type_table_texts();

    void fill(const Settings_File_Image &image) override;
    void write_to_settings(Device_Settings &settings) const override;
    void append_snmp_write_requests(const Settings_File_Image &image,
                                    SNMP_Set_Request_List &list) const override;
    QPushButton *form_revert_button() const override { return revert_button; }
    void enable_all_controls() override;
    void disable_absent(const Snmp_Settings_Result &found) override;

    CustomSpinBox *count_spin = nullptr;            // "Количество ДЗУ"
    CustomComboBox *type_combo = nullptr;           // "Тип ДЗУ"
    QVector<quint16> type_codes;                    // 0x8000 + list position
    QLabel *energy_efficiency_label = nullptr;      // "Разрешить энергоэффективность"
    QCheckBox *energy_efficiency_check = nullptr;
    QCheckBox *delayed_start_check = nullptr;       // "Включить отложенный запуск"
    CustomSpinBox *delay_spin = nullptr;            // "Время отложенного запуска, с"
    bool snmp_lock = false;
    QPushButton *revert_button = nullptr;           // "Отменить"

public slots:
    void activate_reset_btn_slot();
    // the energy-efficiency row is usable with a battery (group index not 0) only
    void on_off_energy_efficiency(int group_index);

private:
    int last_group_index = 0;
    As_Read<int> count_read, type_read, delay_read;
    As_Read<bool> efficiency_read, delayed_start_read;
    qint64 count_value() const;
    qint64 type_value() const;
    // the flags word packs both boxes and the delay: edited as a whole once any of them is
    bool flags_edited() const;
    qint64 delay_value() const;
    quint16 flags_value() const;
};
