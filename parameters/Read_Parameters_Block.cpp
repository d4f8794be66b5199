#include "parameters/Read_Parameters_Block.h"

#include "app/CustomMessageBox.h"
#include "app/MainWindow.h"
#include "app/Main_Window_Of.h"
#include "link/Process_Worker_Thread.h"
#include "link/Program_Path.h"
#include "link/Usb_Reply_Check.h"
#include "parameters/Input_Register_Map.h"

#include <QDebug>
#include <QLabel>
#include <QTimer>

using Map = Input_Register_Map;

Read_Parameters_Block::Read_Parameters_Block(QWidget *parent)
    : QWidget(parent), runner(new Process_Worker_Thread(this)),
      cell_groups(Map::cell_group_count), dzu_window(Map::rectifiers),
      dzu_x1700_window(Map::rectifiers_x1700), bms_window(Map::bms)
{
}

Read_Parameters_Block::~Read_Parameters_Block()
{
    ++epoch;
    runner->disconnect(this);
}

MainWindow *Read_Parameters_Block::main_window() const
{
    return main_window_of(this);
}

// ---- one request, one reply ----

void Read_Parameters_Block::send_request(int start, int count, Slot reply_slot)
{
    runner->program = Program_Path::dravex();
    runner->arguments = QStringList{QStringLiteral("read"), QStringLiteral("6"),
                                    QString::number(Map::function), QString::number(start),
                                    QString::number(count)};
    connect(runner, &Process_Worker_Thread::data_response, this, reply_slot,
            Qt::UniqueConnection);
    runner->start();
    count_request_sent(this);
}

QByteArray Read_Parameters_Block::take_reply(Slot reply_slot)
{
    const QByteArray reply = runner->response;
    runner->exit(0);
    disconnect(runner, &Process_Worker_Thread::data_response, this, reply_slot);
    count_response_received(this);
    return reply;
}

void Read_Parameters_Block::later(std::function<void()> step)
{
    const quint64 at = epoch;
    QTimer::singleShot(10, this, [this, at, step]() {
        if (at == epoch)
            step();
    });
}

void Read_Parameters_Block::plain_reply(Slot reply_slot, const Register_Block &block,
                                        Decoder decoder, Slot finish)
{
    const QByteArray reply = take_reply(reply_slot);
    if (Usb_Reply_Check::is_read_reply(reply, Map::function, block.count))
        (this->*decoder)(Usb_Reply_Check::register_data(reply));
    later([this, finish]() { (this->*finish)(); });
}

void Read_Parameters_Block::chunk_reply(Slot reply_slot, Chunk_Window &window, Decoder decoder,
                                        Slot finish, Slot next_chunk)
{
    const QByteArray reply = take_reply(reply_slot);
    if (Usb_Reply_Check::is_read_reply(reply, Map::function, window.count))
        window.data += Usb_Reply_Check::register_data(reply);
    else
        window.missed = true;  // the block's registers would shift: none of it is used
    if (window.last_chunk) {
        const QByteArray data = window.data;
        const bool whole = !window.missed;
        window.reset();
        if (whole)
            (this->*decoder)(data);
        later([this, finish]() { (this->*finish)(); });
    } else {
        window.advance();
        later([this, next_chunk]() { (this->*next_chunk)(); });
    }
}

void Read_Parameters_Block::stop_pass()
{
    // a dravex run still going ends by itself; its reply reaches nobody (killing it could leave
    // the device's answer for the next run)
    ++epoch;
    runner->disconnect(this);
    disconnect_all_signals_to_all_read();
    dzu_window.reset();
    dzu_x1700_window.reset();
    bms_window.reset();
    group_address = Map::cell_group(1).start;
}

// ---- the pass ----

