#pragma once

#include "settings/Settings_Form.h"

#include <QWidget>

class Device_Settings;
class QPushButton;
class SNMP_Set_Request_List;
class Settings_File_Image;

// Tab "Настройки/Управление" of the battery tests page: the battery-test settings and commands.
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

    QPushButton *revert_button = nullptr; // "Отменить"
    quint16 two_v_element_count = 0;      // 2 V elements per battery group

signals:
    // the element count changed: the end-voltage ranges follow it
    void two_v_elements_update();
};
