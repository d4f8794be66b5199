#pragma once

#include "journal/Battery_Tests_Settings.h"
#include "link/Device_Settings.h"
#include "link/Settings_File_Image.h"
#include "settings/Monitoring_Page.h"
#include "settings/SNMP_Set_Request_List.h"
#include "settings/Settings_Form_List.h"
#include "settings/Settings_Page.h"

#include <QStringList>

// The window's three settings pages as the main window holds them, filled from an image (the
// scenario's by default) as after a USB settings read: the monitoring tabs usable.
struct Filled_Forms
{
    Settings_Page settings;
    Monitoring_Page monitoring;
    Battery_Tests_Settings battery_tests;
    Settings_Form_List list{settings, monitoring, &battery_tests};
    Settings_File_Image image;

    Filled_Forms();
    explicit Filled_Forms(const Settings_File_Image &image);

    // every form into a record that holds the image as read
    Device_Settings collected() const;
    // the SNMP requests of every form against the image, as texts
    QStringList snmp_requests() const;
    SNMP_Set_Request_List snmp_list() const;
};