void Read_Parameters_Block::read_all_parameters_slot()
{
    const auto link = [this](void (Read_Parameters_Block::*signal)(), Slot slot) {
        connect(this, signal, this, slot, Qt::UniqueConnection);
    };
    using R = Read_Parameters_Block;
    link(&R::read_general_finish, &R::read_events_slot);
    link(&R::read_events_finish, &R::load_parameters_slot);
    link(&R::load_parameters_finish, &R::ab_parameters_slot);
    link(&R::ab_parameters_finish, &R::ab_control_groups_start_slot);
    link(&R::ab_control_group_finish, &R::contactors_parameters_slot);
    link(&R::contactors_parameters_finish, &R::dzu_parameters_slot);
    link(&R::dzu_parameters_read_finish, &R::dzu_parameters_x1700_slot);
    link(&R::dzu_parameters_read_x1700_finish, &R::network_parameters_slot);
    link(&R::network_parameters_finish, &R::temperature_control_parameters_slot);
    link(&R::temperature_control_parameters_finish, &R::dry_contacts_parameters_slot);
    link(&R::dry_contacts_parameters_finish, &R::external_devices_parameters_slot);
    link(&R::external_devices_parameters_finish, &R::external_ampermeters_parameters_slot);
    link(&R::external_ampermeters_parameters_finish, &R::bms_parameters_slot);
    // the closing link: one however many passes have run
    link(&R::read_all_parameters_finish, &R::disconnect_all_signals_to_all_read);
    read_general_information_slot();
}

void Read_Parameters_Block::disconnect_all_signals_to_all_read()
{
    using R = Read_Parameters_Block;
    disconnect(this, &R::read_general_finish, this, &R::read_events_slot);
    disconnect(this, &R::read_events_finish, this, &R::load_parameters_slot);
    disconnect(this, &R::load_parameters_finish, this, &R::ab_parameters_slot);
    disconnect(this, &R::ab_parameters_finish, this, &R::ab_control_groups_start_slot);
    disconnect(this, &R::ab_control_group_finish, this, &R::contactors_parameters_slot);
    disconnect(this, &R::contactors_parameters_finish, this, &R::dzu_parameters_slot);
    disconnect(this, &R::dzu_parameters_read_finish, this, &R::dzu_parameters_x1700_slot);
    disconnect(this, &R::dzu_parameters_read_x1700_finish, this, &R::network_parameters_slot);
    disconnect(this, &R::network_parameters_finish, this,
               &R::temperature_control_parameters_slot);
    disconnect(this, &R::temperature_control_parameters_finish, this,
               &R::dry_contacts_parameters_slot);
    disconnect(this, &R::dry_contacts_parameters_finish, this,
               &R::external_devices_parameters_slot);
    disconnect(this, &R::external_devices_parameters_finish, this,
               &R::external_ampermeters_parameters_slot);
    disconnect(this, &R::external_ampermeters_parameters_finish, this, &R::bms_parameters_slot);
}

void Read_Parameters_Block::end_pass()
{
    reset_exchange_counters(this);
    later([this]() { emit read_all_parameters_finish(); });
}

// ---- step 1: general information, the link's heartbeat ----

void Read_Parameters_Block::read_general_information_slot()
{
    send_request(Map::general_information.start, Map::general_information.count,
                 &Read_Parameters_Block::general_information_serialized);
}

void Read_Parameters_Block::general_information_serialized()
{
    const QByteArray reply = take_reply(&Read_Parameters_Block::general_information_serialized);
    if (!judge_link(reply)) {
        // a controller that misses its heartbeat is not asked for the rest of the pass
        end_pass();
        return;
    }
    parse_general_information(Usb_Reply_Check::register_data(reply));
    later([this]() { emit read_general_finish(); });
}

bool Read_Parameters_Block::judge_link(const QByteArray &reply)
{
    const bool answered = Usb_Reply_Check::is_read_reply(reply, Map::function,
                                                         Map::general_information.count);
    MainWindow *w = main_window();
    if (!w)
        return answered;
    w->connection_indicator_timer->stop();
    if (!answered) {
        w->status_label->setText(QStringLiteral("Нет соединения с USB"));
        w->status_label->setStyleSheet(QStringLiteral("QLabel{color: red; padding-left: 6px}"));
        w->connection_type_label->setText(QStringLiteral("Нет соединения"));
        w->connection_type_label->setStyleSheet(
            QStringLiteral("QLabel{padding-left:6px; padding-top: 6px; color: red; font: bold}"));
        ++w->usb_no_answer_count;
        qDebug() << "USB polls missed in a row:" << w->usb_no_answer_count;
        if (w->usb_no_answer_count > 10) {
            qDebug() << "Out";
            w->usb_disconnect_slot();
            w->usb_no_answer_count = 0;
        }
        return false;
    }
    w->usb_no_answer_count = 0;
    w->status_label->setText(QStringLiteral("Подключение USB"));
    w->status_label->setStyleSheet(QStringLiteral("QLabel{color: green; padding-left: 6px}"));
    w->connection_type_label->setText(QStringLiteral("USB"));
    w->connection_type_label->setStyleSheet(
        QStringLiteral("QLabel{padding-left:6px; padding-top: 6px; color: green; font: bold}"));
    return true;
}

