// Every settings and monitoring tab filled from the simulator's scenario: what it shows, what an
// edit collects into the record and queues as SNMP requests, values the editors cannot show, and
// each tab's ranges and enable rules.

#include "Filled_Forms.h"
#include "Scenario_Settings.h"
#include "Tab_Edits.h"
#include "Typing.h"

#include "link/Settings_Field_Table.h"
#include "settings/AB_Widget.h"
#include "settings/Accident_Masks_Widget.h"
#include "settings/Contactors_Widget.h"
#include "settings/DZU_Widget.h"
#include "settings/Dry_Contacts_Widget.h"
#include "settings/General_Monitoring.h"
#include "settings/General_Settings_Widget.h"
#include "settings/Load_Widget.h"
#include "settings/Network_Widget.h"
#include "settings/SNMP_Monitoring_Widget.h"
#include "settings/Temperature_Widget.h"
#include "widgets/CustomComboBox.h"
#include "widgets/CustomDoubleSpinBox.h"
#include "widgets/CustomSpinBox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QtTest>

#include <functional>

// Registers std::function so QTest data columns can carry the row lambdas.
Q_DECLARE_METATYPE(std::function<QString()>)

namespace {

// These are the exact style sheets the line edits receive. monitoring_filters compares them by
// string equality.
const QString red_frame = QStringLiteral("QLineEdit { border: 2px solid red; }");
const QString green_frame = QStringLiteral("QLineEdit { border: 2px solid green; }");

// Uses fixed decimals so spin values compare as text, for example number(0.1, 2) gives "0.10".
QString number(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// Booleans are joined into one string per row, for example two checks give "onoff".
QString on_off(bool on)
{
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

// the bytes in which two records differ, for failure messages
QString differences(const QByteArray &actual, const QByteArray &expected)
{
    // Only the common prefix is compared, so extra bytes in the longer array are not listed. Each
    // differing byte is reported with its offset, the field that contains it (or "?"), and both
    // values read as unsigned.
    QStringList out;
    for (int i = 0; i < qMin(actual.size(), expected.size()); ++i) {
        if (actual.at(i) != expected.at(i)) {
            const Settings_Field *f = Settings_Field_Table::containing(i);
            out << QStringLiteral("%1 (%2): %3 instead of %4")
                       .arg(i)
                       .arg(f ? QString::fromLatin1(f->name) : QStringLiteral("?"))
                       .arg(quint8(actual.at(i)))
                       .arg(quint8(expected.at(i)));
        }
    }
    return out.join(QStringLiteral("; "));
}

// Builds the expected record from an image through take_from_image, the same record type the forms
// collect into.
Device_Settings record_of(const Settings_File_Image &image)
{
    Device_Settings record;
    record.take_from_image(image);
    return record;
}

// the scenario with values no editor can show: outside ranges, codes outside the tables
Settings_File_Image outside_image()
{
    using Tab_Edits::set;
    // Starts from the scenario and overrides fields with values the editors cannot show. The
    // trailing argument of set picks an entry of a repeated field; index 1 here matches
    // voltage_spins[1] in edited_after_a_clamped_fill.
    Settings_File_Image i = Scenario_Settings::image();
    set(i, "signal_relay_count", 9);
    set(i, "buzzer_enable", 3);
    set(i, "battery_group_count", 5);
    set(i, "elements_per_group", 40);
    set(i, "battery_shunt", 30);
    set(i, "group_capacity", 2);
    set(i, "charge_current_limit", 150);
    set(i, "float_voltage", 9000);
    set(i, "thermocompensation_coefficient", 60);
    set(i, "elements_per_block", 5);
    set(i, "max_block_voltage_above_avg", 1);
    set(i, "bms_type", 9);
    set(i, "bms_count", 0);
    set(i, "boost_charge_time", 30);
    set(i, "load_device_count", 0);
    set(i, "contactor_count", 7);
    set(i, "contactor_control_mode", 2);
    set(i, "contactor_disconnect_voltage", 12000, 1);
    set(i, "contactor_disconnect_time", 900, 2);
    set(i, "contactor_disconnect_capacity", 150, 3);
    set(i, "rectifier_count", 0);
    set(i, "rectifier_type_code", 0x8020);
    set(i, "rectifier_flags", 2 | (5 << 2));
    set(i, "mains_phase_code", 0);
    set(i, "mains_voltage_min", 100);
    set(i, "mains_voltage_max", 400);
    set(i, "temperature_sensor_count", 3);
    set(i, "temperature_max", 700);
    set(i, "temperature_hysteresis", 90);
    set(i, "thermocompensation_use_t2", 5);
    set(i, "dry_contact_count", 20);
    set(i, "rs485_address", 0);
    set(i, "snmp_version", 2);
    set(i, "snmp_auth_algorithm", 7);
    return i;
}

} // namespace

class Test_Settings_Tabs : public QObject
{
    Q_OBJECT

private slots:
    void fill_shows_the_scenario_data();
    void fill_shows_the_scenario();
    void untouched_forms_give_back_the_image();
    void edits_collect_and_request_data();
    void edits_collect_and_request();
    void values_the_editors_cannot_show_go_back_as_read();
    void edited_after_a_clamped_fill();
    void packed_word_edited_goes_back_as_shown_data();
    void packed_word_edited_goes_back_as_shown();
    void revert_returns_a_tab_to_the_image();
    void battery_voltage_ranges_data();
    void battery_voltage_ranges();
    void battery_group_count_rules();
    void cell_monitor_and_bms_exclude_each_other();
    void snmp_locks_keep_the_enabled_state();
    void group_count_reaches_load_contactors_rectifiers();
    void contactor_boxes_follow_the_count();
    void mains_rows_follow_their_boxes();
    void temperature_alarm_follows_the_sensor_count();
    void dry_contact_rows_follow_the_count();
    void before_any_read();
    void monitoring_filters_data();
    void monitoring_filters();
    void trap_addresses_follow_their_boxes();
    void snmp_mode_locks_the_monitoring_forms();
    void enable_all_controls_keeps_the_tab_rules();
};

// The rows hold lambdas that run only later, in fill_shows_the_scenario. The forms they point into
// must therefore outlive this function, which is why they are a static heap object. Each run of
// this data function deletes and replaces the previous one.
void Test_Settings_Tabs::fill_shows_the_scenario_data()
{
    QTest::addColumn<std::function<QString()>>("shown");
    QTest::addColumn<QString>("expected");
    // the forms are built once per row: each row names what it reads
    static Filled_Forms *f = nullptr;
    delete f;
    f = new Filled_Forms;
    Settings_Page &p = f->settings;
    Monitoring_Page &m = f->monitoring;
    const auto row = [](const char *name, std::function<QString()> shown, const QString &expected) {
        QTest::newRow(name) << shown << expected;
    };
    // In row_boxes, columns 0 and 1 are the two levels and relay k sits in column k + 1. So row 0
    // level 1 is [0][0], relay 1 is [0][2] and relay 5 is [284][6].
    Accident_Masks_Widget *masks = p.events_widget;
    row("masks buzzer", [=] { return on_off(masks->buzzer_box->isChecked()); }, "on");
    row("masks relay count", [=] { return masks->relay_count_box->currentText(); }, "4");
    // With the relay count at 4, column 5 (relay 4) is visible and column 6 (relay 5) is hidden.
    row("masks relay 4 shown, 5 hidden", [=] {
        return on_off(!masks->row_boxes[0][5]->isHidden()) + on_off(!masks->row_boxes[0][6]->isHidden());
    }, "onoff");
    row("masks row 0 level 1 and relay 1", [=] {
        return on_off(masks->row_boxes[0][0]->isChecked()) + on_off(masks->row_boxes[0][2]->isChecked());
    }, "onon");
    row("masks row 72 level 2", [=] { return on_off(masks->row_boxes[72][1]->isChecked()); }, "on");
    row("masks dry contact 4 relay 5", [=] { return on_off(masks->row_boxes[284][6]->isChecked()); }, "on");
    AB_Widget *ab = p.ab_widget;
    row("battery groups", [=] { return ab->group_count_combo->currentText(); }, "2");
    row("battery elements", [=] { return ab->element_count_spin->text(); }, "24");
    row("battery shunt", [=] { return ab->shunt_combo->currentText(); }, "250");
    row("battery capacity", [=] { return ab->capacity_spin->text(); }, "200");
    row("battery charge current", [=] { return number(ab->charge_current_spin->value(), 2); }, "0.10");
    row("battery float", [=] { return number(ab->float_voltage_spin->value(), 2); }, "54.00");
    row("battery deep discharge", [=] { return number(ab->deep_discharge_spin->value(), 2); }, "42.00");
    row("battery boost", [=] { return number(ab->boost_voltage_spin->value(), 2) + " " + ab->boost_time_spin->text(); },
        "56.40 8");
    row("battery equalize", [=] { return number(ab->equalize_voltage_spin->value(), 2) + " " + ab->equalize_time_spin->text(); },
        "55.20 12");
    row("battery thermocompensation", [=] { return number(ab->thermocomp_spin->value(), 1); }, "3.5");
    row("battery flags", [=] {
        return on_off(ab->individual_shunt_check->isChecked()) + on_off(ab->boost_group->isChecked())
            + on_off(ab->thermocomp_group->isChecked()) + on_off(ab->skeb_group->isChecked());
    }, "offononon");
    row("battery block", [=] { return ab->block_combo->currentText(); }, "6");
    row("battery deviations", [=] {
        return number(ab->deviation_up_spin->value(), 2) + " " + number(ab->deviation_down_spin->value(), 2);
    }, "0.30 0.30");
    // Each of the four group-table rows shows address/channel, or "-" when hidden. With two
    // groups, rows 2 and 3 are hidden.
    row("battery group table", [=] {
        QStringList rows;
        for (int r = 0; r < 4; ++r)
            rows << (ab->skeb_table->isRowHidden(r) ? QStringLiteral("-")
                                                    : ab->skeb_address_spins[r]->text() + "/"
                                                          + ab->skeb_channel_combos[r]->currentText());
        return rows.join(' ');
    }, "1/1 1/2 - -");
    // With no Li-Ion battery ("Нет"), both BMS editors are disabled.
    row("battery Li-Ion", [=] {
        return ab->li_ion_combo->currentText() + " " + on_off(ab->bms_count_spin->isEnabled())
            + on_off(ab->bms_group->isEnabled());
    }, "Нет offoff");
    Load_Widget *load = p.load_widget;
    // With battery groups present, the load voltage spin is hidden.
    // group_count_reaches_load_contactors_rectifiers checks the same rule.
    row("load", [=] { return load->device_count_spin->text() + " " + on_off(!load->load_voltage_spin->isHidden()); },
        "12 off");
    Contactors_Widget *c = p.contactors_widget;
    row("contactors count and mode", [=] { return c->count_combo->currentText() + "|" + c->mode_combo->currentText(); },
        "BLVD, LLVD1|Ручной");
    // The string holds the four box states and then the tab's own state. The count "BLVD, LLVD1"
    // enables only the first two boxes.
    row("contactor boxes", [=] {
        QString s;
        for (QGroupBox *box : c->boxes)
            s += on_off(box->isEnabled());
        return s + on_off(c->isEnabled());
    }, "ononoffoffon");
    row("contactor values", [=] {
        return number(c->voltage_spins[0]->value(), 2) + " " + number(c->voltage_spins[1]->value(), 2) + " "
            + c->time_spins[0]->text() + " " + c->capacity_spins[0]->text();
    }, "43.00 44.00 0 0");
    DZU_Widget *d = p.dzu_widget;
    // The string holds count, type index, energy efficiency checked and enabled, delayed start
    // checked, and the delay.
    row("rectifiers", [=] {
        return d->count_spin->text() + " " + QString::number(d->type_combo->currentIndex()) + " "
            + on_off(d->energy_efficiency_check->isChecked()) + on_off(d->energy_efficiency_check->isEnabled())
            + on_off(d->delayed_start_check->isChecked()) + " " + d->delay_spin->text();
    }, "6 7 offonon 10");
    Network_Widget *n = p.network_widget;
    row("mains", [=] {
        return n->phase_combo->currentText() + " " + n->max_voltage_spin->text() + " " + n->min_voltage_spin->text()
            + " " + on_off(n->digital_sensor_check->isChecked()) + on_off(n->max_voltage_spin->isEnabled())
            + on_off(n->lightning_check->isChecked()) + on_off(n->lightning_position_combo->isEnabled()) + " "
            + n->lightning_position_combo->currentText();
    }, "3 253 187 onononon НР");
    Temperature_Widget *t = p.temperature_widget;
    row("temperature", [=] {
        return t->sensor_count_combo->currentText() + " " + on_off(t->alarm_box->isEnabled()) + " "
            + number(t->max_temperature_spin->value(), 1) + " " + number(t->min_temperature_spin->value(), 1) + " "
            + number(t->hysteresis_spin->value(), 1) + " " + on_off(t->use_t2_check->isChecked());
    }, "2 on 40.0 5.0 2.0 off");
    Dry_Contacts_Widget *dry = p.dry_contacts_widget;
    row("dry contacts", [=] {
        QString s = dry->count_spin->text() + " ";
        // Only the first six of the rows are read. The first four, within the count of 4, are
        // enabled ("+"); the rest show "-".
        for (int i = 0; i < 6; ++i)
            s += (dry->open_button(i)->isChecked() ? "НР" : "НЗ") + QString(dry->open_button(i)->isEnabled() ? "+" : "-");
        return s;
    }, "4 НР+НЗ+НР+НЗ+НЗ-НЗ-");
    General_Monitoring *g = m.general_tab;
    // Addresses are shown as zero-padded three-digit octets.
    row("monitoring addresses", [=] {
        return QStringList{g->ip_edit->text(), g->mask_edit->text(), g->gateway_edit->text(), g->mac_edit->text()}.join(' ');
    }, "192.168.001.050 255.255.255.000 192.168.001.001 00:1a:2b:3c:4d:5e");
    row("monitoring rest", [=] {
        return g->rs485_spin->text() + " " + on_off(g->modbus_check->isChecked()) + on_off(g->web_check->isChecked())
            + on_off(g->firmware_check->isChecked()) + " [" + g->password_edit->text() + "]";
    }, "1 ononoff []");
    SNMP_Monitoring_Widget *s = m.snmp_tab;
    row("SNMP combos", [=] {
        return s->version_combo->currentText() + " " + s->auth_combo->currentText() + " " + s->privacy_combo->currentText();
    }, "v3 SHA AES");
    row("SNMP names", [=] {
        return s->name_edits[0]->text() + " " + s->name_edits[1]->text() + " " + s->name_edits[2]->text();
    }, "admin001 engineer operator");
    // The communities and all six passwords are joined, and nothing of them is expected on screen
    // after a fill.
    row("SNMP secrets never shown", [=] {
        QString all = s->read_community_edit->text() + s->write_community_edit->text();
        for (int u = 0; u < 3; ++u)
            all += s->auth_password_edits[u]->text() + s->privacy_password_edits[u]->text();
        return all;
    }, "");
    // Trap 4 has an address but its box is unticked, so its editor is disabled.
    row("SNMP traps", [=] {
        QStringList out;
        for (int i = 0; i < 4; ++i)
            out << s->trap_edits[i]->text() + on_off(s->trap_checks[i]->isChecked()) + on_off(s->trap_edits[i]->isEnabled());
        return out.join(' ');
    }, "192.168.001.010onon 000.000.000.000offoff 000.000.000.000offoff 192.168.001.011offoff");
}

// Runs the row's lambda against the forms kept alive by the data function.
void Test_Settings_Tabs::fill_shows_the_scenario()
{
    QFETCH(std::function<QString()>, shown);
    QFETCH(QString, expected);
    QCOMPARE(shown(), expected);
}

// With no edit, the collected record equals the image byte for byte and no SNMP request is queued.
void Test_Settings_Tabs::untouched_forms_give_back_the_image()
{
    Filled_Forms f;
    const QByteArray collected = f.collected().bytes();
    const QByteArray expected = record_of(f.image).bytes();
    QVERIFY2(collected == expected, qPrintable(differences(collected, expected)));
    QCOMPARE(f.snmp_requests(), QStringList());
    // a second fill over a filled form changes nothing either
    f.list.fill_all(f.image);
    QCOMPARE(f.collected().bytes(), expected);
}

// There is one row per Tab_Edits entry, named after it. Only the index travels, and the edit is
// fetched again in the test.
void Test_Settings_Tabs::edits_collect_and_request_data()
{
    QTest::addColumn<int>("index");
    const QVector<Tab_Edit> edits = Tab_Edits::all();
    for (int i = 0; i < edits.size(); ++i)
        QTest::newRow(qPrintable(edits.at(i).name)) << i;
}

void Test_Settings_Tabs::edits_collect_and_request()
{
    QFETCH(int, index);
    const Tab_Edit edit = Tab_Edits::all().at(index);
    // one set of forms for every row: a full fill takes every tab back to the image
    static Filled_Forms forms;
    Filled_Forms &f = forms;
    f.list.fill_all(f.image);
    edit.edit(f.settings, f.monitoring);

    // The expected image is the original with the edit's change applied. The request list must
    // equal edit.snmp in the same order.
    Settings_File_Image expected_image = f.image;
    edit.change(expected_image);
    const QByteArray collected = f.collected().bytes();
    const QByteArray expected = record_of(expected_image).bytes();
    QVERIFY2(collected == expected, qPrintable(differences(collected, expected)));
    QCOMPARE(f.snmp_requests().join(" | "), edit.snmp.join(" | "));

    // the edited tab offers its revert; "Отменить все" brings back the image and disables all
    bool some_revert = false;
    // The loop only requires that at least one form offers its revert.
    for (Settings_Form *form : f.list.forms())
        some_revert |= form->form_revert_button()->isEnabled();
    QVERIFY(some_revert);
    f.list.fill_all(f.image);
    for (Settings_Form *form : f.list.forms())
        QVERIFY(!form->form_revert_button()->isEnabled());
    QCOMPARE(f.collected().bytes(), record_of(f.image).bytes());
    QCOMPARE(f.snmp_requests(), QStringList());
}

// Combos show index -1 when the stored code is not in their table. Spins clamp to their minimum: a
// BMS count of 0 and a load count of 0 both show 1. A use_t2 value of 5 shows as ticked.
void Test_Settings_Tabs::values_the_editors_cannot_show_go_back_as_read()
{
    const Settings_File_Image image = outside_image();
    Filled_Forms f(image);
    // nothing indexes a table with a missing entry
    QCOMPARE(f.settings.ab_widget->group_count_combo->currentIndex(), -1);
    QCOMPARE(f.settings.ab_widget->shunt_combo->currentIndex(), -1);
    QCOMPARE(f.settings.ab_widget->block_combo->currentIndex(), -1);
    QCOMPARE(f.settings.ab_widget->li_ion_combo->currentIndex(), -1);
    QCOMPARE(f.settings.ab_widget->bms_count_spin->value(), 1);
    QCOMPARE(f.settings.contactors_widget->count_combo->currentIndex(), -1);
    QCOMPARE(f.settings.contactors_widget->mode_combo->currentIndex(), -1);
    QCOMPARE(f.settings.dzu_widget->type_combo->currentIndex(), -1);
    QCOMPARE(f.settings.network_widget->phase_combo->currentIndex(), -1);
    QCOMPARE(f.settings.events_widget->relay_count_box->currentIndex(), -1);
    QCOMPARE(f.monitoring.snmp_tab->version_combo->currentIndex(), -1);
    QCOMPARE(f.settings.load_widget->device_count_spin->value(), 1);
    QVERIFY(f.settings.temperature_widget->use_t2_check->isChecked());

    // an apply of an unrelated field writes every one of them back as read
    f.settings.general_widget->serial_edit->setText(QStringLiteral("123"));
    Settings_File_Image expected = image;
    Tab_Edits::set(expected, "serial_number", 123);
    const QByteArray collected = f.collected().bytes();
    QVERIFY2(collected == record_of(expected).bytes(), qPrintable(differences(collected, record_of(expected).bytes())));
    QCOMPARE(f.snmp_requests(), QStringList{"psSerial.0 i 123"});
}

void Test_Settings_Tabs::edited_after_a_clamped_fill()
{
    Settings_File_Image image = outside_image();
    // The group count is set to 2 so the battery editors are enabled, while the other out-of-range
    // values stay as read.
    Tab_Edits::set(image, "battery_group_count", 2);
    Filled_Forms f(image);
    AB_Widget *ab = f.settings.ab_widget;
    Contactors_Widget *c = f.settings.contactors_widget;
    // the BMS count 0 shown as 1: while it shows 1 it stays 0, another value is written
    ab->bms_count_spin->setValue(3);
    ab->bms_count_spin->setValue(1);
    QCOMPARE(f.collected().value("bms_count"), qint64(0));
    ab->bms_count_spin->setValue(2);
    // 0.29 is collected as 29, the spin value times 100, into entry 1 of the disconnect voltages.
    c->voltage_spins[1]->setValue(0.29);
    c->mode_combo->setCurrentIndex(1);
    Settings_File_Image expected = image;
    Tab_Edits::set(expected, "bms_count", 2);
    Tab_Edits::set(expected, "contactor_disconnect_voltage", 29, 1);
    Tab_Edits::set(expected, "contactor_control_mode", 1);
    const QByteArray collected = f.collected().bytes();
    QVERIFY2(collected == record_of(expected).bytes(), qPrintable(differences(collected, record_of(expected).bytes())));
    const QStringList requests = f.snmp_requests();
    QVERIFY(requests.contains("stContactorControl.0 i 1"));
    // a contactor count outside the table leaves the boxes as they were: collected, not sent
    QVERIFY(!c->llvd1_box->isEnabled());
    QVERIFY(!requests.contains("stLLVD1DisconnectedVoltage.0 i 29"));
}

// The rectifier flags word packs energy efficiency, delayed start and the delay. Read with a
// delay the spin box cannot show (0 shown as 10 s), the word goes back as read while untouched;
// once any part of it is edited it is collected from what the tab shows. Before, ticking delayed
// start sent "delayed start, 0 s" while the tab showed 10 s.
void Test_Settings_Tabs::packed_word_edited_goes_back_as_shown_data()
{
    // The rows read the flags word as bit 0 energy efficiency, bit 1 delayed start and the delay
    // from bit 2 up. Every row's stored delay is shown as 10, as the check in the test asserts.
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("collected");
    QTest::addColumn<QStringList>("snmp");
    const QString delay_10 = QStringLiteral("stDZUDelayValue.0 i 10");
    QTest::newRow("untouched") << 0 << "" << 0 << QStringList();
    QTest::newRow("delayed start ticked") << 0 << "delayed" << (2 | 10 << 2)
                                          << QStringList{"stDZUDelayedStartEnable.0 i 1", delay_10};
    QTest::newRow("energy efficiency ticked") << 0 << "efficiency" << (1 | 10 << 2)
                                              << QStringList{"stDZUEnergyEfEnable.0 i 1", delay_10};
    // Both boxes ticked give 1 | 2 | (10 << 2) = 1 + 2 + 40 = 43, with the delay taken as shown.
    QTest::newRow("both ticked") << 0 << "delayed efficiency" << 43
                                 << QStringList{"stDZUEnergyEfEnable.0 i 1", "stDZUDelayedStartEnable.0 i 1", delay_10};
    // Ticking and clearing again leaves the word untouched: it goes back as read, 0, and nothing
    // is queued.
    QTest::newRow("ticked and cleared again") << 0 << "delayed delayed" << 0 << QStringList();
    // Stored 22 is 2 | (5 << 2), shown with a 10 s delay. Clearing delayed start collects 10 << 2
    // = 40 and sends the shown 10 s.
    QTest::newRow("delayed start cleared, 5 s read") << (2 | 5 << 2) << "delayed" << (10 << 2)
                                                     << QStringList{"stDZUDelayedStartEnable.0 i 0", delay_10};
    // Setting the delay to 20 collects 2 | (20 << 2) = 82, and only the delay request is queued.
    QTest::newRow("delay set, 5 s read") << (2 | 5 << 2) << "delay 20" << (2 | 20 << 2)
                                         << QStringList{"stDZUDelayValue.0 i 20"};
}

void Test_Settings_Tabs::packed_word_edited_goes_back_as_shown()
{
    QFETCH(int, stored);
    QFETCH(QString, edit);
    QFETCH(int, collected);
    QFETCH(QStringList, snmp);
    Settings_File_Image image = Scenario_Settings::image();
    Tab_Edits::set(image, "rectifier_flags", stored);
    Filled_Forms f(image);
    DZU_Widget *d = f.settings.dzu_widget;
    QCOMPARE(d->delay_spin->value(), 10);
    // The edit string is split into steps. A "delay" step consumes the next token as the value to
    // set.
    const QStringList steps = edit.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int i = 0; i < steps.size(); ++i) {
        if (steps[i] == "delayed")
            d->delayed_start_check->toggle();
        else if (steps[i] == "efficiency")
            d->energy_efficiency_check->toggle();
        else if (steps[i] == "delay")
            d->delay_spin->setValue(steps[++i].toInt());
    }
    QCOMPARE(f.collected().value("rectifier_flags"), qint64(collected));
    QCOMPARE(f.snmp_requests(), snmp);
}

// Every edit from Tab_Edits is applied at once, then each form is reverted separately. After that
// nothing differs from the image and nothing is queued.
void Test_Settings_Tabs::revert_returns_a_tab_to_the_image()
{
    Filled_Forms f;
    for (const Tab_Edit &edit : Tab_Edits::all())
        edit.edit(f.settings, f.monitoring);
    QVERIFY(f.collected().bytes() != record_of(f.image).bytes());
    for (Settings_Form *form : f.list.forms()) {
        form->revert_to(f.image);
        QVERIFY(!form->form_revert_button()->isEnabled());
    }
    QCOMPARE(f.collected().bytes(), record_of(f.image).bytes());
    QCOMPARE(f.snmp_requests(), QStringList());
}

// Each bound is n times a fixed per-element value: float 1.65 to 2.40, deep discharge 1.70 to
// 2.17, charge 2.30 to 2.40. For n = 24, 24 × 1.65 = 39.60 and 24 × 2.17 = 52.08.
void Test_Settings_Tabs::battery_voltage_ranges_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("float_range");
    QTest::addColumn<QString>("deep_range");
    QTest::addColumn<QString>("charge_range");
    QTest::newRow("11") << 11 << "от 18.15 до 26.40" << "от 18.70 до 23.87" << "от 25.30 до 26.40";
    QTest::newRow("12") << 12 << "от 19.80 до 28.80" << "от 20.40 до 26.04" << "от 27.60 до 28.80";
    QTest::newRow("24") << 24 << "от 39.60 до 57.60" << "от 40.80 до 52.08" << "от 55.20 до 57.60";
    QTest::newRow("30") << 30 << "от 49.50 до 72.00" << "от 51.00 до 65.10" << "от 69.00 до 72.00";
}

