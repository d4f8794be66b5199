#pragma once

#include "parameters/Cell_Group_Record.h"
#include "parameters/Chunk_Window.h"
#include "parameters/General_Information_Record.h"

#include <QByteArray>
#include <QVector>
#include <QWidget>

#include <array>
#include <functional>

class MainWindow;
class Process_Worker_Thread;
struct Register_Block;

// Hidden owner of the USB live-parameter poll and of the block decoders, which the Modbus TCP
// and SNMP clients share. One pass reads every block of Input_Register_Map in order, one dravex
// run at a time; each step's finish signal starts the next step, the last one ends the pass.
// A reply reaches its decoder only when it is exactly the frame its request asks for.
class Read_Parameters_Block : public QWidget
{
    Q_OBJECT
public:
    explicit Read_Parameters_Block(QWidget *parent = nullptr);
    ~Read_Parameters_Block() override;

    Process_Worker_Thread *runner = nullptr;
    General_Information_Record general_information;
    QVector<Cell_Group_Record> cell_groups;  // groups 1..8 at 0..7
    qint32 group_address = 0;                // start register of the next cell-group request
    Chunk_Window dzu_window;
    Chunk_Window dzu_x1700_window;
    Chunk_Window bms_window;
    std::array<qint16, 2> external_devices{};

    // the block decoders: register bytes of one block, no header
    void parse_general_information(const QByteArray &data);
    void parse_events(const QByteArray &data);
    void parse_load_parameters(const QByteArray &data);
    void parse_ab_parameters(const QByteArray &data);
    void parse_ab_control_group_1(const QByteArray &data);
    void parse_ab_control_group_2(const QByteArray &data);
    void parse_ab_control_group_3(const QByteArray &data);
    void parse_ab_control_group_4(const QByteArray &data);
    void parse_contactors_parameters(const QByteArray &data);
    void parse_dzu_parameters(const QByteArray &data);
    void parse_dzu_parameters_x1700(const QByteArray &data);
    void parse_network_parameters(const QByteArray &data);
    void parse_temperature_control_parameters(const QByteArray &data);
    void parse_dry_contacts_parameters(const QByteArray &data);
    void parse_external_ampermeters_parameters(const QByteArray &data);
    void parse_bms_parameters(const QByteArray &data);

    // requests the 90 registers of cell group 2..8 at group_address
    void request_ab_control_group(int group);
    void next_dzu_chunk();
    void next_dzu_x1700_chunk();
    void next_bms_chunk();

    // drops the running pass: its reply and its pending steps reach nobody, the chunk windows
    // start afresh; the finish signals are not emitted
    void stop_pass();

signals:
    void read_general_finish();
    void read_events_finish();
    void load_parameters_finish();
    void ab_parameters_finish();
    void ab_control_group_finish();
    void contactors_parameters_finish();
    void dzu_parameters_read_finish();
    void dzu_parameters_read_x1700_finish();
    void network_parameters_finish();
    void temperature_control_parameters_finish();
    void dry_contacts_parameters_finish();
    void external_devices_parameters_finish();
    void external_ampermeters_parameters_finish();
    void read_all_parameters_finish();

public slots:
    void read_general_information_slot();
    void general_information_serialized();
    void read_events_slot();
    void events_serialized();
    void load_parameters_slot();
    void load_parameters_serialized();
    void ab_parameters_slot();
    void ab_parameters_serialized();
    void ab_control_groups_start_slot();
    void ab_control_group_1_ser();
    void ab_control_group_2_ser();
    void ab_control_group_3_ser();
    void ab_control_group_4_ser();
    void ab_control_group_5_ser();
    void ab_control_group_6_ser();
    void ab_control_group_7_ser();
    void ab_control_group_8_ser();
    void contactors_parameters_slot();
    void contactors_parameters_serialized();
    void dzu_parameters_slot();
    void dzu_parameters_serialized();
    void dzu_parameters_x1700_slot();
    void dzu_parameters_x1700_serialized();
    void network_parameters_slot();
    void network_parameters_serialized();
    void temperature_control_parameters_slot();
    void temperature_control_parameters_serialized();
    void dry_contacts_parameters_slot();
    void dry_contacts_parameters_serialized();
    void external_devices_parameters_slot();
    void external_devices_parameters_serialized();
    void external_ampermeters_parameters_slot();
    void external_ampermeters_parameters_serialized();
    void bms_parameters_slot();
    void bms_parameters_serialized();
    void read_all_parameters_slot();
    void disconnect_all_signals_to_all_read();

private:
    using Slot = void (Read_Parameters_Block::*)();
    using Decoder = void (Read_Parameters_Block::*)(const QByteArray &);

    MainWindow *main_window() const;
    void send_request(int start, int count, Slot reply_slot);
    // ends the run and counts the reply; the whole output of dravex
    QByteArray take_reply(Slot reply_slot);
    // 10 ms later from the event loop, unless the pass is stopped meanwhile
    void later(std::function<void()> step);
    void plain_reply(Slot reply_slot, const Register_Block &block, Decoder decoder, Slot finish);
    void chunk_reply(Slot reply_slot, Chunk_Window &window, Decoder decoder, Slot finish,
                     Slot next_chunk);
    void cell_group_reply(int group, Slot reply_slot);
    // the connection status that the general-information reply tells; false for a missed poll
    bool judge_link(const QByteArray &reply);
    // the pass is over: counters to zero, read_all_parameters_finish 10 ms later
    void end_pass();

    quint64 epoch = 0;
};
