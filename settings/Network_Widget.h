#pragma once

#include "settings/Settings_Form.h"

#include <QWidget>

class Device_Settings;
class QPushButton;
class SNMP_Set_Request_List;
class Settings_File_Image;

// Settings tab "Сеть": the mains.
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

    QPushButton *revert_button = nullptr; // "Отменить"
};