void Test_Settings_Tabs::battery_voltage_ranges()
{
    QFETCH(int, n);
    QFETCH(QString, float_range);
    QFETCH(QString, deep_range);
    QFETCH(QString, charge_range);
    // A standalone AB_Widget is enough, because the ranges follow the element count alone. Boost
    // and equalize share the charge range: the first is checked by its bounds, the second by its
    // tooltip.
    AB_Widget ab;
    ab.element_count_spin->setValue(n);
    // Formats the spin's bounds with two decimals, in the same text as the tooltip.
    const auto range = [](const QDoubleSpinBox *s) {
        return QStringLiteral("от %1 до %2").arg(s->minimum(), 0, 'f', 2).arg(s->maximum(), 0, 'f', 2);
    };
    QCOMPARE(range(ab.float_voltage_spin), float_range);
    QCOMPARE(ab.float_voltage_spin->toolTip(), float_range);
    QCOMPARE(range(ab.deep_discharge_spin), deep_range);
    QCOMPARE(ab.deep_discharge_spin->toolTip(), deep_range);
    QCOMPARE(range(ab.boost_voltage_spin), charge_range);
    QCOMPARE(ab.equalize_voltage_spin->toolTip(), charge_range);
}

void Test_Settings_Tabs::battery_group_count_rules()
{
    Filled_Forms f;
    AB_Widget *ab = f.settings.ab_widget;
    // The button is cleared so the next step shows that changing the element count alone counts as
    // an edit.
    ab->revert_button->setEnabled(false);
    // 24 to 12 elements pulls the float voltage down and counts as an edit
    ab->element_count_spin->setValue(12);
    QCOMPARE(ab->float_voltage_spin->value(), 28.80);
    QVERIFY(ab->revert_button->isEnabled());

    // Index 0 (no battery) hides every table row and disables every battery editor except the
    // group count combo.
    ab->group_count_combo->setCurrentIndex(0);
    for (int r = 0; r < 4; ++r)
        QVERIFY(ab->skeb_table->isRowHidden(r));
    for (QWidget *w : {static_cast<QWidget *>(ab->element_count_spin), static_cast<QWidget *>(ab->shunt_combo),
                       static_cast<QWidget *>(ab->capacity_spin), static_cast<QWidget *>(ab->float_voltage_spin),
                       static_cast<QWidget *>(ab->individual_shunt_check), static_cast<QWidget *>(ab->boost_group),
                       static_cast<QWidget *>(ab->equalize_group), static_cast<QWidget *>(ab->skeb_group),
                       static_cast<QWidget *>(ab->bms_group)})
        QVERIFY(!w->isEnabled());
    QVERIFY(ab->group_count_combo->isEnabled());
    QVERIFY(ab->revert_button->isEnabled());
    // over SNMP only the group count goes
    const QStringList requests = f.snmp_requests();
    QVERIFY(requests.contains("stBatteryGroupsNumber.0 i 0"));
    QVERIFY(!requests.contains("st2VElementsPerGroup.0 i 12"));

    // Index 2 shows table rows 0 and 1 only and enables the editors again.
    ab->group_count_combo->setCurrentIndex(2);
    QVERIFY(!ab->skeb_table->isRowHidden(0));
    QVERIFY(!ab->skeb_table->isRowHidden(1));
    QVERIFY(ab->skeb_table->isRowHidden(2));
    QVERIFY(ab->element_count_spin->isEnabled());
    // the cell monitor is on: the BMS box stays off
    QVERIFY(!ab->bms_group->isEnabled());
    // a count outside the table leaves rows and enabled state alone
    ab->show_group_rows(5);
    QVERIFY(!ab->skeb_table->isRowHidden(1));
    QVERIFY(ab->element_count_spin->isEnabled());
}

