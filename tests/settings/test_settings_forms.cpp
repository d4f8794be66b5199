// The settings forms run as one list: its three orders, the fill of every form, the collector
// and the SNMP builder through the list, the revert buttons and the re-enabling of the editors.

#include "journal/Battery_Tests_Settings.h"
#include "link/Controller_Text.h"
#include "link/Device_Settings.h"
#include "link/Settings_Field_Table.h"
#include "link/Settings_File_Image.h"
#include "settings/AB_Widget.h"
#include "settings/Accident_Masks_Widget.h"
#include "settings/Contactors_Widget.h"
#include "settings/DZU_Widget.h"
#include "settings/Dry_Contacts_Widget.h"
#include "settings/General_Monitoring.h"
#include "settings/General_Settings_Widget.h"
#include "settings/Load_Widget.h"
#include "settings/Monitoring_Page.h"
#include "settings/Network_Widget.h"
#include "settings/SNMP_Monitoring_Widget.h"
#include "settings/SNMP_Set_Request_List.h"
#include "settings/Settings_Form.h"
#include "settings/Settings_Form_List.h"
#include "settings/Settings_Page.h"
#include "settings/Temperature_Widget.h"
#include "widgets/CustomComboBox.h"
#include "widgets/CustomDoubleSpinBox.h"
#include "widgets/CustomSpinBox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

namespace {

// Shorthand for the field table lookup by name. Every image and record access in this file goes
// through it.
const Settings_Field &field(const char *name)
{
    return Settings_Field_Table::field(name);
}

// Builds an image with four general-tab fields set. The description is encoded into 10 bytes by
// Controller_Text::encode. The tests expect the general tab to show these values as "70412",
// "ЭПУ-48", "+03:00" and a ticked summer-time box.
Settings_File_Image general_image()
{
    Settings_File_Image image;
    image.set_value(field("serial_number"), 70412);
    image.set_field_bytes(field("description"), Controller_Text::encode(QStringLiteral("ЭПУ-48"), 10));
    image.set_value(field("time_zone_code"), 12);
    image.set_value(field("summer_time"), 1);
    return image;
}

// the three pages' forms as the main window holds them
struct Window_Forms
{
    Settings_Page settings;
    Monitoring_Page monitoring;
    Battery_Tests_Settings battery_tests;
    // The list must stay the last member because members are built in declaration order and it is
    // constructed from the three pages above it. Moved higher, it would be handed objects that are
    // not yet constructed.
    Settings_Form_List list{settings, monitoring, &battery_tests};

    // Shortcut to the general tab, which most tests edit.
    General_Settings_Widget *general() const { return settings.general_widget; }

    // every revert button with the form it belongs to, in the forms' collector order
    QVector<QPair<Settings_Form *, QPushButton *>> revert_buttons()
    {
        // The order here is the same as the collector order that orders() expects from
        // list.forms(). Each button is paired with its form so that form_of can be checked entry
        // by entry.
        return {{settings.events_widget, settings.events_widget->revert_button},
                {settings.general_widget, settings.general_widget->revert_button},
                {settings.ab_widget, settings.ab_widget->revert_button},
                {settings.load_widget, settings.load_widget->revert_button},
                {settings.contactors_widget, settings.contactors_widget->revert_button},
                {settings.dzu_widget, settings.dzu_widget->revert_button},
                {settings.network_widget, settings.network_widget->revert_button},
                {settings.temperature_widget, settings.temperature_widget->revert_button},
                {settings.dry_contacts_widget, settings.dry_contacts_widget->revert_button},
                {monitoring.general_tab, monitoring.general_tab->revert_button},
                {monitoring.snmp_tab, monitoring.snmp_tab->revert_button},
                {&battery_tests, battery_tests.revert_button}};
    }

    // Sets every revert button directly, without going through the list. Tests use it to start
    // with all buttons on and then see a list call switch them off.
    void set_all_revert_buttons(bool enabled)
    {
        for (const auto &entry : revert_buttons())
            entry.second->setEnabled(enabled);
    }
};

}

