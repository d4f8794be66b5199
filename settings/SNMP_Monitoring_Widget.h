#pragma once

#include "settings/As_Read.h"
#include "settings/Settings_Form.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

class CustomComboBox;
class Device_Settings;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SNMP_Set_Request_List;
class Settings_File_Image;

// Monitoring tab "SNMP": the controller's SNMP agent: version, v2C communities, the v3
// algorithms and its three users (administrator, engineer, operator) with their passwords, and
// four trap receivers. Communities and passwords are never shown; they are written only when
// typed.
class SNMP_Monitoring_Widget : public QWidget, public Settings_Form
{
    Q_OBJECT
public:
    explicit SNMP_Monitoring_Widget(QWidget *parent = nullptr);
    ~SNMP_Monitoring_Widget() override;

    static constexpr int users = 3;   // administrator, engineer, operator
    static constexpr int traps = 4;
    static QString name_characters();      // the 94 characters of names and passwords
    static QString community_characters(); // space, 0-9, A-Z, a-z

    void fill(const Settings_File_Image &image) override;
    // the flags word continues from the record, where the "Общее" tab left its bits
    void write_to_settings(Device_Settings &settings) const override;
    void append_snmp_write_requests(const Settings_File_Image &image,
                                    SNMP_Set_Request_List &list) const override;
    QPushButton *form_revert_button() const override { return revert_button; }
    void enable_all_controls() override;
    void disable_absent(const Snmp_Settings_Result &found) override;

    // USB, Modbus TCP, offline: the warning off, the "SNMP v3" group usable
    void set_direct_connection_rules();
    // SNMP: the warning on, "Принять" cleared, the "SNMP v3" group locked until it is ticked
    void set_snmp_connection_rules();

    QStringList version_texts, auth_texts, privacy_texts;
    QVector<qint16> version_codes, auth_codes, privacy_codes;
    QString name_symbols, password_symbols, community_symbols;
    quint16 flags_word = 0;                       // working copy of the flags word

    CustomComboBox *version_combo = nullptr;      // "Версия SNMP": "v2C" 1, "v3" 3
    QGroupBox *v2c_group = nullptr;               // "SNMP v2C"
    QLineEdit *read_community_edit = nullptr;     // "Сообщество для чтения"
    QLineEdit *write_community_edit = nullptr;    // "Сообщество для записи"
    QGroupBox *v3_group = nullptr;                // "SNMP v3"
    CustomComboBox *auth_combo = nullptr;         // "Протокол аутентификации": "-", "MD5", "SHA"
    CustomComboBox *privacy_combo = nullptr;      // "Протокол приватности": "-", "DES", "AES"
    QVector<QLineEdit *> name_edits;              // "Имя" of each user
    QVector<QLineEdit *> auth_password_edits;     // "Пароль аутентификации"
    QVector<QLineEdit *> privacy_password_edits;  // "Пароль приватности"
    QVector<QLineEdit *> trap_edits;              // "Trap №1" ... "Trap №4"
    QVector<QCheckBox *> trap_checks;             // "Рассылать"
    QVector<QPushButton *> eye_buttons;           // communities, then auth and privacy passwords
    QVector<bool> eye_shown;
    QPushButton *revert_button = nullptr;         // "Отменить"
    QWidget *warning_panel = nullptr;
    QCheckBox *accept_check = nullptr;            // "Принять"

public slots:
    void symbols_check_slot(const QString &text);
    void symbols_2_check_slot(const QString &text);
    void symbols_3_check_slot(const QString &text);
    void trap_1_check_change_slot(int state);
    void trap_2_check_change_slot(int state);
    void trap_3_check_change_slot(int state);
    void trap_4_check_change_slot(int state);
    void community_read_show_hide_pass_slot();
    void community_write_show_hide_pass_slot();
    void admin_auth_pass_show_hide_pass_slot();
    void enginee_auth_pass_show_hide_pass_slot();
    void operat_auth_pass_show_hide_pass_slot();
    void admin_priv_pass_show_hide_pass_slot();
    void enginee_priv_pass_show_hide_pass_slot();
    void operat_priv_pass_show_hide_pass_slot();
    void activate_reset_btn_slot();
    void info_check_slot(int state);

private:
    As_Read<int> version_read, auth_read, privacy_read;
    QVector<QByteArray> names_as_read;  // the 10 bytes of each name field
    QVector<QString> name_texts_as_read;

    void trap_check_change(int trap, int state);
    void toggle_password_echo(int eye, QLineEdit *edit);
    qint64 combo_value(const CustomComboBox *combo, const QVector<qint16> &codes,
                       const As_Read<int> &read) const;
    // the name field's bytes as the editor gives them; empty editor: none
    QByteArray name_bytes(int user) const;
};
