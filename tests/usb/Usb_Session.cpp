/*
 * Builds the real main window over one of two roads to the simulated controller, and gives tests
 * its connect buttons, counters fed by the window's pass signals, and views of the simulator's USB
 * request log. start() must come first, because every press and wait dereferences window. reset()
 * returns a shared session to its state after start(). The static helpers give the request lists
 * and register images that tests compare against.
 */
#include "usb/Usb_Session.h"

#include "app/Connection_Widget.h"
#include "app/MainWindow.h"
#include "app/USB_Connection_Widget.h"
#include "link/Connection_Mode.h"
#include "link/Register_Link.h"
#include "link/Settings_Read.h"
#include "link/Settings_Write.h"
#include "app/Write_Settings_Block.h"
#include "parameters/Input_Register_Map.h"
#include "parameters/Parameters_Page.h"
#include "parameters/Read_Parameters_Block.h"
#include "sim/Controller_Data.h"
#include "sim/Scenario_Loader.h"
#include "support/Wait_Until.h"

#include <QPushButton>
#include <QtTest>

namespace {

Engine_Link *engine_for(Usb_Session::Road road)
{
    // The Dravex road gets nullptr, which leaves engine and engine_sim empty.
    return road == Usb_Session::Road::Engine ? new Engine_Link : nullptr;
}

} // namespace

// Members are initialised in declaration order (road, process, engine, engine_sim, sim), so sim
// binds to engine_sim when it exists and otherwise to process.
Usb_Session::Usb_Session(Road road)
    : road(road),
      engine(engine_for(road)),
      engine_sim(engine ? new Engine_Sim(*engine) : nullptr),
      sim(engine_sim ? static_cast<Sim_Control &>(*engine_sim) : process)
{
}

Usb_Session::~Usb_Session()
{
    // The window goes before the simulator is stopped. On the engine road process was never
    // started, so stop() only reports.
    window.reset();
    process.stop();
}

bool Usb_Session::start(const QStringList &faults, int read_timeout_ms)
{
    if (engine) {
        // On the engine road, fault rules go in as control commands before the window exists; any
        // rule not answered "ok" fails start().
        for (const QString &rule : faults)
            if (!sim.fault(rule))
                return false;
        engine->silent_ms = read_timeout_ms;
        window.reset(new MainWindow(engine.get()));
        // the session keeps the controller: its log outlives the window
        engine->setParent(nullptr);
    } else {
        if (!process.start(faults))
            return false;
        // Set before the window is made, so that the library code it runs finds the simulator's
        // socket and the read timeout.
        qputenv("KRD7_DEVICE", process.usb_path().toLocal8Bit());
        qputenv("KRD7_READ_TIMEOUT_MS", QByteArray::number(read_timeout_ms));
        window.reset(new MainWindow);
    }
    // the 10 ms pauses between the steps of the USB mode shortened: the order stays the same
    window->usb_connection->set_step_gap(1);
    window->usb_core->timing.first_pass_ms = 0;
    // The lambdas capture this without a context object, so they depend on the window dying before
    // the session, which the destructor ensures.
    QObject::connect(window->usb_parts.poll,
                     &Read_Parameters_Block::read_all_parameters_finish,
                     [this]() { ++passes_ended; });
    QObject::connect(window->usb_core, &Connection_Mode_Core::pass_started,
                     [this]() { ++passes_started; });
    QObject::connect(window->usb_core, &Connection_Mode_Core::pass_finished,
                     [this](Pass_End end) { pass_ends.append(end); });
    return true;
}

bool Usb_Session::reset(int timeout_ms)
{
    if (!window)
        return false;
    // An active mode is disconnected and torn down first, then the link must go idle before the
    // controller is reset.
    if (window->usb_core->active()) {
        press_disconnect();
        if (!wait_torn_down(timeout_ms))
            return false;
    }
    if (!wait_until([&]() { return window->usb_link->idle(); }, timeout_ms))
        return false;
    // Counters are zeroed only after the controller answered "ok", so a failed reset leaves them
    // as they were.
    if (sim.control(QStringLiteral("reset")) != QLatin1String("ok"))
        return false;
    passes_ended = 0;
    passes_started = 0;
    pass_ends.clear();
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
    // The target counts from now, e.g. 5 passes ended and passes 2 means waiting for 7.
    const int target = passes_ended + passes;
    return wait_until([&]() { return passes_ended >= target; }, timeout_ms);
}

bool Usb_Session::connect_polling(const QStringList &faults)
{
    if (!start(faults)) {
        qWarning() << error();
        return false;
    }
    press_connect();
    return wait_polling(1);
}

bool Usb_Session::reconnect_polling()
{
    if (!reset())
        return false;
    press_connect();
    return wait_polling(1);
}

bool Usb_Session::wait_idle_polling(int timeout_ms)
{
    // Both must hold at the same look: the connection's polling is idle and the parameters page is
    // enabled.
    return wait_until([&]() { return window->usb_connection->polling_idle() && window->parameters_page->isEnabled(); },
                      timeout_ms);
}

bool Usb_Session::wait_fresh_pass(int timeout_ms)
{
    // With a pass under way (4 started, 3 ended) the target is 5, so the current pass does not
    // count; when idle (3 started, 3 ended) the next pass is awaited.
    const int target = passes_started + 1;
    return wait_until([&]() { return pass_ends.size() >= target; }, timeout_ms);
}

bool Usb_Session::wait_torn_down(int timeout_ms)
{
    return wait_until([&]() { return !window->usb_core->active(); }, timeout_ms);
}

bool Usb_Session::wait_logged(int function, int address, int timeout_ms)
{
    const auto logged = [&]() {
        // The whole log is reread at each look; a request counts whether it was answered or not.
        for (const Sim_Log_Line &e : sim.log())
            if (e.link == QLatin1String("usb") && e.function == function && e.address == address)
                return true;
        return false;
    };
    return wait_until(logged, timeout_ms);
}

QList<Logged_Request> Usb_Session::requests() const
{
    QList<Logged_Request> out;
    for (const Sim_Log_Line &e : sim.log())
        if (e.link == QLatin1String("usb"))
            out.append({e.function, e.address, e.count});
    return out;
}

QByteArray Usb_Session::controller_image() const
{
    if (engine)
        return engine->settings_image();
    // The dravex road reads through dravex, which relies on the KRD7_DEVICE that start() set.
    return Sim_Process::dravex_settings_image();
}

QList<Logged_Request> Usb_Session::connect_requests()
{
    // The single {4, 1, 1} request comes first, then chunks at 0x5000, 0x5064 … 0x531C of 100
    // registers and a last one at 0x5320 of 87: the same chunks as dravex_settings_image().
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
    // A scenario that cannot be loaded stops the test run through qFatal.
    if (!Scenario_Loader::load_file(qEnvironmentVariable("KRD7_SCENARIO"), &data, &error))
        qFatal("scenario: %s", qPrintable(error));
    QByteArray bytes;
    for (int r = 0; r < Settings_Store::read_words; ++r) {
        const quint16 word = data.settings.read_word(r);
        // Each word goes high byte first, as in the controller's replies.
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