void Test_Settings_Tabs::cell_monitor_and_bms_exclude_each_other()
{
    Filled_Forms f;
    AB_Widget *ab = f.settings.ab_widget;
    ab->skeb_group->setChecked(false);
    // After each setChecked, the test calls the slot itself.
    ab->skeb_enabled_slot(false);
    QVERIFY(ab->bms_group->isEnabled());
    // Selecting a Li-Ion type enables the BMS count.
    ab->li_ion_combo->setCurrentIndex(2); // Delta
    QVERIFY(ab->bms_count_spin->isEnabled());
    ab->skeb_group->setChecked(true);
    // Switching the cell monitor on resets the Li-Ion type to "Нет" and disables both BMS editors.
    // Switching it off enables the box again but leaves the type at "Нет".
    ab->skeb_enabled_slot(true);
    QCOMPARE(ab->li_ion_combo->currentText(), QStringLiteral("Нет"));
    QVERIFY(!ab->bms_count_spin->isEnabled());
    QVERIFY(!ab->bms_group->isEnabled());
    ab->skeb_group->setChecked(false);
    ab->skeb_enabled_slot(false);
    QVERIFY(ab->bms_group->isEnabled());
    QCOMPARE(ab->li_ion_combo->currentText(), QStringLiteral("Нет"));
    // the fill hands the cell monitor's state to the parameters page
    QSignalSpy filled(ab, &AB_Widget::cell_monitoring_filled);
    ab->fill(f.image);
    QCOMPARE(filled.size(), 1);
    QCOMPARE(filled.at(0).at(0).toBool(), true);
}