void Read_Parameters_Block::parse_general_information(const QByteArray &data)
{
    general_information = General_Information_Record::decode(data);
    MainWindow *w = main_window();
    if (!w)
        return;
    w->device_info_label->setText(
        general_information.device_info_text(w->info_pad_long, w->info_pad_short));
    if (General_Information_Record::is_outdated_protocol(general_information.protocol_version)) {
        // over USB the settings read that follows this pass refuses the controller, ends the
        // connection and tells the user; over Modbus TCP the connection ends here
        w->usb_settings_reread_pending = true;
        if (w->modbus_mode) {
            w->modbus_disconnect_slot();
            CustomMessageBox::show_outdated_protocol(w);
        }
        return;
    }
}

// ---- steps 2 to 4: plain blocks ----

void Read_Parameters_Block::read_events_slot()
{
    send_request(Map::alarms.start, Map::alarms.count, &Read_Parameters_Block::events_serialized);
}

void Read_Parameters_Block::events_serialized()
{
    plain_reply(&Read_Parameters_Block::events_serialized, Map::alarms,
                &Read_Parameters_Block::parse_events, &Read_Parameters_Block::read_events_finish);
}

void Read_Parameters_Block::load_parameters_slot()
{
    send_request(Map::load.start, Map::load.count,
                 &Read_Parameters_Block::load_parameters_serialized);
}

void Read_Parameters_Block::load_parameters_serialized()
{
    plain_reply(&Read_Parameters_Block::load_parameters_serialized, Map::load,
                &Read_Parameters_Block::parse_load_parameters,
                &Read_Parameters_Block::load_parameters_finish);
}

void Read_Parameters_Block::ab_parameters_slot()
{
    send_request(Map::battery.start, Map::battery.count,
                 &Read_Parameters_Block::ab_parameters_serialized);
}

void Read_Parameters_Block::ab_parameters_serialized()
{
    plain_reply(&Read_Parameters_Block::ab_parameters_serialized, Map::battery,
                &Read_Parameters_Block::parse_ab_parameters,
                &Read_Parameters_Block::ab_parameters_finish);
}

// ---- step 5: the eight cell groups ----

namespace {
using Group_Slot = void (Read_Parameters_Block::*)();
const Group_Slot group_reply_slots[Input_Register_Map::cell_group_count] = {
    &Read_Parameters_Block::ab_control_group_1_ser, &Read_Parameters_Block::ab_control_group_2_ser,
    &Read_Parameters_Block::ab_control_group_3_ser, &Read_Parameters_Block::ab_control_group_4_ser,
    &Read_Parameters_Block::ab_control_group_5_ser, &Read_Parameters_Block::ab_control_group_6_ser,
    &Read_Parameters_Block::ab_control_group_7_ser, &Read_Parameters_Block::ab_control_group_8_ser,
};
using Group_Decoder = void (Read_Parameters_Block::*)(const QByteArray &);
const Group_Decoder group_decoders[4] = {
    &Read_Parameters_Block::parse_ab_control_group_1,
    &Read_Parameters_Block::parse_ab_control_group_2,
    &Read_Parameters_Block::parse_ab_control_group_3,
    &Read_Parameters_Block::parse_ab_control_group_4,
};
}

void Read_Parameters_Block::ab_control_groups_start_slot()
{
    group_address = Map::cell_group(1).start;
    send_request(group_address, Map::cell_group(1).count, group_reply_slots[0]);
}

