// The program ends while it is connected over USB: the main window is closed and destroyed in
// the middle of a poll pass, of the opening settings read, of an apply, of a refresh and of a
// clock set, each time with a dravex run still waiting for a slow controller. The window must go
// quickly and quietly: no crash, no thread or process left behind (the slow request's connection
// ends unanswered long before the controller would answer), no request after it, nothing
// committed by half an apply.

#include "usb/Usb_Session.h"

#include "app/MainWindow.h"
#include "app/Monitoring_Pass_Input_Widget.h"
#include "app/Password_Input_Dialog.h"
#include "link/Link_Status_Model.h"
#include "app/Read_Settings_Block.h"
#include "link/Usb_Link.h"
#include "link/Register_Operations.h"
#include "link/Settings_Read.h"
#include "link/Settings_Write.h"
#include "parameters/Read_Parameters_Block.h"
#include "settings/Sim_Settings.h"
#include "settings/Time_Widget.h"
#include "support/Box_Script.h"
#include "support/Wait_Until.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <unistd.h>

namespace {

const QString sim_password = QStringLiteral("T3st01");  // the scenario's monitoring password

std::function<void(QDialog *)> type_password(const QString &text)
{
    return [text](QDialog *d) {
        auto *dialog = qobject_cast<Password_Input_Dialog *>(d);
        QVERIFY(dialog);
        dialog->password_input->setText(text);
        dialog->ok_button->click();
    };
}

// child processes of this test named dravex, zombies included: pid and state letter of each
QList<QPair<QString, QString>> dravex_children_states()
{
    QList<QPair<QString, QString>> children;
    const QString self = QString::number(getpid());
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/") + pid + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString line = QString::fromLocal8Bit(stat.readAll());
        const int close = line.lastIndexOf(QLatin1Char(')'));
        if (close < 0 || !line.contains(QStringLiteral("(dravex)")))
            continue;
        const QStringList rest = line.mid(close + 2).split(QLatin1Char(' '));
        if (rest.value(1) == self)
            children.append({pid, rest.value(0)});
    }
    return children;
}

int dravex_children()
{
    return dravex_children_states().size();
}

// A dravex child of this test that has sent its frame and waits for the reply: its device
// socket is open and it sleeps in poll (the library's wait for the reply) or between the reads
// of a poll. Before the frame goes out it reads the password from standard input (a poll, but
// no socket open yet) and probes the device (connect and close, no wait).
bool dravex_waiting_for_reply()
{
    for (const auto &child : dravex_children_states()) {
        if (child.second != QLatin1String("S"))
            continue;
        const QString &pid = child.first;
        bool socket_open = false;
        const QString fd_dir = QStringLiteral("/proc/") + pid + QStringLiteral("/fd/");
        for (const QString &fd : QDir(fd_dir).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            char target[64] = {};
            const ssize_t n = ::readlink(QFile::encodeName(fd_dir + fd).constData(), target,
                                         sizeof target - 1);
            socket_open = socket_open || (n > 0 && qstrncmp(target, "socket:", 7) == 0);
        }
        QFile call(QStringLiteral("/proc/") + pid + QStringLiteral("/syscall"));
        if (!socket_open || !call.open(QIODevice::ReadOnly))
            continue;
        // x86-64: poll, ppoll, nanosleep, clock_nanosleep
        const int number = QString::fromLatin1(call.readAll()).section(QLatin1Char(' '), 0, 0).toInt();
        if (number == 7 || number == 271 || number == 35 || number == 230)
            return true;
    }
    return false;
}

QStringList warnings;
QtMessageHandler previous_handler = nullptr;

void keep_warning(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        warnings << message;
    if (previous_handler && type != QtDebugMsg)
        previous_handler(type, context, message);
}

} // namespace

class Test_Usb_Shutdown : public QObject
{
    Q_OBJECT

private slots:
    void window_destroyed_while_dravex_runs_data();
    void window_destroyed_while_dravex_runs();
};

void Test_Usb_Shutdown::window_destroyed_while_dravex_runs_data()
{
    QTest::addColumn<QString>("phase");
    QTest::newRow("poll pass") << "pass";
    QTest::newRow("opening settings read") << "opening";
    QTest::newRow("apply") << "apply";
    QTest::newRow("refresh") << "refresh";
    QTest::newRow("clock") << "clock";
}