class Test_Settings_Forms : public QObject
{
    Q_OBJECT

private slots:
    // The three sequences differ in two places. The fill order puts the general tab before events.
    // The SNMP order puts the battery tests before the two monitoring tabs.
    void orders()
    {
        Window_Forms w;
        Settings_Page &s = w.settings;
        Monitoring_Page &m = w.monitoring;
        Settings_Form *const battery_tests = &w.battery_tests;

        const QVector<Settings_Form *> collectors{
            s.events_widget, s.general_widget, s.ab_widget, s.load_widget, s.contactors_widget,
            s.dzu_widget, s.network_widget, s.temperature_widget, s.dry_contacts_widget,
            m.general_tab, m.snmp_tab, battery_tests};
        const QVector<Settings_Form *> fills{
            s.general_widget, s.events_widget, s.ab_widget, s.load_widget, s.contactors_widget,
            s.dzu_widget, s.network_widget, s.temperature_widget, s.dry_contacts_widget,
            m.general_tab, m.snmp_tab, battery_tests};
        const QVector<Settings_Form *> builders{
            s.general_widget, s.events_widget, s.ab_widget, s.load_widget, s.contactors_widget,
            s.dzu_widget, s.network_widget, s.temperature_widget, s.dry_contacts_widget,
            battery_tests, m.general_tab, m.snmp_tab};
        QCOMPARE(w.list.forms(), collectors);
        QCOMPARE(w.list.fill_order(), fills);
        QCOMPARE(w.list.snmp_order(), builders);

        // every tab of both pages is registered once: none is left out of a sequence
        for (Settings_Form *form : collectors)
            QCOMPARE(collectors.count(form), 1);
        // Each page's form count must equal its tab count, and the loop below checks that every
        // tab is one of the collectors. For a tab that is not a form, dynamic_cast gives null and
        // contains fails. Together these tie the list to what the tabs actually show.
        QCOMPARE(s.forms().size(), s.tab_widget->count());
        QCOMPARE(m.forms().size(), m.tab_widget->count());
        for (const QTabWidget *tabs : {s.tab_widget, m.tab_widget}) {
            for (int i = 0; i < tabs->count(); ++i)
                QVERIFY(collectors.contains(dynamic_cast<Settings_Form *>(tabs->widget(i))));
        }
    }

    // form_of maps a revert button back to its form. A button that belongs to no form and a null
    // pointer both give nullptr.
    void revert_buttons()
    {
        Window_Forms w;
        for (const auto &entry : w.revert_buttons())
            QCOMPARE(w.list.form_of(entry.second), entry.first);
        QPushButton stranger;
        QCOMPARE(w.list.form_of(&stranger), nullptr);
        QCOMPARE(w.list.form_of(nullptr), nullptr);

        // a button's own state: a tab may be disabled as a whole (contactors without battery)
        w.list.set_revert_buttons_enabled(true);
        // The test reads the attribute rather than isEnabled. isEnabled is also false when the
        // parent tab is disabled, so only the attribute shows whether the list left the button
        // itself enabled.
        for (const auto &entry : w.revert_buttons())
            QVERIFY(!entry.second->testAttribute(Qt::WA_ForceDisabled));
        // After switching off, every button must report disabled, whatever its parent's state.
        w.list.set_revert_buttons_enabled(false);
        for (const auto &entry : w.revert_buttons())
            QVERIFY(!entry.second->isEnabled());
    }

    void fill_all_shows_the_image_and_leaves_nothing_to_revert()
    {
        Window_Forms w;
        const Settings_File_Image image = general_image();
        // a fill alone enables the button through the editors' change signals
        w.general()->fill(image);
        // The fill of a single form already enables its button, so only fill_all is expected to
        // leave the buttons off.
        QVERIFY(w.general()->revert_button->isEnabled());

        // Two editors are changed and every button is switched on. fill_all must then both
        // overwrite the editors and clear all the buttons.
        w.general()->serial_edit->setText(QStringLiteral("1"));
        w.general()->time_zone_combo->setCurrentIndex(0);
        w.set_all_revert_buttons(true);
        w.list.fill_all(image);

        QCOMPARE(w.general()->serial_edit->text(), QStringLiteral("70412"));
        QCOMPARE(w.general()->description_edit->text(), QStringLiteral("ЭПУ-48"));
        // The stored code 12 must come back as this combo text.
        QCOMPARE(w.general()->time_zone_combo->currentText(), QStringLiteral("+03:00"));
        QVERIFY(w.general()->summer_time_check->isChecked());
        const auto buttons = w.revert_buttons();
        // The index in the message is the position in revert_buttons(), which names the failing
        // form.
        for (int i = 0; i < buttons.size(); ++i)
            QVERIFY2(!buttons.at(i).second->isEnabled(), qPrintable(QString::number(i)));
    }