void Read_Parameters_Block::request_ab_control_group(int group)
{
    if (group < 1 || group > Map::cell_group_count)
        return;
    send_request(group_address, Map::cell_group(group).count, group_reply_slots[group - 1]);
}

void Read_Parameters_Block::cell_group_reply(int group, Slot reply_slot)
{
    const QByteArray reply = take_reply(reply_slot);
    if (Usb_Reply_Check::is_read_reply(reply, Map::function, Map::cell_group(group).count)) {
        const QByteArray data = Usb_Reply_Check::register_data(reply);
        if (group <= 4)
            (this->*group_decoders[group - 1])(data);
        else
            cell_groups[group - 1] = Cell_Group_Record::decode(data);
    }
    if (group == Map::cell_group_count) {
        later([this]() { emit ab_control_group_finish(); });
        return;
    }
    group_address = Map::cell_group(group + 1).start;
    later([this, group]() { request_ab_control_group(group + 1); });
}

void Read_Parameters_Block::ab_control_group_1_ser()
{
    cell_group_reply(1, &Read_Parameters_Block::ab_control_group_1_ser);
}

void Read_Parameters_Block::ab_control_group_2_ser()
{
    cell_group_reply(2, &Read_Parameters_Block::ab_control_group_2_ser);
}

void Read_Parameters_Block::ab_control_group_3_ser()
{
    cell_group_reply(3, &Read_Parameters_Block::ab_control_group_3_ser);
}

void Read_Parameters_Block::ab_control_group_4_ser()
{
    cell_group_reply(4, &Read_Parameters_Block::ab_control_group_4_ser);
}

void Read_Parameters_Block::ab_control_group_5_ser()
{
    cell_group_reply(5, &Read_Parameters_Block::ab_control_group_5_ser);
}

void Read_Parameters_Block::ab_control_group_6_ser()
{
    cell_group_reply(6, &Read_Parameters_Block::ab_control_group_6_ser);
}

void Read_Parameters_Block::ab_control_group_7_ser()
{
    cell_group_reply(7, &Read_Parameters_Block::ab_control_group_7_ser);
}

void Read_Parameters_Block::ab_control_group_8_ser()
{
    cell_group_reply(8, &Read_Parameters_Block::ab_control_group_8_ser);
}

// ---- step 6: contactors ----

void Read_Parameters_Block::contactors_parameters_slot()
{
    send_request(Map::contactors.start, Map::contactors.count,
                 &Read_Parameters_Block::contactors_parameters_serialized);
}

void Read_Parameters_Block::contactors_parameters_serialized()
{
    plain_reply(&Read_Parameters_Block::contactors_parameters_serialized, Map::contactors,
                &Read_Parameters_Block::parse_contactors_parameters,
                &Read_Parameters_Block::contactors_parameters_finish);
}

// ---- steps 7 and 8: the rectifier blocks, in chunks ----

void Read_Parameters_Block::dzu_parameters_slot()
{
    send_request(dzu_window.start, dzu_window.count,
                 &Read_Parameters_Block::dzu_parameters_serialized);
}

void Read_Parameters_Block::next_dzu_chunk()
{
    dzu_parameters_slot();
}

void Read_Parameters_Block::dzu_parameters_serialized()
{
    chunk_reply(&Read_Parameters_Block::dzu_parameters_serialized, dzu_window,
                &Read_Parameters_Block::parse_dzu_parameters,
                &Read_Parameters_Block::dzu_parameters_read_finish,
                &Read_Parameters_Block::next_dzu_chunk);
}

void Read_Parameters_Block::dzu_parameters_x1700_slot()
{
    send_request(dzu_x1700_window.start, dzu_x1700_window.count,
                 &Read_Parameters_Block::dzu_parameters_x1700_serialized);
}

void Read_Parameters_Block::next_dzu_x1700_chunk()
{
    dzu_parameters_x1700_slot();
}

void Read_Parameters_Block::dzu_parameters_x1700_serialized()
{
    chunk_reply(&Read_Parameters_Block::dzu_parameters_x1700_serialized, dzu_x1700_window,
                &Read_Parameters_Block::parse_dzu_parameters_x1700,
                &Read_Parameters_Block::dzu_parameters_read_x1700_finish,
                &Read_Parameters_Block::next_dzu_x1700_chunk);
}

