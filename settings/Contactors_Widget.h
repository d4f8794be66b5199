#pragma once

#include "settings/Settings_Form.h"

#include <QWidget>

class CustomComboBox;
class Device_Settings;
class QPushButton;
class SNMP_Set_Request_List;
class Settings_File_Image;

// Settings tab "Контакторы".
class Contactors_Widget : public QWidget, public Settings_Form
{
    Q_OBJECT
public:
    explicit Contactors_Widget(QWidget *parent = nullptr);
    ~Contactors_Widget() override;

    void fill(const Settings_File_Image &image) override;
    void write_to_settings(Device_Settings &settings) const override;
    void append_snmp_write_requests(const Settings_File_Image &image,
                                    SNMP_Set_Request_List &list) const override;
    QPushButton *form_revert_button() const override { return revert_button; }
    void enable_all_controls() override;

    CustomComboBox *mode_combo = nullptr; // contactor control: "Автоматический", "Ручной"
    QPushButton *revert_button = nullptr; // "Отменить"
};