    void revert_one_form()
    {
        Window_Forms w;
        const Settings_File_Image image = general_image();
        w.list.fill_all(image);
        w.general()->serial_edit->setText(QStringLiteral("99"));
        // An unrelated tab's button is enabled by hand, to show that reverting one form touches no
        // other.
        w.settings.ab_widget->revert_button->setEnabled(true);

        // The form is found through form_of from its button, the same lookup used for any revert
        // button.
        Settings_Form *form = w.list.form_of(w.general()->revert_button);
        QVERIFY(form);
        form->revert_to(image);
        QCOMPARE(w.general()->serial_edit->text(), QStringLiteral("70412"));
        QVERIFY(!w.general()->revert_button->isEnabled());
        // the other forms keep their edits and their buttons
        QVERIFY(w.settings.ab_widget->revert_button->isEnabled());
    }

    void collect_and_snmp_requests_through_the_list()
    {
        Window_Forms w;
        const Settings_File_Image image = general_image();
        w.list.fill_all(image);
        w.general()->serial_edit->setText(QStringLiteral("123456"));
        w.general()->time_zone_combo->setCurrentIndex(0);
        w.general()->menu_password_edit->setText(QStringLiteral("Ab12"));
        // no battery: the load tab's voltage, collected after the battery tab's, is the one kept
        w.settings.ab_widget->group_count_combo->setCurrentIndex(0);
        w.settings.ab_widget->float_voltage_spin->setValue(21.00);
        w.settings.load_widget->load_voltage_spin->setValue(48.00);

        Device_Settings record;
        w.list.collect(record);
        // The edits round-trip into the record. Time-zone index 0 is collected as code -48. The
        // collected float voltage 4800 is the load tab's 48.00 times 100, not the AB tab's 21.00.
        QCOMPARE(record.value(field("serial_number")), qint64(123456));
        QCOMPARE(record.value(field("time_zone_code")), qint64(-48));
        QCOMPARE(record.field_bytes(field("menu_password")), QByteArray("Ab12"));
        QCOMPARE(record.value(field("float_voltage")), qint64(4800));

        SNMP_Set_Request_List requests;
        // The whole list is asked for requests, and so is the general tab alone. The general tab's
        // three edited fields must open the list's output in the same order.
        w.list.append_snmp_write_requests(image, requests);
        SNMP_Set_Request_List general_requests;
        w.general()->append_snmp_write_requests(image, general_requests);
        // the general tab's requests come first, in its own order
        QCOMPARE(requests.texts().mid(0, 3), general_requests.texts());
        // The float voltage request carries the collected 4800, the same value as in the record.
        QVERIFY(requests.texts().contains(QStringLiteral("stFloatVoltage.0 i 4800")));
    }

    void enable_all_controls()
    {
        Window_Forms w;
        // a plant with battery: the battery editors are usable by the tab's own rules
        w.settings.ab_widget->group_count_combo->setCurrentIndex(1);
        // The buttons are switched off first, so the final loop can show that enable_all_controls
        // does not switch them back on.
        w.list.set_revert_buttons_enabled(false);
        General_Settings_Widget *general = w.general();
        const QVector<QWidget *> editors{general->serial_edit,
                                         general->description_edit,
                                         general->time_zone_combo,
                                         general->menu_password_edit,
                                         w.settings.ab_widget->element_count_spin,
                                         w.settings.contactors_widget->mode_combo};
        for (QWidget *editor : editors)
            editor->setEnabled(false);
        // The summer-time box is kept out of the editors list because it is expected to stay
        // disabled.
        general->summer_time_check->setEnabled(false);

        // Every editor in the list must come back enabled, each identified by its index on
        // failure.
        w.list.enable_all_controls();
        for (int i = 0; i < editors.size(); ++i)
            QVERIFY2(editors.at(i)->isEnabled(), qPrintable(QString::number(i)));
        // the connect slots enable the summer-time box themselves
        QVERIFY(!general->summer_time_check->isEnabled());
        for (const auto &entry : w.revert_buttons())
            QVERIFY(!entry.second->isEnabled());
    }
};

QTEST_MAIN(Test_Settings_Forms)
#include "test_settings_forms.moc"