// ---- steps 9 to 13: plain blocks ----

void Read_Parameters_Block::network_parameters_slot()
{
    send_request(Map::mains.start, Map::mains.count,
                 &Read_Parameters_Block::network_parameters_serialized);
}

void Read_Parameters_Block::network_parameters_serialized()
{
    plain_reply(&Read_Parameters_Block::network_parameters_serialized, Map::mains,
                &Read_Parameters_Block::parse_network_parameters,
                &Read_Parameters_Block::network_parameters_finish);
}

void Read_Parameters_Block::temperature_control_parameters_slot()
{
    send_request(Map::temperatures.start, Map::temperatures.count,
                 &Read_Parameters_Block::temperature_control_parameters_serialized);
}

void Read_Parameters_Block::temperature_control_parameters_serialized()
{
    plain_reply(&Read_Parameters_Block::temperature_control_parameters_serialized,
                Map::temperatures, &Read_Parameters_Block::parse_temperature_control_parameters,
                &Read_Parameters_Block::temperature_control_parameters_finish);
}

void Read_Parameters_Block::dry_contacts_parameters_slot()
{
    send_request(Map::dry_contacts.start, Map::dry_contacts.count,
                 &Read_Parameters_Block::dry_contacts_parameters_serialized);
}

void Read_Parameters_Block::dry_contacts_parameters_serialized()
{
    plain_reply(&Read_Parameters_Block::dry_contacts_parameters_serialized, Map::dry_contacts,
                &Read_Parameters_Block::parse_dry_contacts_parameters,
                &Read_Parameters_Block::dry_contacts_parameters_finish);
}

void Read_Parameters_Block::external_devices_parameters_slot()
{
    send_request(Map::external_devices.start, Map::external_devices.count,
                 &Read_Parameters_Block::external_devices_parameters_serialized);
}

void Read_Parameters_Block::external_devices_parameters_serialized()
{
    const QByteArray reply =
        take_reply(&Read_Parameters_Block::external_devices_parameters_serialized);
    if (Usb_Reply_Check::is_read_reply(reply, Map::function, Map::external_devices.count)) {
        external_devices[0] = Usb_Reply_Check::register_value(reply, 0);
        external_devices[1] = Usb_Reply_Check::register_value(reply, 1);
    }
    later([this]() { emit external_devices_parameters_finish(); });
}

void Read_Parameters_Block::external_ampermeters_parameters_slot()
{
    send_request(Map::external_ammeters.start, Map::external_ammeters.count,
                 &Read_Parameters_Block::external_ampermeters_parameters_serialized);
}

void Read_Parameters_Block::external_ampermeters_parameters_serialized()
{
    plain_reply(&Read_Parameters_Block::external_ampermeters_parameters_serialized,
                Map::external_ammeters,
                &Read_Parameters_Block::parse_external_ampermeters_parameters,
                &Read_Parameters_Block::external_ampermeters_parameters_finish);
}

// ---- step 14: BMS, in chunks; its last chunk ends the pass ----

void Read_Parameters_Block::bms_parameters_slot()
{
    send_request(bms_window.start, bms_window.count,
                 &Read_Parameters_Block::bms_parameters_serialized);
}

void Read_Parameters_Block::next_bms_chunk()
{
    bms_parameters_slot();
}

void Read_Parameters_Block::bms_parameters_serialized()
{
    const QByteArray reply = take_reply(&Read_Parameters_Block::bms_parameters_serialized);
    if (Usb_Reply_Check::is_read_reply(reply, Map::function, bms_window.count))
        bms_window.data += Usb_Reply_Check::register_data(reply);
    else
        bms_window.missed = true;
    if (!bms_window.last_chunk) {
        bms_window.advance();
        later([this]() { next_bms_chunk(); });
        return;
    }
    const QByteArray data = bms_window.data;
    const bool whole = !bms_window.missed;
    bms_window.reset();
    if (whole)
        parse_bms_parameters(data);
    end_pass();
}