void Test_Settings_Tabs::snmp_locks_keep_the_enabled_state()
{
    Filled_Forms f;
    AB_Widget *ab = f.settings.ab_widget;
    DZU_Widget *d = f.settings.dzu_widget;
    // While snmp_lock is set, each tab's own enable rules leave its editors as they are: the
    // element count stays enabled and the table rows stay shown.
    ab->snmp_lock = true;
    d->snmp_lock = true;
    ab->group_count_combo->setCurrentIndex(0);
    QVERIFY(ab->element_count_spin->isEnabled());
    QVERIFY(!ab->skeb_table->isRowHidden(1));

    Contactors_Widget *c = f.settings.contactors_widget;
    c->snmp_lock = true;
    c->contactors_count_change_slot(4);
    QVERIFY(!c->llvd3_box->isEnabled());

    d->on_off_energy_efficiency(0);
    QVERIFY(d->energy_efficiency_check->isEnabled());

    Dry_Contacts_Widget *dry = f.settings.dry_contacts_widget;
    dry->snmp_lock = true;
    dry->count_spin->setValue(10);
    QVERIFY(!dry->open_button(8)->isEnabled());

    // enable_all_controls clears all four locks and reapplies each tab's rules to the current
    // values. A group count of 0 disables the element count. A dry contact count of 10 enables
    // rows 0 to 9 but not row 10.
    f.list.enable_all_controls();
    for (bool lock : {ab->snmp_lock, c->snmp_lock, d->snmp_lock, dry->snmp_lock})
        QVERIFY(!lock);
    // the tabs' own rules apply again
    QVERIFY(!ab->element_count_spin->isEnabled());
    QVERIFY(dry->open_button(8)->isEnabled());
    QVERIFY(!dry->open_button(10)->isEnabled());
}

