/*
 * Builds the window's three settings pages, fills every form from one settings image through the
 * form list, and reads them back. collected() merges the forms into a record started from that
 * same image, and snmp_list() and snmp_requests() ask every form for its SNMP writes measured
 * against it.
 */
#include "Filled_Forms.h"

#include "Scenario_Settings.h"
#include "settings/General_Monitoring.h"
#include "settings/SNMP_Monitoring_Widget.h"

#include <QCoreApplication>

Filled_Forms::Filled_Forms() : Filled_Forms(Scenario_Settings::image()) {}

Filled_Forms::Filled_Forms(const Settings_File_Image &filled_from) : image(filled_from)
{
    // The monitoring rules are set before fill_all, so the fill already runs under them.
    monitoring.general_tab->set_direct_connection_rules();
    monitoring.snmp_tab->set_direct_connection_rules();
    list.fill_all(image);
    // the widgets' polish requests, so that taking the forms down does not search through them
    QCoreApplication::sendPostedEvents();
}

Device_Settings Filled_Forms::collected() const
{
    Device_Settings record;
    record.take_from_image(image);
    list.collect(record);
    return record;
}

SNMP_Set_Request_List Filled_Forms::snmp_list() const
{
    SNMP_Set_Request_List requests;
    list.append_snmp_write_requests(image, requests);
    return requests;
}

QStringList Filled_Forms::snmp_requests() const
{
    return snmp_list().texts();
}
