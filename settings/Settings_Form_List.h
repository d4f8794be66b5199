#pragma once

#include <QVector>

class Device_Settings;
class Monitoring_Page;
class QPushButton;
class SNMP_Set_Request_List;
class Settings_File_Image;
class Settings_Form;
class Settings_Page;
struct Snmp_Settings_Result;

// The settings forms of the window, run as one: fill, collect, SNMP requests, revert buttons.
//
// forms() is the collectors' order, in which each form writes its fields into the one record and
// a later form's field replaces an earlier one's: the settings page's tabs as its forms() gives
// them (alarm masks first), the monitoring tabs, the battery-test settings form.
// The fills and the SNMP builders run in the settings page's tab order instead (the general tab
// first); the builders of the monitoring tabs run last, after the battery-test form's, so that the
// controller's network and agent settings are the last requests.
class Settings_Form_List
{
public:
    Settings_Form_List() = default;
    // the forms in one order for every sequence
    explicit Settings_Form_List(const QVector<Settings_Form *> &forms);
    Settings_Form_List(const Settings_Page &settings_page, const Monitoring_Page &monitoring_page,
                       Settings_Form *battery_tests_form);

    const QVector<Settings_Form *> &forms() const { return collect_order; }
    const QVector<Settings_Form *> &fill_order() const { return fills; }
    const QVector<Settings_Form *> &snmp_order() const { return snmp_builders; }

    // every form from the image, then every revert button disabled
    void fill_all(const Settings_File_Image &image) const;
    void collect(Device_Settings &settings) const;
    void append_snmp_write_requests(const Settings_File_Image &image, SNMP_Set_Request_List &list) const;
    void set_revert_buttons_enabled(bool enabled) const;
    void enable_all_controls() const;
    void disable_absent(const Snmp_Settings_Result &found) const;
    // the form whose "Отменить" button this is; nullptr for any other button
    Settings_Form *form_of(const QPushButton *revert_button) const;

private:
    QVector<Settings_Form *> collect_order;
    QVector<Settings_Form *> fills;
    QVector<Settings_Form *> snmp_builders;
};
