/*
 * Provides the catalogue of tab edits that the settings tests replay. Each entry pairs a widget
 * edit on filled pages with the same change made directly on an image, and with the SNMP request
 * texts expected in order. Where an SNMP apply leaves something different, the entry adds what it
 * leaves. set and set_bytes look fields up by name in the field table and write them into an
 * image. change_flags edits the monitoring flags word in place, so the edits of two entries can be
 * combined.
 */
#include "Tab_Edits.h"

#include "link/Controller_Text.h"
#include "link/Event_Mask_Table.h"
#include "link/Settings_Field_Table.h"
#include "settings/AB_Widget.h"
#include "settings/Accident_Masks_Widget.h"
#include "settings/Contactors_Widget.h"
#include "settings/DZU_Widget.h"
#include "settings/Dry_Contacts_Widget.h"
#include "settings/General_Monitoring.h"
#include "settings/Load_Widget.h"
#include "settings/Monitoring_Page.h"
#include "settings/Network_Widget.h"
#include "settings/SNMP_Monitoring_Widget.h"
#include "settings/Settings_Page.h"
#include "settings/Temperature_Widget.h"
#include "widgets/CustomComboBox.h"
#include "widgets/CustomDoubleSpinBox.h"
#include "widgets/CustomSpinBox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

namespace Tab_Edits {

void set(Settings_File_Image &image, const char *field, qint64 value, int element)
{
    // element picks one entry of a repeated field, as with the cell-monitor words 0 and 1 below,
    // and defaults to 0.
    image.set_value(Settings_Field_Table::field(field), value, element);
}

void set_bytes(Settings_File_Image &image, const char *field, const QByteArray &bytes)
{
    // The bytes are passed already encoded; the SNMP texts go through text() first, while the
    // monitoring password goes in raw.
    image.set_field_bytes(Settings_Field_Table::field(field), bytes);
}

namespace {

using P = Settings_Page;
using M = Monitoring_Page;
using I = Settings_File_Image;

QByteArray text(const QString &t, int size)
{
    // Encodes as the controller stores text in a field of size bytes; the SNMP names and passwords
    // below use 10.
    return Controller_Text::encode(t, size);
}

// the monitoring flags word with some bits cleared and others set (the scenario's: trap 1, WEB,
// Modbus TCP, bit 0), so that the edits of two tabs add up
void change_flags(Settings_File_Image &image, int cleared, int set)
{
    // A read-modify-write of one word: cleared bits go first and set bits after, so a bit in both
    // ends up set. For example, 0x0880 with cleared 1 << 11 and set 1 << 13 becomes 0x2080.
    image.set_value("monitoring_flags", (image.value("monitoring_flags") & ~cleared) | set);
}

} // namespace

QVector<Tab_Edit> all()
{
    // The list is rebuilt on every call, so a caller may change the entries it gets.
    QVector<Tab_Edit> e;

    // ---- alarm masks ----
    e.append({"masks: relay 2 of load breaker 2", true,
              [](P &p, M &) { p.events_widget->row_boxes[5][3]->setChecked(true); },
              [](I &i) {
                  // Box column c and alarm mask c share the index: column 3 is the second relay,
                  // and row 5's bit in that block is the bit the box drives.
                  QByteArray block = i.alarm_mask(3);
                  Event_Mask_Table::set_row_bit(block, 5, true);
                  i.set_alarm_mask(3, block);
              },
              {"r2LoadFuses2.0 i 1"}});
    // Column 1 is level 2 and column 6 is relay 5. Rows 154 and 282 are cleared, each in its own
    // mask, giving one request each.
    e.append({"masks: level 2 of rectifier 65 cleared, relay 5 of dry contact 2 cleared", false,
              [](P &p, M &) {
                  p.events_widget->row_boxes[154][1]->setChecked(false);
                  p.events_widget->row_boxes[282][6]->setChecked(false);
              },
              [](I &i) {
                  QByteArray level2 = i.alarm_mask(1);
                  Event_Mask_Table::set_row_bit(level2, 154, false);
                  i.set_alarm_mask(1, level2);
                  QByteArray relay5 = i.alarm_mask(6);
                  Event_Mask_Table::set_row_bit(relay5, 282, false);
                  i.set_alarm_mask(6, relay5);
              },
              {"a2DZU65Alarm.0 i 0", "r5DryContact2.0 i 0"}});
    e.append({"masks: buzzer off, two relays", false,
              [](P &p, M &) {
                  p.events_widget->buzzer_box->setChecked(false);
                  // The combo index equals the relay count, so index 2 stores 2.
                  p.events_widget->relay_count_box->setCurrentIndex(2);
              },
              [](I &i) {
                  set(i, "buzzer_enable", 0);
                  set(i, "signal_relay_count", 2);
              },
              {"psBuzzerEnable.0 i 0", "stSignalRelayAmount.0 i 2"}});

    // ---- battery ----
    e.append({"battery: capacity, charge current 0.29", true,
              [](P &p, M &) {
                  p.ab_widget->capacity_spin->setValue(350);
                  // The spin takes amperes and the image hundredths: 0.29 becomes 29.
                  p.ab_widget->charge_current_spin->setValue(0.29);
              },
              [](I &i) {
                  set(i, "group_capacity", 350);
                  set(i, "charge_current_limit", 29);
              },
              {"stGroupCapacity.0 i 350", "stChargeCurrentLimit.0 i 29"}});
    // Setting 12 elements also moves the float, boost, equalize and critical-low voltages, so the
    // change and the requests hold all five fields.
    e.append({"battery: 12 elements pull the voltages into range", false,
              [](P &p, M &) { p.ab_widget->element_count_spin->setValue(12); },
              [](I &i) {
                  set(i, "elements_per_group", 12);
                  set(i, "float_voltage", 2880);
                  set(i, "boost_voltage", 2880);
                  set(i, "equalize_voltage", 2880);
                  set(i, "critical_low_voltage", 2604);
              },
              {"st2VElementsPerGroup.0 i 12", "stFloatVoltage.0 i 2880", "stCriticalLowVoltage.0 i 2604",
               "stBoostVoltage.0 i 2880", "stEqualizeVoltage.0 i 2880"}});
    e.append({"battery: three groups, shunt 1000 A, float 53.55 V", false,
              [](P &p, M &) {
                  p.ab_widget->group_count_combo->setCurrentIndex(3);
                  p.ab_widget->shunt_combo->setCurrentIndex(19);
                  // Voltages are held in hundredths of a volt, so 53.55 V is 5355. The group and
                  // shunt combos store their index as the value.
                  p.ab_widget->float_voltage_spin->setValue(53.55);
              },
              [](I &i) {
                  set(i, "battery_group_count", 3);
                  set(i, "battery_shunt", 19);
                  set(i, "float_voltage", 5355);
              },
              {"stBatteryGroupsNumber.0 i 3", "stBatteryShuntVal.0 i 19", "stFloatVoltage.0 i 5355"}});
    // The change writes the whole flags word at once. The boost voltage still reaches the image,
    // but only the two flag requests are expected.
    e.append({"battery: flags", false,
              [](P &p, M &) {
                  p.ab_widget->individual_shunt_check->setChecked(true);
                  // Unchecking the boost group is what disables the boost editors set just below.
                  p.ab_widget->boost_group->setChecked(false);
                  // the boost editors, now disabled, are collected but not sent
                  p.ab_widget->boost_voltage_spin->setValue(57.00);
              },
              [](I &i) {
                  set(i, "battery_flags", 0x15);
                  set(i, "boost_voltage", 5700);
              },
              {"stIndBatShuntEnable.0 i 1", "stBoostEnable.0 i 0"}});
    e.append({"battery: times, thermocompensation, cell monitor", false,
              [](P &p, M &) {
                  AB_Widget *ab = p.ab_widget;
                  ab->boost_time_spin->setValue(10);
                  ab->equalize_time_spin->setValue(0);
                  // Thermocompensation is stored in tenths (4.5 is 45), and the block deviations
                  // in hundredths (0.25 is 25, 1.80 is 180).
                  ab->thermocomp_spin->setValue(4.5);
                  ab->block_combo->setCurrentIndex(1);
                  ab->deviation_up_spin->setValue(0.25);
                  ab->deviation_down_spin->setValue(1.80);
                  // The channel combo of group 1 and the address spin of group 2 each land in
                  // their group's cell-monitor word, elements 0 and 1.
                  ab->skeb_channel_combos[0]->setCurrentIndex(3);
                  ab->skeb_address_spins[1]->setValue(5);
              },
              [](I &i) {
                  set(i, "boost_charge_time", 10);
                  set(i, "equalize_time", 0);
                  set(i, "thermocompensation_coefficient", 45);
                  set(i, "elements_per_block", 1);
                  set(i, "max_block_voltage_above_avg", 25);
                  set(i, "max_block_voltage_below_avg", 180);
                  set(i, "cell_monitor_group_words", 11, 0); // address 1, channel 3
                  set(i, "cell_monitor_group_words", 41, 1); // address 5, channel 1
              },
              {"stFastChTime.0 i 10", "stEqualizeTime.0 i 0", "stTermocompensationCoefficient.0 i 45",
               "st2VElementsPerBlock.0 i 1", "stMaxBlockVoltageAboveAvg.0 i 25",
               "stMaxBlockVoltageBelowAvg.0 i 180", "stGroup1SKEBPointer.0 i 11",
               "stGroup2SKEBPointer.0 i 41"}});
    e.append({"battery: Li-Ion instead of the cell monitor", false,
              [](P &p, M &) {
                  AB_Widget *ab = p.ab_widget;
                  // With the cell monitor off, the flags word becomes 0x06 and
                  // stBlockElementControl goes out as 0, next to the Li-Ion type and BMS count.
                  ab->skeb_group->setChecked(false);
                  ab->skeb_enabled_slot(false);
                  ab->li_ion_combo->setCurrentIndex(2);
                  ab->bms_count_spin->setValue(4);
              },
              [](I &i) {
                  set(i, "battery_flags", 0x06);
                  set(i, "bms_type", 2);
                  set(i, "bms_count", 4);
              },
              {"stBlockElementControl.0 i 0", "stBMSType.0 i 2", "stBMSAmount.0 i 4"}});

    // ---- load ----
    e.append({"load: breakers, the hidden load voltage goes nowhere", true,
              [](P &p, M &) {
                  p.load_widget->device_count_spin->setValue(20);
                  // Here the load voltage reaches neither the change nor the requests; only the
                  // breaker count does.
                  p.load_widget->load_voltage_spin->setValue(50.00);
              },
              [](I &i) { set(i, "load_device_count", 20); },
              {"stLoadFusesNumber.0 i 20"}});
    e.append({"load: no battery, load voltage 48.06 V", false,
              [](P &p, M &) {
                  p.ab_widget->group_count_combo->setCurrentIndex(0);
                  // With no battery groups, the load voltage editor is the one that writes
                  // float_voltage: 48.06 V is stored as 4806.
                  p.load_widget->load_voltage_spin->setValue(48.06);
              },
              [](I &i) {
                  set(i, "battery_group_count", 0);
                  set(i, "float_voltage", 4806);
              },
              {"stBatteryGroupsNumber.0 i 0", "stFloatVoltage.0 i 4806"}});

    // ---- contactors ----
    e.append({"contactors: BLVD only, automatic, 0.29 V", true,
              [](P &p, M &) {
                  Contactors_Widget *c = p.contactors_widget;
                  c->count_combo->setCurrentIndex(1);
                  // setCurrentIndex does not emit activated, which QComboBox sends only for a
                  // user's choice, so the test emits it to run the tab's reaction to the new
                  // count.
                  emit c->count_combo->activated(1);
                  c->mode_combo->setCurrentIndex(0);
                  // 0.29 V is stored as 29 in element 0 of the voltage array, the BLVD entry.
                  c->voltage_spins[0]->setValue(0.29);
              },
              [](I &i) {
                  set(i, "contactor_count", 1);
                  set(i, "contactor_control_mode", 0);
                  set(i, "contactor_disconnect_voltage", 29, 0);
              },
              {"stLVDsNumber.0 i 1", "stContactorControl.0 i 0", "stBLVDDisconnectedVoltage.0 i 29"}});
    e.append({"contactors: LLVD1 time and capacity, LLVD2 beyond the count collected only", false,
              [](P &p, M &) {
                  Contactors_Widget *c = p.contactors_widget;
                  c->time_spins[1]->setValue(15);
                  c->capacity_spins[1]->setValue(50);
                  // Element 2 lies beyond the count: its voltage reaches the image as 4500 but
                  // sends no request. Element 1 carries the time and capacity that are sent.
                  c->voltage_spins[2]->setValue(45.00);
              },
              [](I &i) {
                  set(i, "contactor_disconnect_time", 15, 1);
                  set(i, "contactor_disconnect_capacity", 50, 1);
                  set(i, "contactor_disconnect_voltage", 4500, 2);
              },
              {"stLLVD1DisconnectedTime.0 i 15", "stLLVD1DisconnectedCapacity.0 i 50"}});

    // ---- rectifier modules ----
    e.append({"rectifiers: count, fourth model, energy efficiency, 300 s", true,
              [](P &p, M &) {
                  DZU_Widget *d = p.dzu_widget;
                  d->count_spin->setValue(8);
                  // Combo index 3 goes out as stDZUType 3, while the image's type code becomes
                  // 0x8003.
                  d->type_combo->setCurrentIndex(3);
                  d->energy_efficiency_check->setChecked(true);
                  // The delay shares the flags word with two bits below it: 1 | 2 | 300 << 2 =
                  // 1203.
                  d->delay_spin->setValue(300);
              },
              [](I &i) {
                  set(i, "rectifier_count", 8);
                  set(i, "rectifier_type_code", 0x8003);
                  set(i, "rectifier_flags", 1 | 2 | (300 << 2));
              },
              {"stDZUNumber.0 i 8", "stDZUType.0 i 3", "stDZUEnergyEfEnable.0 i 1", "stDZUDelayValue.0 i 300"}});
    // Only the flags word changes: 40 keeps the delay field at 40 >> 2 = 10, with both low bits
    // clear.
    e.append({"rectifiers: no delayed start", false,
              [](P &p, M &) { p.dzu_widget->delayed_start_check->setChecked(false); },
              [](I &i) { set(i, "rectifier_flags", 40); },
              {"stDZUDelayedStartEnable.0 i 0"}});

    // ---- mains ----
    e.append({"mains: two phases, limits, lightning position", true,
              [](P &p, M &) {
                  Network_Widget *n = p.network_widget;
                  // Phase combo index 1 is stored as phase code 2, and mains_flags becomes 7. The
                  // two limits are plain volts, 260 and 200.
                  n->phase_combo->setCurrentIndex(1);
                  n->max_voltage_spin->setValue(260);
                  n->min_voltage_spin->setValue(200);
                  n->lightning_position_combo->setCurrentIndex(1);
              },
              [](I &i) {
                  set(i, "mains_phase_code", 2);
                  set(i, "mains_voltage_max", 260);
                  set(i, "mains_voltage_min", 200);
                  set(i, "mains_flags", 7);
              },
              {"stLineAmount.0 i 2", "stHightMainsVoltageTherehold.0 i 260",
               "stLowMainsVoltageTherehold.0 i 200", "stLightProtectionMode.0 i 1"}});
    e.append({"mains: no digital sensor, its limits collected only", false,
              [](P &p, M &) {
                  // Without the digital sensor, mains_flags becomes 4. The new 290 V limit reaches
                  // the image, but no request goes.
                  p.network_widget->digital_sensor_check->setChecked(false);
                  p.network_widget->max_voltage_spin->setValue(290);
              },
              [](I &i) {
                  set(i, "mains_flags", 4);
                  set(i, "mains_voltage_max", 290);
              },
              {"stLineControlEnable.0 i 0"}});

    // ---- temperature ----
    e.append({"temperature: limits -20.0 and 0.5, hysteresis, T2", true,
              [](P &p, M &) {
                  Temperature_Widget *t = p.temperature_widget;
                  // Temperatures are held in tenths of a degree: -20.0 becomes -200 and 0.5
                  // becomes 5, and the hysteresis uses the same scale.
                  t->max_temperature_spin->setValue(-20.0);
                  t->min_temperature_spin->setValue(0.5);
                  t->hysteresis_spin->setValue(0.5);
                  t->use_t2_check->setChecked(true);
              },
              [](I &i) {
                  set(i, "temperature_max", -200);
                  set(i, "temperature_min", 5);
                  set(i, "temperature_hysteresis", 5);
                  set(i, "thermocompensation_use_t2", 1);
              },
              {"stHightTemperatureTherehold.0 i -200", "stLowTemperatureTherehold.0 i 5",
               "stTemperatureGisteresis.0 i 5", "stTermocompT2.0 i 1"}});
    e.append({"temperature: one sensor", false,
              [](P &p, M &) {
                  p.temperature_widget->sensor_count_combo->setCurrentIndex(0);
                  // activated is emitted by hand, as for the contactors. The 3.0 hysteresis is
                  // collected as 30 but sends no request.
                  emit p.temperature_widget->sensor_count_combo->activated(0);
                  p.temperature_widget->hysteresis_spin->setValue(3.0);
              },
              [](I &i) {
                  set(i, "temperature_sensor_count", 1);
                  set(i, "temperature_hysteresis", 30);
              },
              {"stNumberTemperatureSensors.0 i 1"}});

    // ---- dry contacts ----
    e.append({"dry contacts: three in use, contact 2 normally open", true,
              [](P &p, M &) {
                  p.dry_contacts_widget->count_spin->setValue(3);
                  // open_button(n) drives bit n of the normal-states word: the scenario's 5 with
                  // bit 1 added gives 7.
                  p.dry_contacts_widget->open_button(1)->setChecked(true);
              },
              [](I &i) {
                  set(i, "dry_contact_count", 3);
                  set(i, "dry_contact_normal_states", 7);
              },
              {"stDryContactsNumber.0 i 3", "stDryContactsMode.0 i 7"}});
    // Bit 9 for open_button(9) gives 0x200 | 5 = 0x205. No request follows, since the contact lies
    // beyond the count.
    e.append({"dry contacts: a contact beyond the count collected only", false,
              [](P &p, M &) { p.dry_contacts_widget->open_button(9)->setChecked(true); },
              [](I &i) { set(i, "dry_contact_normal_states", 0x205); },
              {}});

    // ---- monitoring: controller network ----
    e.append({"monitoring: address, gateway, MAC, RS485, WEB off, firmware on", true,
              [](P &, M &m) {
                  General_Monitoring *g = m.general_tab;
                  g->ip_edit->setText("10.0.0.1");
                  g->gateway_edit->setText("010.000.000.254");
                  g->mac_edit->setText("00:1a:2b:3c:4d:5f");
                  g->rs485_spin->setValue(17);
                  g->web_check->setChecked(false);
                  g->firmware_check->setChecked(true);
              },
              [](I &i) {
                  set_bytes(i, "ip_address", QByteArray("\x0A\x00\x00\x01", 4));
                  set_bytes(i, "gateway", QByteArray("\x0A\x00\x00\xFE", 4));
                  // The request shows each address byte as three decimal digits: 0x1A is 026 and
                  // 0x5F is 095.
                  set_bytes(i, "mac_address", QByteArray("\x00\x1A\x2B\x3C\x4D\x5F", 6));
                  set(i, "rs485_address", 17);
                  // Clearing bit 11 and setting bit 13 carry the WEB off and firmware on requests.
                  change_flags(i, 1 << 11, 1 << 13);
              },
              {"stIPaddress.0 s 010.000.000.001", "stNetworkGateway.0 s 010.000.000.254",
               "stMACAddress.0 s 000:026:043:060:077:095", "stRS485Address.0 i 17", "stEnableWEB.0 i 0",
               "stEnableRemouteUpdateFirmware.0 i 1"}});
    e.append({"monitoring: new monitoring password", true,
              [](P &, M &m) { m.general_tab->password_edit->setText("Nw9Pas"); },
              [](I &i) { set_bytes(i, "monitoring_password", "Nw9Pas"); },
              {"stMonitoringPassword.0 s Nw9Pas"}});

    // ---- monitoring: SNMP agent ----
    e.append({"SNMP: v2C, read community, traps 1 off and 2 on", true,
              [](P &, M &m) {
                  SNMP_Monitoring_Widget *s = m.snmp_tab;
                  // Version combo index 0 is stored as 1 and goes out as stSNMPVersion 1.
                  s->version_combo->setCurrentIndex(0);
                  s->read_community_edit->setText("my comm");
                  s->trap_checks[0]->setChecked(false);
                  s->trap_edits[0]->setText("001.002.003.004"); // disabled: collected, not sent
                  s->trap_checks[1]->setChecked(true);
                  s->trap_edits[1]->setText("192.168.001.012");
              },
              [](I &i) {
                  set(i, "snmp_version", 1);
                  set_bytes(i, "read_community", text("my comm", 10));
                  set_bytes(i, "trap_server_ip_1_3", QByteArray("\x01\x02\x03\x04\xC0\xA8\x01\x0C\0\0\0\0", 12));
                  // Bit 7 off and bit 8 on match the trap 1 and trap 2 enable requests.
                  change_flags(i, 1 << 7, 1 << 8);
              },
              {"stSNMPVersion.0 i 1", "stSNMPReadComunity.0 s my comm", "stSNMPTrap2ServerIP.0 s 192.168.001.012",
               "stSNMPTrap1Enable.0 i 0", "stSNMPTrap2Enable.0 i 1"},
              [](I &i) {
                  set(i, "snmp_version", 1);
                  set_bytes(i, "read_community", text("my comm", 10));
                  const QByteArray ips = i.field_bytes(Settings_Field_Table::field("trap_server_ip_1_3"));
                  // Only trap 2's four bytes are replaced. Bytes 0 to 3 and 8 to 11 stay as the
                  // image held them, because the unticked trap 1 editor is not sent.
                  set_bytes(i, "trap_server_ip_1_3", ips.left(4) + QByteArray("\xC0\xA8\x01\x0C", 4) + ips.mid(8));
                  change_flags(i, 1 << 7, 1 << 8);
              }});
    e.append({"SNMP: names and passwords with quotes and the numero sign, trap 4", true,
              [](P &, M &m) {
                  SNMP_Monitoring_Widget *s = m.snmp_tab;
                  s->name_edits[0]->setText("admin№01");
                  s->auth_password_edits[1]->setText("Eng\"Pass\\1");
                  s->privacy_password_edits[2]->setText("Opr#Priv9");
                  s->auth_combo->setCurrentIndex(1);
                  // trap 4 is not ticked: its address is collected, not sent
                  s->trap_edits[3]->setText("10.1.1.4");
              },
              [](I &i) {
                  // All three texts are encoded into 10-byte fields. The name with a character
                  // outside ASCII goes out as hex (x), while the passwords with quotes and a
                  // backslash go out as text (s).
                  set_bytes(i, "snmp_admin_name", text("admin№01", 10));
                  set_bytes(i, "snmp_engineer_auth_password", text("Eng\"Pass\\1", 10));
                  set_bytes(i, "snmp_operator_priv_password", text("Opr#Priv9", 10));
                  set(i, "snmp_auth_algorithm", 1);
                  // Trap 4 has its own 4-byte field. Since the trap is not ticked, its address
                  // stays out of the requests and out of the snmp_change below.
                  set_bytes(i, "trap_server_ip_4", QByteArray("\x0A\x01\x01\x04", 4));
              },
              {"stSNMPSAuthAlgo.0 i 1", "stSNMPAdministratorName.0 x 61646d696eb93031",
               "stSNMPEngineerAuthPassword.0 s Eng\"Pass\\1", "stSNMPOperatorPrivPassword.0 s Opr#Priv9"},
              [](I &i) {
                  set_bytes(i, "snmp_admin_name", text("admin№01", 10));
                  set_bytes(i, "snmp_engineer_auth_password", text("Eng\"Pass\\1", 10));
                  set_bytes(i, "snmp_operator_priv_password", text("Opr#Priv9", 10));
                  set(i, "snmp_auth_algorithm", 1);
              }});
    return e;
}

} // namespace Tab_Edits