void Test_Settings_Tabs::group_count_reaches_load_contactors_rectifiers()
{
    // A freshly built page is used, with nothing filled.
    Settings_Page page;
    // right after construction: group count 0
    QVERIFY(!page.contactors_widget->isEnabled());
    QVERIFY(!page.dzu_widget->energy_efficiency_check->isEnabled());
    QVERIFY(!page.load_widget->load_voltage_spin->isHidden());
    page.ab_widget->group_count_combo->setCurrentIndex(1);
    QVERIFY(page.contactors_widget->isEnabled());
    QVERIFY(page.dzu_widget->energy_efficiency_check->isEnabled());
    QVERIFY(page.dzu_widget->energy_efficiency_label->isEnabled());
    QVERIFY(page.load_widget->load_voltage_spin->isHidden());
    QVERIFY(page.load_widget->load_voltage_label->isHidden());
    for (QGroupBox *box : page.contactors_widget->boxes) {
        QCOMPARE(box->styleSheet(), Contactors_Widget::active_box_style());
        // Once there is a battery, each box gets the active style. Each box still stays disabled
        // because the contactor count is "-".
        QVERIFY(!box->isEnabled()); // beyond the contactor count ("-")
    }
    page.ab_widget->group_count_combo->setCurrentIndex(0);
    QVERIFY(!page.contactors_widget->isEnabled());
    QVERIFY(!page.load_widget->load_voltage_spin->isHidden());
    QCOMPARE(page.contactors_widget->llvd1_box->styleSheet(), Contactors_Widget::inactive_box_style());
}

