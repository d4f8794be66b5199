#pragma once

#include "settings/As_Read.h"
#include "settings/Settings_Form.h"

#include <QString>
#include <QWidget>

class CustomSpinBox;
class Device_Settings;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SNMP_Set_Request_List;
class Settings_File_Image;

// Monitoring tab "Общее": the controller's own network and access settings: IPv4 address, mask
// and gateway, MAC address, a new monitoring password, the RS485 address and the Modbus TCP, WEB
// and firmware-update permissions (bits 12, 11, 13 of the monitoring flags word, which it shares
// with the "SNMP" tab).
class General_Monitoring : public QWidget, public Settings_Form
{
    Q_OBJECT
public:
    explicit General_Monitoring(QWidget *parent = nullptr);
    ~General_Monitoring() override;

    void fill(const Settings_File_Image &image) override;
    // an address that is not a valid dotted quad leaves its field as the record holds it (the
    // apply refuses it before); the flags word continues from the record's
    void write_to_settings(Device_Settings &settings) const override;
    void append_snmp_write_requests(const Settings_File_Image &image,
                                    SNMP_Set_Request_List &list) const override;
    QPushButton *form_revert_button() const override { return revert_button; }
    void enable_all_controls() override;
    void disable_absent(const Snmp_Settings_Result &found) override;

    // USB, Modbus TCP, offline: the warning off, "Принять" cleared, the form usable
    void set_direct_connection_rules();
    // SNMP: the warning on, "Принять" cleared, the form locked until it is ticked
    void set_snmp_connection_rules();
    // the SNMP settings read disabled the address editor itself (the rights check of the files)
    bool ip_editor_locked() const;

    QString password_symbols;                 // 0-9, A-Z, a-z
    bool password_shown = false;
    quint16 flags_word = 0;                   // working copy of the flags word (offset 1498)
    QGroupBox *group_box = nullptr;
    QLineEdit *ip_edit = nullptr;             // "IP-адрес"
    QLineEdit *mask_edit = nullptr;           // "Маска"
    QLineEdit *gateway_edit = nullptr;        // "Шлюз"
    QLineEdit *mac_edit = nullptr;            // "MAC-адрес"
    QLineEdit *password_edit = nullptr;       // "Новый пароль мониторинга"
    QPushButton *password_eye_button = nullptr;
    CustomSpinBox *rs485_spin = nullptr;      // "Адрес RS485"
    QCheckBox *modbus_check = nullptr;        // "Разрешить Modbus TCP", bit 12
    QCheckBox *web_check = nullptr;           // "Разрешить WEB-интерфейс", bit 11
    QCheckBox *firmware_check = nullptr;      // "Разрешить обновление ПО", bit 13
    QPushButton *revert_button = nullptr;     // "Отменить"
    QWidget *warning_panel = nullptr;
    QLabel *warning_label = nullptr;
    QCheckBox *accept_check = nullptr;        // "Принять"

public slots:
    void symbols_check_slot(const QString &text);
    void show_hide_pass_slot();
    void activate_reset_btn_slot();
    void info_check_slot(int state);

private:
    As_Read<int> rs485_read;
    quint16 flags_value(quint16 base) const;
};
