#include "link/Read_Settings_Block.h"

#include "app/CustomMessageBox.h"
#include "app/MainWindow.h"
#include "app/Main_Window_Of.h"
#include "link/Process_Worker_Thread.h"
#include "link/Program_Path.h"
#include "link/Settings_Read_Image.h"
#include "link/Usb_Reply_Check.h"
#include "link/Write_Settings_Block.h"

#include <QDebug>
#include <QGridLayout>
#include <QPushButton>
#include <QTimer>

namespace {
constexpr int read_input_registers = 4;
constexpr int read_holding_registers = 3;
}

Read_Settings_Block::Read_Settings_Block(QWidget *parent)
    : QWidget(parent), runner(new Process_Worker_Thread(this)), layout(new QGridLayout(this)),
      read_button(new QPushButton(QStringLiteral("Считать настройки")))
{
    layout->addWidget(read_button, 0, 0);
    connect(read_button, &QPushButton::clicked, this, &Read_Settings_Block::read_settings_slot);
}

Read_Settings_Block::~Read_Settings_Block()
{
    ++epoch;
    runner->disconnect(this);
}

MainWindow *Read_Settings_Block::main_window() const
{
    return main_window_of(this);
}

void Read_Settings_Block::send_request(int function, int start, int count, Slot reply_slot)
{
    runner->program = Program_Path::dravex();
    runner->arguments = QStringList{QStringLiteral("read"), QStringLiteral("6"),
                                    QString::number(function), QString::number(start),
                                    QString::number(count)};
    connect(runner, &Process_Worker_Thread::data_response, this, reply_slot,
            Qt::UniqueConnection);
    runner->start();
    count_request_sent(this);
}

QByteArray Read_Settings_Block::take_reply(Slot reply_slot)
{
    const QByteArray reply = runner->response;
    runner->exit(0);
    disconnect(runner, &Process_Worker_Thread::data_response, this, reply_slot);
    count_response_received(this);
    return reply;
}

void Read_Settings_Block::later(std::function<void()> step)
{
    const quint64 at = epoch;
    QTimer::singleShot(10, this, [this, at, step]() {
        if (at == epoch)
            step();
    });
}

void Read_Settings_Block::reset_chunks()
{
    chunk_offset = 0;
    chunk_count = chunk_size;
    last_chunk = false;
    accumulator.clear();
}

void Read_Settings_Block::cancel_read()
{
    // a dravex run still going ends by itself; its reply reaches nobody (killing it could leave
    // the device's answer for the next run)
    ++epoch;
    runner->disconnect(this);
    reset_chunks();
    running = false;
}

void Read_Settings_Block::fail_read()
{
    // the image, the record and the forms stay as they were
    reset_chunks();
    running = false;
    qDebug() << "Settings read failed";
    emit read_failed();
}

// ---- protocol version ----

void Read_Settings_Block::start_read_with_version_check()
{
    reset_chunks();
    running = true;
    later([this]() { request_protocol_version(); });
}

void Read_Settings_Block::request_protocol_version()
{
    running = true;
    send_request(read_input_registers, version_register, 1,
                 &Read_Settings_Block::version_check_response_slot);
}

void Read_Settings_Block::version_check_response_slot()
{
    const QByteArray reply = take_reply(&Read_Settings_Block::version_check_response_slot);
    if (!Usb_Reply_Check::is_read_reply(reply, read_input_registers, 1)) {
        fail_read();
        return;
    }
    const quint16 version = quint16(Usb_Reply_Check::register_value(reply, 0));
    if (version >= 1 && version <= 500) {
        running = false;
        if (MainWindow *w = main_window()) {
            // the connection ends before the dialog takes the user's attention
            w->usb_settings_reread_pending = true;
            w->usb_disconnect_singleShot();
            CustomMessageBox::show_outdated_protocol(w);
        }
        return;
    }
    later([this]() { request_settings_chunk(); });
}

// ---- the nine chunks ----

void Read_Settings_Block::read_settings_slot()
{
    reset_chunks();
    running = true;
    later([this]() { request_settings_chunk(); });
}

void Read_Settings_Block::request_settings_chunk()
{
    running = true;
    send_request(read_holding_registers, first_register + chunk_offset, chunk_count,
                 &Read_Settings_Block::read_console);
}

void Read_Settings_Block::read_console()
{
    const QByteArray reply = take_reply(&Read_Settings_Block::read_console);
    if (!Usb_Reply_Check::is_read_reply(reply, read_holding_registers, chunk_count)) {
        fail_read();
        return;
    }
    accumulator += Usb_Reply_Check::register_data(reply);
    chunk_offset += chunk_size;
    if (last_chunk) {
        const QByteArray data = accumulator;
        reset_chunks();
        running = false;
        parse_settings_image(data);
        emit read_finish();
        reset_exchange_counters(this);
        qDebug() << "Settings READ";
        return;
    }
    if (chunk_offset > last_chunk_threshold) {
        chunk_count = last_chunk_size;
        last_chunk = true;
    }
    later([this]() { request_settings_chunk(); });
}

// ---- decoding ----

void Read_Settings_Block::parse_settings_image(const QByteArray &data)
{
    Settings_Read_Image::decode(data, settings_image);
    accumulator.clear();
    fill_all_widgets();
    if (MainWindow *w = main_window())
        w->write_settings_block->device_settings.take_from_image(settings_image);
}

void Read_Settings_Block::fill_all_widgets()
{
    fill_general_widget();
    fill_events_widget();
    fill_ab_widget();
    fill_load_widget();
    fill_contactors_widget();
    fill_dzu_widget();
    fill_network_widget();
    fill_temperature_widget();
    fill_dry_contacts_widget();
    fill_monitoring_general_widget();
    fill_monitoring_snmp_widget();
    fill_battery_tests_settings_widget();
    // every form now shows the image: nothing to revert
    if (MainWindow *w = main_window())
        w->set_tab_revert_buttons_enabled(false);
}