void Test_Settings_Tabs::contactor_boxes_follow_the_count()
{
    Filled_Forms f;
    Contactors_Widget *c = f.settings.contactors_widget;
    c->count_combo->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, which Qt emits only for a user's choice. The signal
    // is emitted by hand to run the tab's count handler.
    emit c->count_combo->activated(2);
    const QVector<bool> enabled{true, true, false, false};
    for (int k = 0; k < 4; ++k) {
        QCOMPARE(c->boxes[k]->isEnabled(), enabled[k]);
        QCOMPARE(c->boxes[k]->styleSheet(), enabled[k] ? Contactors_Widget::active_box_style()
                                                       : Contactors_Widget::inactive_box_style());
    }
    c->count_combo->setCurrentIndex(0);
    emit c->count_combo->activated(0);
    for (QGroupBox *box : c->boxes)
        QVERIFY(!box->isEnabled());
    // the fill tells the parameters page the control mode: 1 hand, 0 automatic, others nothing
    QSignalSpy hand(c, &Contactors_Widget::hand_control_filled);
    c->fill(f.image);
    Settings_File_Image automatic = f.image;
    Tab_Edits::set(automatic, "contactor_control_mode", 0);
    c->fill(automatic);
    Tab_Edits::set(automatic, "contactor_control_mode", 5);
    c->fill(automatic);
    QCOMPARE(hand.size(), 2);
    QCOMPARE(hand.at(0).at(0).toBool(), true);
    QCOMPARE(hand.at(1).at(0).toBool(), false);
}

