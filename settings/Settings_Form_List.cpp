/*
 * Builds three call orders for the window's settings forms and runs each form operation over one
 * of them. The page constructor keeps the settings page's forms() order for collecting, and sorts
 * a copy by tab position for filling and SNMP building. It appends the monitoring tabs and the
 * battery-test form at the places the header sets out. All three lists hold the same forms, so the
 * calls that walk collect_order reach every form.
 */
#include "settings/Settings_Form_List.h"

#include "settings/Monitoring_Page.h"
#include "settings/Settings_Form.h"
#include "settings/Settings_Page.h"

#include <QPushButton>
#include <QTabWidget>

#include <algorithm>

namespace {

// the forms sorted by their place in the tab widget
QVector<Settings_Form *> in_tab_order(QVector<Settings_Form *> forms, const QTabWidget *tabs)
{
    // This is a stable sort by tab index, and dynamic_cast crosses from Settings_Form to the
    // QWidget that the form also is. A form outside the tab widget gets index -1 and goes first,
    // and forms with equal indices keep their given order. Example: forms() starts with events
    // (tab 1) and then general (tab 0), so the sorted copy starts with general, then events.
    std::stable_sort(forms.begin(), forms.end(), [tabs](Settings_Form *a, Settings_Form *b) {
        return tabs->indexOf(dynamic_cast<QWidget *>(a)) < tabs->indexOf(dynamic_cast<QWidget *>(b));
    });
    return forms;
}

}

Settings_Form_List::Settings_Form_List(const QVector<Settings_Form *> &forms)
    : collect_order(forms), fills(forms), snmp_builders(forms)
{
}

Settings_Form_List::Settings_Form_List(const Settings_Page &settings_page,
                                       const Monitoring_Page &monitoring_page,
                                       Settings_Form *battery_tests_form)
{
    const QVector<Settings_Form *> settings_tabs = settings_page.forms();
    const QVector<Settings_Form *> shown = in_tab_order(settings_tabs, settings_page.tab_widget);
    const QVector<Settings_Form *> monitoring_tabs = monitoring_page.forms();
    collect_order = settings_tabs + monitoring_tabs;
    // Each of the three sequences gets the battery-test form exactly once, at a different place.
    collect_order.append(battery_tests_form);
    fills = shown + monitoring_tabs;
    fills.append(battery_tests_form);
    snmp_builders = shown;
    snmp_builders.append(battery_tests_form);
    snmp_builders += monitoring_tabs;
}

void Settings_Form_List::fill_all(const Settings_File_Image &image) const
{
    for (Settings_Form *form : fills)
        form->fill(image);
    // the fills enable buttons through the editors' change signals
    set_revert_buttons_enabled(false);
}

void Settings_Form_List::collect(Device_Settings &settings) const
{
    for (const Settings_Form *form : collect_order)
        form->write_to_settings(settings);
}

void Settings_Form_List::append_snmp_write_requests(const Settings_File_Image &image,
                                                    SNMP_Set_Request_List &list) const
{
    for (const Settings_Form *form : snmp_builders)
        form->append_snmp_write_requests(image, list);
}

void Settings_Form_List::set_revert_buttons_enabled(bool enabled) const
{
    // Every form's form_revert_button() must be non-null here, since it is called without a check.
    for (const Settings_Form *form : collect_order)
        form->form_revert_button()->setEnabled(enabled);
}

void Settings_Form_List::enable_all_controls() const
{
    for (Settings_Form *form : collect_order)
        form->enable_all_controls();
}

void Settings_Form_List::disable_absent(const Snmp_Settings_Result &found) const
{
    for (Settings_Form *form : collect_order)
        form->disable_absent(found);
}

Settings_Form *Settings_Form_List::form_of(const QPushButton *revert_button) const
{
    for (Settings_Form *form : collect_order) {
        // A null button matches nothing, even a form whose button is null.
        if (revert_button && form->form_revert_button() == revert_button)
            return form;
    }
    return nullptr;
}
