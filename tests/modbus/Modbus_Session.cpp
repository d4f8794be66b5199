/*
 * Starts the simulator with the given faults and builds the real main window with its Modbus TCP
 * page filled in with loopback and the simulator's TCP port, so a test only has to press connect.
 * The device variable is set before the window is built. The window's reply time-out,
 * settings-write give-up and send pause are overridden unless program_timing is passed. Every
 * finished read of all parameters raises passes_ended, and the wait helpers poll that count or the
 * connection's state. Every member but the destructor dereferences window, so start() must have
 * succeeded before they are called.
 */
#include "Modbus_Session.h"

#include "app/Connection_Widget.h"
#include "app/MainWindow.h"
#include "app/Modbus_Connection_Widget.h"
#include "link/Register_Operations.h"
#include "link/Settings_Write.h"
#include "modbus/Modbus_Link.h"
#include "parameters/Read_Parameters_Block.h"
#include "support/Wait_Until.h"

#include <QLineEdit>
#include <QPushButton>

Modbus_Session::Modbus_Session() = default;

Modbus_Session::~Modbus_Session()
{
    // The window, whose link talks to the simulator, is destroyed while the simulator is still
    // running.
    window.reset();
    sim.stop();
}

bool Modbus_Session::start(const QStringList &faults, int reply_timeout_ms, int send_pause_ms)
{
    if (!sim.start(faults))
        return false;
    qputenv("KRD7_DEVICE", sim.usb_path().toLocal8Bit());
    window.reset(new MainWindow);
    set_reply_timeout(reply_timeout_ms);
    // The header's default pause is 1 ms, not program_timing, so a plain start() replaces the
    // program's pause; only an explicit program_timing keeps it.
    if (send_pause_ms != program_timing)
        window->modbus_link->send_pause_ms = send_pause_ms;
    Modbus_Connection_Widget *page = window->connection_widget->modbus_page;
    page->ip_edit->setText(QStringLiteral("127.0.0.1"));
    page->port_edit->setText(QString::number(sim.tcp_port()));
    QObject::connect(window->modbus_parts.poll,
                     &Read_Parameters_Block::read_all_parameters_finish,
                     [this]() { ++passes_ended; });
    return true;
}

void Modbus_Session::set_reply_timeout(int reply_timeout_ms)
{
    if (reply_timeout_ms == program_timing)
        return;
    window->modbus_link->reply_timeout_ms = reply_timeout_ms;
    // Example: a 400 ms reply time-out gives the settings write 1200 ms before it gives up.
    window->modbus_parts.operations->settings_write->give_up_ms = 3 * reply_timeout_ms;
}

void Modbus_Session::press_connect()
{
    window->connection_widget->modbus_page->connect_button->click();
}

void Modbus_Session::press_disconnect()
{
    window->connection_widget->modbus_page->disconnect_button->click();
}

bool Modbus_Session::wait_polling(int passes, int timeout_ms)
{
    // The target is relative to the count now, so passes that ended earlier do not count: with 5
    // ended and passes 3, it waits for 8.
    const int target = passes_ended + passes;
    return wait_until([&]() { return passes_ended >= target; }, timeout_ms);
}

bool Modbus_Session::wait_torn_down(int timeout_ms)
{
    return wait_until([&]() { return !window->modbus_connection->active(); }, timeout_ms);
}

bool Modbus_Session::wait_idle_polling(int timeout_ms)
{
    return wait_until([&]() { return window->modbus_connection->polling_idle(); }, timeout_ms);
}