void Test_Settings_Tabs::mains_rows_follow_their_boxes()
{
    Network_Widget n;
    // On a standalone tab, the rows start disabled and ticking a box enables its rows.
    QVERIFY(!n.max_voltage_spin->isEnabled());
    QVERIFY(!n.lightning_position_combo->isEnabled());
    n.digital_sensor_check->setChecked(true);
    QVERIFY(n.max_voltage_spin->isEnabled() && n.min_voltage_label->isEnabled());
    n.lightning_check->setChecked(true);
    QVERIFY(n.lightning_position_combo->isEnabled());
    // a fill with the bits set on ticked boxes keeps the rows usable; clear bits disable them
    Settings_File_Image image = Scenario_Settings::image();
    n.fill(image);
    QVERIFY(n.max_voltage_spin->isEnabled());
    // Clearing the whole flags word on a fill unticks both boxes and disables their rows.
    Tab_Edits::set(image, "mains_flags", 0);
    n.fill(image);
    QVERIFY(!n.max_voltage_spin->isEnabled());
    QVERIFY(!n.lightning_position_combo->isEnabled());
    // A partially checked state counts as not ticked.
    n.digital_sensor_check_slot(Qt::PartiallyChecked);
    QVERIFY(!n.max_voltage_spin->isEnabled());
}

void Test_Settings_Tabs::temperature_alarm_follows_the_sensor_count()
{
    Temperature_Widget t;
    // The alarm box is disabled before any fill. The scenario fill, with two sensors, enables it.
    QVERIFY(!t.alarm_box->isEnabled());
    Settings_File_Image image = Scenario_Settings::image();
    t.fill(image);
    QVERIFY(t.alarm_box->isEnabled());
    QVERIFY(t.use_t2_check->isEnabled());
    // codes 0 and 3 leave the combo and the box as they are
    Tab_Edits::set(image, "temperature_sensor_count", 0);
    t.fill(image);
    // A fill with code 0 leaves the combo at index 1, as set by the scenario fill.
    QCOMPARE(t.sensor_count_combo->currentIndex(), 1);
    QVERIFY(t.alarm_box->isEnabled());
    // The slot called directly with 0 disables use_t2.
    t.temperature_sensor_count_change_slot(0);
    QVERIFY(!t.use_t2_check->isEnabled());
    // Toggling use_t2 alone counts as an edit.
    t.revert_button->setEnabled(false);
    t.use_t2_check->toggle();
    QVERIFY(t.revert_button->isEnabled());
}

void Test_Settings_Tabs::dry_contact_rows_follow_the_count()
{
    Dry_Contacts_Widget dry;
    // All 16 rows start with their buttons disabled.
    for (int i = 0; i < 16; ++i)
        QVERIFY(!dry.closed_button(i)->isEnabled());
    dry.count_spin->setValue(3);
    // With a count of 3, only the first three rows are enabled, but no row's buttons are hidden.
    for (int i = 0; i < 16; ++i) {
        QCOMPARE(dry.contact_labels[i]->isEnabled(), i < 3);
        QCOMPARE(dry.open_button(i)->isEnabled(), i < 3);
        QVERIFY(!dry.open_button(i)->isHidden());
    }
    // a stored count above 16 enables every row
    Settings_File_Image image = Scenario_Settings::image();
    // A stored 40 clamps the spin to 16.
    Tab_Edits::set(image, "dry_contact_count", 40);
    dry.fill(image);
    QVERIFY(dry.open_button(15)->isEnabled());
    QCOMPARE(dry.count_spin->value(), 16);
}

// These are values the collectors store with no fill at all. They include codes that differ from
// the all-zero record, such as 0xFFFF normal states and rectifier_flags of 10 << 2.
void Test_Settings_Tabs::before_any_read()
{
    // what the collectors store with nothing filled (offline, no file)
    const QVector<QPair<const char *, qint64>> expected = {
        {"load_device_count", 1},
        {"float_voltage", 1800},
        {"dry_contact_normal_states", 0xFFFF},
        {"dry_contact_count", 0},
        {"temperature_sensor_count", 1},
        {"rectifier_type_code", 0x8000},
        {"rectifier_flags", 10 << 2},
        {"mains_phase_code", 1},
        {"signal_relay_count", 6},
        {"snmp_version", 1},
        {"rs485_address", 1},
    };
    Settings_Page page;
    Monitoring_Page monitoring;
    Battery_Tests_Settings tests;
    // The list is const here, so collect works through a const list.
    const Settings_Form_List list(page, monitoring, &tests);
    Device_Settings record;
    list.collect(record);
    // The field name serves as the failure message.
    for (const auto &e : expected)
        QVERIFY2(record.value(e.first) == e.second, e.first);
}

// Each row's kept text shows which typed characters are dropped or cut off. For example,
// "abcdefghijk" keeps its first ten characters. The frame is red when the result is too short for
// that editor and green otherwise: "abc" is red and "abc123" green for the password.
void Test_Settings_Tabs::monitoring_filters_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("frame");
    QTest::newRow("password short") << "monitoring password" << "ab!c" << "abc" << red_frame;
    QTest::newRow("password six") << "monitoring password" << "abc123x" << "abc123" << green_frame;
    QTest::newRow("community three") << "read community" << "a b#" << "a b" << red_frame;
    QTest::newRow("community six") << "write community" << "abc de" << "abc de" << green_frame;
    QTest::newRow("name signs") << "admin name" << "a№~b `x y" << "a№~bxy" << red_frame;
    QTest::newRow("name ten of eleven") << "operator name" << "abcdefghijk" << "abcdefghij" << green_frame;
    QTest::newRow("password quote") << "engineer auth" << "Pa\"ss\\w0rd" << "Pa\"ss\\w0rd" << green_frame;
    QTest::newRow("password space removed") << "admin privacy" << "pass word" << "password" << green_frame;
}

