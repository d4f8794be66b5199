#include "usb/Usb_Session.h"

#include "app/Connection_Widget.h"
#include "app/MainWindow.h"
#include "app/USB_Connection_Widget.h"
#include "link/Settings_Read.h"
#include "link/Settings_Write.h"
#include "link/Write_Settings_Block.h"
#include "parameters/Input_Register_Map.h"
#include "parameters/Parameters_Page.h"
#include "parameters/Read_Parameters_Block.h"
#include "sim/Controller_Data.h"
#include "sim/Scenario_Loader.h"

#include <QPushButton>
#include <QtTest>

Usb_Session::Usb_Session() = default;

Usb_Session::~Usb_Session()
{
    window.reset();
    sim.stop();
}

bool Usb_Session::start(const QStringList &faults, int read_timeout_ms)
{
    if (!sim.start(faults))
        return false;
    qputenv("KRD7_DEVICE", sim.usb_path().toLocal8Bit());
    qputenv("KRD7_READ_TIMEOUT_MS", QByteArray::number(read_timeout_ms));
    window.reset(new MainWindow);
    // the 10 ms pauses between the steps of the USB mode shortened: the order stays the same
    window->usb_connection->set_step_gap(1);
    window->usb_core->timing.first_pass_ms = 0;
    QObject::connect(window->usb_connection->poll,
                     &Read_Parameters_Block::read_all_parameters_finish,
                     [this]() { ++passes_ended; });
    QObject::connect(window->usb_core, &Connection_Mode_Core::pass_finished,
                     [this](Pass_End end) { pass_ends.append(end); });
    return true;
}

void Usb_Session::press_connect()
{
    window->connection_widget->usb_page->connect_button->click();
}

void Usb_Session::press_disconnect()
{
    window->connection_widget->usb_page->disconnect_button->click();
}

bool Usb_Session::wait_polling(int passes, int timeout_ms)
{
    const int target = passes_ended + passes;
    QDeadlineTimer deadline(timeout_ms);
    while (passes_ended < target && !deadline.hasExpired())
        QTest::qWait(5);
    return passes_ended >= target;
}

bool Usb_Session::wait_torn_down(int timeout_ms)
{
    QDeadlineTimer deadline(timeout_ms);
    while (window->usb_core->active() && !deadline.hasExpired())
        QTest::qWait(5);
    return !window->usb_core->active();
}

bool Usb_Session::wait_logged(int function, int address, int timeout_ms)
{
    const auto logged = [&]() {
        for (const Sim_Process::Log_Entry &e : sim.log())
            if (e.link == QLatin1String("usb") && e.function == function && e.address == address)
                return true;
        return false;
    };
    return QTest::qWaitFor(logged, timeout_ms);
}

QList<Logged_Request> Usb_Session::requests() const
{
    QList<Logged_Request> out;
    for (const Sim_Process::Log_Entry &e : sim.log())
        if (e.link == QLatin1String("usb"))
            out.append({e.function, e.address, e.count});
    return out;
}

QList<Logged_Request> Usb_Session::connect_requests()
{
    QList<Logged_Request> out{{4, 1, 1}};
    for (int k = 0; k < 8; ++k)
        out.append({3, 0x5000 + 100 * k, 100});
    out.append({3, 0x5000 + 800, 87});
    return out;
}

QList<Logged_Request> Usb_Session::pass_requests()
{
    QList<Logged_Request> out;
    for (const Register_Block &b : Input_Register_Map::pass_requests())
        out.append({4, b.start, b.count});
    return out;
}

QByteArray Usb_Session::scenario_read_image()
{
    Controller_Data data;
    QString error;
    if (!Scenario_Loader::load_file(qEnvironmentVariable("KRD7_SCENARIO"), &data, &error))
        qFatal("scenario: %s", qPrintable(error));
    QByteArray bytes;
    for (int r = 0; r < Settings_Store::read_words; ++r) {
        const quint16 word = data.settings.read_word(r);
        bytes.append(char(word >> 8));
        bytes.append(char(word & 0xFF));
    }
    return bytes;
}

QString Usb_Session::describe(const QList<Logged_Request> &requests)
{
    QStringList parts;
    for (const Logged_Request &r : requests)
        parts << QStringLiteral("%1:%2/%3").arg(r.function).arg(r.address).arg(r.count);
    return parts.join(QLatin1Char(' '));
}