void Test_Usb_Shutdown::window_destroyed_while_dravex_runs()
{
    QFETCH(QString, phase);

    Usb_Session s(Usb_Session::Road::Dravex);
    // the library waits longer for a reply than the slow controller takes to give it
    QVERIFY2(s.start({}, 15000), qPrintable(s.error()));
    Box_Script boxes;
    MainWindow &w = *s.window;
    const Link_Status_Model *counter = w.link_status;
    const auto in_flight = [counter]() {
        return counter->requests_sent() > counter->responses_received();
    };
    // the request that waits for the slow controller when the window goes
    Logged_Request slow;

    if (phase == QLatin1String("opening")) {
        slow = {3, 0x5000, 100};
        QVERIFY(s.sim.fault(QStringLiteral("usb 3 0x5000 slow:8000")));
        s.press_connect();
        // the version, then the first settings chunk
        WAIT_VERIFY(w.usb_parts.settings_read->running() && counter->requests_sent() == 2
                                     && in_flight(),
                                 10000);
    } else {
        s.press_connect();
        QVERIFY(s.wait_polling(1));
        if (phase == QLatin1String("pass")) {
            slow = {4, 0x0200, 56};
            QVERIFY(s.sim.fault(QStringLiteral("usb 4 0x0200 slow:8000")));
            // the load block, third of a pass, asked after the fault was set
            QSignalSpy sent(w.usb_link, &Usb_Link::request_sent);
            WAIT_VERIFY(!sent.isEmpty() && w.usb_parts.poll->running()
                                         && counter->requests_sent() == 3 && in_flight(),
                                     10000);
        } else if (phase == QLatin1String("apply")) {
            slow = {16, 0x3068, 100};
            QVERIFY(s.sim.fault(QStringLiteral("usb 16 0x3068 slow:8000")));
            boxes.expect(QStringLiteral("Сохранение настроек"));
            boxes.expect(QString(), true, type_password(sim_password));
            w.settings_panel->apply_button->click();
            // the open and two chunks answered, the third chunk asked
            WAIT_VERIFY(w.usb_parts.operations->settings_write->running()
                                         && counter->requests_sent() == 4 && in_flight(),
                                     20000);
            QCOMPARE(Sim_Settings::writes(s.sim), (QList<QPair<int, int>>{{0x3000, 2}, {0x3004, 100}}));
        } else if (phase == QLatin1String("refresh")) {
            slow = {3, 0x5000, 100};
            QVERIFY(s.sim.fault(QStringLiteral("usb 3 0x5000 slow:8000")));
            boxes.expect(QStringLiteral("Обновить настройки"));
            w.settings_panel->refresh_button->click();
            WAIT_VERIFY(w.usb_parts.settings_read->running()
                                         && counter->requests_sent() == 2 && in_flight(),
                                     20000);
        } else if (phase == QLatin1String("clock")) {
            slow = {16, 0x4100, 5};
            QVERIFY(s.sim.fault(QStringLiteral("usb 16 0x4100 slow:8000")));
            boxes.expect(QString(), true, type_password(sim_password));
            w.time_widget->set_button->click();
            WAIT_VERIFY(w.usb_core->state()
                                             == Connection_Mode_Core::State::Operation_Running
                                         && counter->requests_sent() == 1 && in_flight(),
                                     20000);
        }
    }
    // the dravex run is under way and waits for the controller: its frame has gone out
    WAIT_VERIFY(dravex_children() >= 1, 5000);
    WAIT_VERIFY(dravex_waiting_for_reply(), 60000);
    const int logged_before = s.sim.log().size();

    warnings.clear();
    previous_handler = qInstallMessageHandler(keep_warning);
    boxes.expect(QStringLiteral("Подтверждение"));
    QVERIFY(w.close());
    QElapsedTimer clock;
    clock.start();
    s.window.reset();
    const qint64 destroy_ms = clock.elapsed();
    const qint64 gone_at = Sim_Process::monotonic_ms();
    // no dravex is left: the slow request's connection has ended without its answer
    const int left = dravex_children();
    const bool logged =
        wait_until([&]() { return s.sim.log().size() > logged_before; }, 6000);
    const qint64 slow_logged_ms = clock.elapsed();
    // events still queued for the objects that are gone
    run_events_for(200);
    qInstallMessageHandler(previous_handler);

    QVERIFY2(destroy_ms < 3000, qPrintable(QString::number(destroy_ms)));
    QCOMPARE(left, 0);
    QVERIFY2(logged, qPrintable(QString::number(slow_logged_ms)));
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    const QList<Sim_Process::Log_Entry> log = s.sim.log();
    QCOMPARE(log.size(), logged_before + 1);
    QCOMPARE((Logged_Request{log.last().function, log.last().address, log.last().count}), slow);
    QVERIFY(!log.last().answered);
    for (const Sim_Process::Log_Entry &e : log)
        QVERIFY2(e.ms <= gone_at, qPrintable(QString("request after the window: function %1 at %2")
                                                 .arg(e.function).arg(e.address)));
    // half an apply commits nothing
    QCOMPARE(Sim_Settings::status_value(s.sim, "commits"), 0);
    BOX_SCRIPT_CLEAN(boxes);
}

QTEST_MAIN(Test_Usb_Shutdown)

#include "test_usb_shutdown.moc"