void Test_Settings_Tabs::monitoring_filters()
{
    QFETCH(QString, editor);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(QString, frame);
    Monitoring_Page page;
    // The page is shown so that focus and typed key events reach the editor. The direct-connection
    // rules are applied to both tabs, the state in which snmp_mode_locks_the_monitoring_forms
    // finds the group box enabled.
    page.show();
    page.general_tab->set_direct_connection_rules();
    page.snmp_tab->set_direct_connection_rules();
    SNMP_Monitoring_Widget *s = page.snmp_tab;
    // Maps the row's editor name to a line edit. Any unmatched name, here "admin privacy", falls
    // through to privacy_password_edits[0].
    QLineEdit *edit = editor == "monitoring password" ? page.general_tab->password_edit
        : editor == "read community"                  ? s->read_community_edit
        : editor == "write community"                 ? s->write_community_edit
        : editor == "admin name"                      ? s->name_edits[0]
        : editor == "operator name"                   ? s->name_edits[2]
        : editor == "engineer auth"                   ? s->auth_password_edits[1]
                                                      : s->privacy_password_edits[0];
    edit->setFocus();
    // The text is typed through type_text, so the editor's filters see each key.
    type_text(edit, typed);
    QCOMPARE(edit->text(), kept);
    QCOMPARE(edit->styleSheet(), frame);
    // emptied: a name stays red, the others lose their frame
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->styleSheet(), editor.endsWith("name") ? red_frame : QString());
}

void Test_Settings_Tabs::trap_addresses_follow_their_boxes()
{
    Filled_Forms f;
    SNMP_Monitoring_Widget *s = f.monitoring.snmp_tab;
    s->trap_checks[1]->setChecked(true);
    QVERIFY(s->trap_edits[1]->isEnabled());
    // Unticking the box disables the address editor but keeps its text.
    s->trap_edits[1]->setText("010.000.000.002");
    s->trap_checks[1]->setChecked(false);
    QVERIFY(!s->trap_edits[1]->isEnabled());
    QCOMPARE(s->trap_edits[1]->text(), QStringLiteral("010.000.000.002"));
    // a fill from a flags word with only bit 8 set: only trap 2 ticked and usable
    Settings_File_Image image = f.image;
    // A flags word with only bit 8 set ticks only trap index 1. Every other trap is unticked and
    // disabled.
    Tab_Edits::set(image, "monitoring_flags", 1 << 8);
    s->fill(image);
    for (int t = 0; t < 4; ++t) {
        QCOMPARE(s->trap_checks[t]->isChecked(), t == 1);
        QCOMPARE(s->trap_edits[t]->isEnabled(), t == 1);
    }
}

void Test_Settings_Tabs::snmp_mode_locks_the_monitoring_forms()
{
    Filled_Forms f;
    General_Monitoring *g = f.monitoring.general_tab;
    SNMP_Monitoring_Widget *s = f.monitoring.snmp_tab;
    // The SNMP rules disable both main boxes and enable the warning panels. The version combo and
    // the trap checks stay usable.
    g->set_snmp_connection_rules();
    s->set_snmp_connection_rules();
    QVERIFY(!g->group_box->isEnabled() && g->warning_panel->isEnabled());
    QVERIFY(!s->v3_group->isEnabled() && s->warning_panel->isEnabled());
    QVERIFY(s->version_combo->isEnabled() && s->trap_checks[0]->isEnabled());
    // before "Принять" nothing of the locked forms is queued
    g->ip_edit->setText("010.000.000.009");
    s->name_edits[0]->setText("another1");
    QCOMPARE(f.snmp_requests(), QStringList());
    g->accept_check->setChecked(true);
    s->accept_check->setChecked(true);
    QCOMPARE(f.snmp_requests(), (QStringList{"stIPaddress.0 s 010.000.000.009", "stSNMPAdministratorName.0 s another1"}));
    // A partially checked state passed to the info slot enables the box. Unticking accept locks it
    // again.
    g->info_check_slot(Qt::PartiallyChecked);
    QVERIFY(g->group_box->isEnabled());
    g->accept_check->setChecked(false);
    QVERIFY(!g->group_box->isEnabled());
    // the rights check of the files reads the address editor's own state
    QVERIFY(!g->ip_editor_locked());
    g->ip_edit->setEnabled(false);
    QVERIFY(g->ip_editor_locked());
    // The direct rules unlock the box, disable the warning panel and untick accept.
    g->set_direct_connection_rules();
    QVERIFY(g->group_box->isEnabled() && !g->warning_panel->isEnabled() && !g->accept_check->isChecked());
}

void Test_Settings_Tabs::enable_all_controls_keeps_the_tab_rules()
{
    Filled_Forms f;
    // what an SNMP settings read may have disabled
    Network_Widget *n = f.settings.network_widget;
    // These changes stand in for what an SNMP settings read may leave disabled or changed.
    n->phase_combo->setEnabled(false);
    n->digital_sensor_check->setChecked(false);
    SNMP_Monitoring_Widget *s = f.monitoring.snmp_tab;
    for (QLineEdit *edit : s->trap_edits)
        edit->setEnabled(false);
    f.monitoring.general_tab->ip_edit->setEnabled(false);
    f.settings.events_widget->table_area->setEnabled(false);
    f.settings.ab_widget->capacity_spin->setEnabled(false);

    // The re-enable brings each disabled editor back. Rows that depend on a box still follow it:
    // the sensor is unticked, and of the trap editors only those ticked in the scenario are
    // enabled.
    f.list.enable_all_controls();
    QVERIFY(n->phase_combo->isEnabled());
    QVERIFY(!n->max_voltage_spin->isEnabled()); // the sensor is off
    QVERIFY(s->trap_edits[0]->isEnabled());     // ticked
    QVERIFY(!s->trap_edits[1]->isEnabled());    // not ticked
    QVERIFY(f.monitoring.general_tab->ip_edit->isEnabled());
    QVERIFY(f.settings.events_widget->table_area->isEnabled());
    QVERIFY(f.settings.ab_widget->capacity_spin->isEnabled());
    QVERIFY(!f.settings.ab_widget->bms_group->isEnabled()); // the cell monitor is on
    QVERIFY(!f.settings.ab_widget->bms_count_spin->isEnabled()); // no Li-Ion battery
}

QTEST_MAIN(Test_Settings_Tabs)
#include "test_settings_tabs.moc"
