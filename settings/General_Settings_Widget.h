#pragma once

#include "settings/Settings_Form.h"

#include <QByteArray>
#include <QIcon>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

class CustomComboBox;
class Device_Settings;
class QCheckBox;
class QLineEdit;
class QPushButton;
class SNMP_Set_Request_List;
class Settings_File_Image;

// Settings tab "Общее": plant serial number, description, time zone, summer time and the
// controller's menu password.
//
// An editor that still shows what the fill put there goes back as read: the collector and the
// SNMP builder then keep the controller's value, also where the editor could not show it whole
// (a serial number of more than six digits, a description of ten bytes, a time-zone code outside
// the table).
class General_Settings_Widget : public QWidget, public Settings_Form
{
    Q_OBJECT
public:
    explicit General_Settings_Widget(QWidget *parent = nullptr);
    ~General_Settings_Widget() override;

    // the 97 time zones: "-12:00" ... "+12:00" in quarter hours, code = index - 48
    static QStringList time_zone_table_texts();
    static QVector<qint16> time_zone_table_codes();
    // the 161 characters a description may hold
    static QString description_characters();

    // the settings image as last read into the editors; the menu password is never shown
    void fill(const Settings_File_Image &image) override;
    // the editors into the record (offsets 4, 8..11 when a menu password is typed, 12, 14, 16..25)
    void write_to_settings(Device_Settings &settings) const override;
    // set requests for the enabled editors whose value differs from the image
    void append_snmp_write_requests(const Settings_File_Image &image,
                                    SNMP_Set_Request_List &list) const override;
    QPushButton *form_revert_button() const override { return revert_button; }
    // serial number, description, time zone and menu password; not the summer-time box
    void enable_all_controls() override;
    void disable_absent(const Snmp_Settings_Result &found) override;

    QIcon hidden_eye_icon;
    QIcon shown_eye_icon;
    QString password_symbols;
    QString description_symbols;
    QLineEdit *serial_edit = nullptr;
    QLineEdit *description_edit = nullptr;
    CustomComboBox *time_zone_combo = nullptr;
    QLineEdit *menu_password_edit = nullptr;
    QPushButton *password_eye_button = nullptr;
    bool password_shown = false;
    QCheckBox *summer_time_check = nullptr;
    QPushButton *revert_button = nullptr; // "Отменить"
    QStringList time_zone_texts;
    QVector<qint16> time_zone_codes;

public slots:
    void activate_reset_btn_slot();
    void show_hide_pass_slot();
    void symbols_check_slot(const QString &text);
    void description_editing_slot(const QString &text);

private:
    // the values the editors were filled with
    quint32 serial_as_read = 0;
    QString serial_text_as_read;
    QByteArray description_as_read;   // the 10 bytes of the field
    QString description_text_as_read;
    qint16 time_zone_as_read = 0;

    quint32 serial_value() const;
    QByteArray description_bytes() const;
    qint16 time_zone_value() const;
};
