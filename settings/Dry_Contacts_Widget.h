#pragma once

#include "settings/As_Read.h"
#include "settings/Settings_Form.h"

#include <QList>
#include <QVector>
#include <QWidget>

class CustomSpinBox;
class Device_Settings;
class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;
class SNMP_Set_Request_List;
class Settings_File_Image;

// Settings tab "Сухие контакты": how many of the 16 dry-contact inputs are used and each one's
// normal state, "НЗ" (normally closed) or "НР" (normally open).
class Dry_Contacts_Widget : public QWidget, public Settings_Form
{
    Q_OBJECT
public:
    explicit Dry_Contacts_Widget(QWidget *parent = nullptr);
    ~Dry_Contacts_Widget() override;

    static constexpr int contacts = 16;
    static constexpr int closed_id = 1; // "НЗ"
    static constexpr int open_id = 2;   // "НР"

    void fill(const Settings_File_Image &image) override;
    void write_to_settings(Device_Settings &settings) const override;
    void append_snmp_write_requests(const Settings_File_Image &image,
                                    SNMP_Set_Request_List &list) const override;
    QPushButton *form_revert_button() const override { return revert_button; }
    // all 32 radio buttons; the rows follow the count again
    void enable_all_controls() override;
    void disable_absent(const Snmp_Settings_Result &found) override;

    QRadioButton *closed_button(int contact) const; // contact 0 to 15
    QRadioButton *open_button(int contact) const;

    CustomSpinBox *count_spin = nullptr;     // "Количество "сухих" контактов"
    QList<QLabel *> contact_labels;          // "Контакт 1" ... "Контакт 16"
    QVector<QButtonGroup *> contact_groups;  // id 1 "НЗ", id 2 "НР"
    bool snmp_lock = false;
    QPushButton *revert_button = nullptr;    // "Отменить"

public slots:
    void activate_reset_btn_slot();
    void dry_contacts_count_change_slot(int count);

private:
    As_Read<int> count_read;
    qint64 count_value() const;
    quint16 mask_value() const;
};
