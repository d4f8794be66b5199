// The connection mode without a window over the real USB road: dravex runs through the USB link
// against krd7-sim. Connect, a settings write, the event log and the teardown, each checked in
// the simulator's log and state.

#include "journal/Event_Log_Read.h"
#include "link/Connection_Mode.h"
#include "link/Register_Mode.h"
#include "link/Register_Operations.h"
#include "link/Link_Status_Model.h"
#include "link/Settings_Model.h"
#include "link/Usb_Link.h"
#include "parameters/Live_Values_Model.h"
#include "support/Sim_Process.h"
#include "support/Wait_Until.h"

#include <QSignalSpy>
#include <QtTest>

// Runs one connection mode with no window against a simulator process that is started once in
// initTestCase and shared by every test function; each step is checked against the simulator's own
// log and status.
class Test_Usb_Mode : public QObject
{
    Q_OBJECT

    Sim_Process sim;

    // Splits the status reply on single spaces and looks for a whole token, so "commits=1" matches
    // only that exact token and not, for example, "commits=10".
    static bool has(const QString &status, const QString &field)
    {
        return status.split(QLatin1Char(' ')).contains(field);
    }

private slots:
    void initTestCase()
    {
        // QSignalSpy can only store these enum arguments once their metatypes are registered, and
        // the spies below read Teardown values back out of the stored arguments.
        qRegisterMetaType<Connection_Mode_Core::Teardown>();
        qRegisterMetaType<Connection_Mode::Operation>();
        // The simulator must be running before the environment is set, because the device path is
        // taken from it; both variables are in place before any Usb_Link is built.
        QVERIFY2(sim.start(), qPrintable(sim.error()));
        qputenv("KRD7_DEVICE", sim.usb_path().toLocal8Bit());
        qputenv("KRD7_READ_TIMEOUT_MS", "1000");
    }

    void connect_write_read_and_tear_down()
    {
        Usb_Link link;
        Settings_Model settings;
        Live_Values_Model values;
        Link_Status_Model status;
        QObject owner;
        // The objects that build() parents to owner are destroyed first, because owner is declared
        // last, so they go before the models and the link they were built with.
        const Register_Mode parts =
            Register_Mode::build(&link, &settings, &values, &status, Mode_Policy::usb(), &owner);
        Connection_Mode &mode = *parts.mode;
        mode.set_step_gap(1);
        QSignalSpy established(&mode, &Connection_Mode::established);
        QSignalSpy passes(mode.core, &Connection_Mode_Core::pass_finished);
        QVERIFY(mode.start());
        // A finished pass implies the connect and settings read are done, so established must have
        // fired exactly once by then, and the serial number 70412 must have come from the
        // simulator.
        QVERIFY(wait_until([&]() { return passes.count() >= 1; }, 300000));
        QCOMPARE(established.count(), 1);
        QCOMPARE(settings.source, Link_Kind::Usb);
        QCOMPARE(values.general_information().serial_number, 70412u);
        QCOMPARE(status.link(), Link_Status_Model::Link::Connected);

        // the settings as read go back with the right password: one commit, image unchanged
        QSignalSpy written(&mode, &Connection_Mode::settings_written);
        // Rebuilds the register image from the settings just read, so the write carries them
        // unchanged; the controller must still count it as one commit.
        settings.build_register_image();
        settings.password = QStringLiteral("T3st01");
        QVERIFY(mode.apply());
        QVERIFY(written.wait(300000));
        QCOMPARE(written.first().first().value<Guarded_Write_Outcome>(), Guarded_Write_Outcome::Accepted);
        QVERIFY(has(sim.control("status"), "commits=1"));

        QSignalSpy read(&mode, &Connection_Mode::event_log_ended);
        QVERIFY(wait_until([&]() { return mode.idle_for_operation(); }, 300000));
        QVERIFY(mode.read_event_log());
        QVERIFY(read.wait(600000));
        QCOMPARE(read.first().first().value<Journal_End>(), Journal_End::Done);
        QCOMPARE(parts.operations->eventlog_read->records().size(), Event_Log_Read::ring_size);

        QSignalSpy down(&mode, &Connection_Mode::torn_down);
        // Disconnect is asked only when polling is idle; after the Asked teardown, 100 ms with no
        // new log entries shows nothing further was sent.
        QVERIFY(wait_until([&]() { return mode.polling_idle(); }, 300000));
        mode.request_disconnect();
        QVERIFY(wait_until([&]() { return down.count() == 1; }, 30000));
        QCOMPARE(down.first().first().value<Connection_Mode_Core::Teardown>(),
                 Connection_Mode_Core::Teardown::Asked);
        QCOMPARE(status.link(), Link_Status_Model::Link::Not_Connected);
        // nothing after the teardown reaches the controller
        const int asked = sim.log().size();
        QTest::qWait(100);
        QCOMPARE(sim.log().size(), asked);
        QVERIFY(link.idle());
    }
};

QTEST_GUILESS_MAIN(Test_Usb_Mode)
#include "test_usb_mode.moc"
