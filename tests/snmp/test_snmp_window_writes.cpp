// The SNMP writes end to end: the real main window, the real net-snmp tools against krd7-sim's
// agent, v2c and v3. "Применить" with a change on every tab sends exactly those sets (object,
// type and bytes in the simulator's log), in the forms' order, each at least 200 ms after the
// previous answer, and the settings read again show them; nothing changed: "Нет данных для
// записи"; a refused object: one box with its label, the rest written; an agent that falls
// silent mid-queue: one report in bounded time, nothing sent after it, the session usable. No
// password or community of the queue is an argument of any process, in the debug stream or in a
// file. The clock, the battery tests, the charge and the contactors: one set each, the live state
// following, the boxes of their own; between the settings read after a command and the next pass
// the buttons show the state last known and a click sends what its button names.

#include "app/Connection_Widget.h"
#include "app/MainWindow.h"
#include "app/Monitoring_Pass_Input_Widget.h"
#include "app/SNMP_Connection_Widget.h"
#include "journal/Battery_Tests_Page.h"
#include "journal/Battery_Tests_Settings.h"
#include "link/Controller_Text.h"
#include "link/Settings_Field_Table.h"
#include "link/Settings_File_Image.h"
#include "link/Settings_Model.h"
#include "parameters/Custom_Check_Box.h"
#include "parameters/General_Parameters_Tab.h"
#include "parameters/Parameters_Page.h"
#include "settings/AB_Widget.h"
#include "settings/General_Monitoring.h"
#include "settings/General_Settings_Widget.h"
#include "settings/Load_Widget.h"
#include "settings/Monitoring_Page.h"
#include "settings/SNMP_Monitoring_Widget.h"
#include "settings/Settings_Page.h"
#include "settings/Time_Widget.h"
#include "snmp/Snmp_Operations.h"
#include "snmp/Snmp_Set_Jobs.h"
#include "snmp/Snmp_Transport.h"
#include "support/Box_Script.h"
#include "support/Sim_Process.h"
#include "support/Wait_Until.h"
#include "tests/settings/Scenario_Settings.h"
#include "tests/settings/Tab_Edits.h"
#include "tests/snmp/Snmp_Scenario.h"
#include "widgets/CustomDoubleSpinBox.h"
#include "widgets/CustomSpinBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimeEdit>
#include <QtTest>

#include <cctype>

#include <unistd.h>

namespace {

// the debug stream of the whole run, for the secrets that must never reach it
QStringList debug_lines;
QtMessageHandler previous_handler = nullptr;

void keep_message(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    debug_lines << message;
    if (previous_handler)
        previous_handler(type, context, message);
}

// one set in the simulator's log: "<ms> set <object> <type> <value> <answer> [fault]"
struct Logged_Set
{
    qint64 ms = 0;
    QString object;
    QString type;
    QString value;
    QString answer;
};

QList<Logged_Set> sets_of(const QStringList &log)
{
    QList<Logged_Set> sets;
    for (const QString &line : log) {
        const QStringList w = line.split(QLatin1Char(' '));
        if (w.size() >= 6 && w[1] == QLatin1String("set"))
            sets.append({w[0].toLongLong(), w[2], w[3], w[4], w[5]});
    }
    return sets;
}

// what the simulator logs for a request "<object> <type> <value>" of the forms
QString logged_form(const QString &request)
{
    const QString object = request.section(QLatin1Char(' '), 0, 0);
    const QString type = request.section(QLatin1Char(' '), 1, 1);
    const QString value = request.section(QLatin1Char(' '), 2);
    if (type == QLatin1String("i"))
        return object + QStringLiteral(" int:") + value;
    const QByteArray bytes = type == QLatin1String("x") ? QByteArray::fromHex(value.toLatin1()) : value.toUtf8();
    if (Snmp_Command_Line::secret_object(object))
        return object + QStringLiteral(" secret:len=%1,sha256=").arg(bytes.size())
               + QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    return object + QStringLiteral(" hex:") + QString::fromLatin1(bytes.toHex());
}

QStringList logged_forms(const QList<Logged_Set> &sets)
{
    QStringList forms;
    for (const Logged_Set &s : sets)
        forms << s.object + QLatin1Char(' ') + s.value;
    return forms;
}

// the command lines of this process's children right now: the children each of its threads
// started, as the kernel lists them (no walk over every process of the machine, which the 1 ms
// sampler below would otherwise repeat a thousand times a second)
QStringList children_command_lines()
{
    QStringList lines;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(qint64(getpid()));
    for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(tasks + QLatin1Char('/') + task + QStringLiteral("/children"));
        if (!children.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &pid : children.readAll().split(' ')) {
            if (pid.trimmed().isEmpty())
                continue;
            QFile cmdline(QStringLiteral("/proc/") + QString::fromLatin1(pid.trimmed()) + QStringLiteral("/cmdline"));
            if (cmdline.open(QIODevice::ReadOnly)) {
                const QByteArray words = cmdline.readAll();
                if (!words.isEmpty())
                    lines << QString::fromUtf8(QByteArray(words).replace('\0', ' '));
            }
        }
    }
    return lines;
}

// the content holds the secret as a word of its own, not inside a longer run of letters and
// digits (a hash or a time in a log may hold "4321" by chance)
bool holds_word(const QByteArray &content, const QByteArray &secret)
{
    const auto word_byte = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    for (int at = content.indexOf(secret); at >= 0; at = content.indexOf(secret, at + 1)) {
        const int end = at + secret.size();
        if ((at == 0 || !word_byte(content[at - 1])) && (end >= content.size() || !word_byte(content[end])))
            return true;
    }
    return false;
}

// the files under a folder that hold any of these secrets, each with the secret it holds
QStringList files_holding(const QString &folder, const QList<QByteArray> &secrets)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.size() > 4 * 1024 * 1024 || !f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray content = f.readAll();
        for (const QByteArray &s : secrets)
            if (holds_word(content, s))
                found << f.fileName() + QLatin1Char(' ') + QString::fromUtf8(s);
    }
    return found;
}

} // namespace

class Test_Snmp_Window_Writes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void apply_every_tab_data();
    void apply_every_tab();
    void apply_nothing_refused_or_checked();
    void agent_silent_mid_queue();
    void clock_and_commands_data();
    void clock_and_commands();
    void commands_follow_what_the_buttons_show();
    void contactors_data();
    void contactors();
    void control_writes_refused();

private:
    void fill_page(MainWindow &w, const QString &kind);
    bool connect_snmp(MainWindow &w, const QString &kind);
    // a pass that started after the call has ended, with nothing waiting
    bool polled(MainWindow &w, int timeout_ms = 240000);
    // the operation the call starts has ended and the settings were read again
    bool reread_after(MainWindow &w, const std::function<void()> &start, int timeout_ms = 360000);
    // the same, and at the end of the first settings read after the operation, before the pass
    // that follows it, at_reread runs; reads: the settings reads to wait for
    bool reread_after(MainWindow &w, const std::function<void()> &start,
                      const std::function<void()> &at_reread, int reads = 1,
                      int timeout_ms = 360000);
    void accept_monitoring(MainWindow &w);
    QList<Logged_Set> sets() const { return sets_of(sim.snmp_log()); }

    Sim_Process sim;
    quint16 port = 0;
};

void Test_Snmp_Window_Writes::initTestCase()
{
    previous_handler = qInstallMessageHandler(keep_message);
    port = Snmp_Scenario::start_with_agent(sim);
    QVERIFY2(port != 0, qPrintable(sim.error()));
    qputenv("KRD7_DEVICE", sim.usb_path().toLocal8Bit());
}

void Test_Snmp_Window_Writes::init()
{
    // each function starts from the scenario, no fault set
    QCOMPARE(sim.control(QStringLiteral("reset")), QStringLiteral("ok"));
    debug_lines.clear();
}

void Test_Snmp_Window_Writes::cleanupTestCase()
{
    qInstallMessageHandler(previous_handler);
    sim.stop();
}

void Test_Snmp_Window_Writes::fill_page(MainWindow &w, const QString &kind)
{
    Snmp_Scenario::fill_connection_page(w.connection_widget->snmp_page, Snmp_Scenario::access(kind, port));
}

bool Test_Snmp_Window_Writes::polled(MainWindow &w, int timeout_ms)
{
    QObject watch;
    bool started = false, finished = false;
    connect(w.snmp_connection->core, &Connection_Mode_Core::pass_started, &watch,
            [&]() { started = true; });
    connect(w.snmp_connection->core, &Connection_Mode_Core::pass_finished, &watch,
            [&]() { finished = finished || started; });
    return wait_until([&]() { return finished && w.snmp_connection->polling_idle(); }, timeout_ms);
}

bool Test_Snmp_Window_Writes::connect_snmp(MainWindow &w, const QString &kind)
{
    // the steps of a chain back to back; the clock and the passes at a test's pace: every tool
    // run costs the machine a process
    w.snmp_connection->set_step_gap(1);
    w.snmp_transport->set_step_gap(1);
    w.snmp_transport->clock_gap_ms = 1000;
    w.snmp_connection->core->timing.pass_gap_ms = 50;
    fill_page(w, kind);
    w.connection_widget->snmp_page->connect_button->click();
    return w.snmp_connection->active() && polled(w);
}

bool Test_Snmp_Window_Writes::reread_after(MainWindow &w, const std::function<void()> &start,
                                           int timeout_ms)
{
    QSignalSpy established(w.snmp_connection, &Connection_Mode::established);
    start();
    return wait_until([&]() { return !established.isEmpty(); }, timeout_ms) && polled(w, timeout_ms);
}

bool Test_Snmp_Window_Writes::reread_after(MainWindow &w, const std::function<void()> &start,
                                           const std::function<void()> &at_reread, int reads,
                                           int timeout_ms)
{
    QObject watch;
    int established = 0;
    connect(w.snmp_connection, &Connection_Mode::established, &watch, [&]() {
        if (++established == 1)
            at_reread();
    });
    start();
    return wait_until([&]() { return established >= reads; }, timeout_ms) && polled(w, timeout_ms);
}

void Test_Snmp_Window_Writes::accept_monitoring(MainWindow &w)
{
    // the network and agent settings are edited after "Принять" under the SNMP warning
    w.monitoring_page->general_tab->accept_check->setChecked(true);
    w.monitoring_page->snmp_tab->accept_check->setChecked(true);
}

void Test_Snmp_Window_Writes::apply_every_tab_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("apply/v2c") << "v2c";
    QTest::newRow("apply/v3 SHA AES") << "SHA AES";
}

static QString mask_diff(const char *name, const QByteArray &a, const QByteArray &b)
{
    QString d = QString::fromLatin1(name);
    for (int k = 0; k < a.size(); ++k)
        if (a[k] != b[k])
            d += QStringLiteral(" @%1:%2/%3").arg(k).arg(quint8(a[k]), 0, 16).arg(quint8(b[k]), 0, 16);
    return d;
}

void Test_Snmp_Window_Writes::apply_every_tab()
{
    QFETCH(QString, kind);
    Box_Script boxes;
    MainWindow w;
    QVERIFY(connect_snmp(w, kind));
    accept_monitoring(w);

    // one edit on every tab, and the general tab's and the battery-test form's own, over what
    // the agent gave at the connection (the mask bits that carry no row are not among its objects)
    Settings_File_Image expected = w.settings_model->image;
    QCOMPARE(expected.field_bytes(Settings_Field_Table::field("float_voltage")),
             Scenario_Settings::image().field_bytes(Settings_Field_Table::field("float_voltage")));
    QStringList requests;
    w.settings_page->general_widget->description_edit->setText(QStringLiteral("Узел 7"));
    w.settings_page->general_widget->menu_password_edit->setText(QStringLiteral("4321"));
    requests << QStringLiteral("psDescription.0 x ")
                    + QString::fromLatin1(Controller_Text::bytes(QStringLiteral("Узел 7")).toHex())
             << QStringLiteral("psMenuPassword.0 s 4321");
    Tab_Edits::set_bytes(expected, "description", Controller_Text::encode(QStringLiteral("Узел 7"), 10));
    const QVector<Tab_Edit> edits = Tab_Edits::all();
    QStringList monitoring;
    for (const Tab_Edit &e : edits) {
        if (!e.end_to_end)
            continue;
        e.edit(*w.settings_page, *w.monitoring_page);
        (e.snmp_change ? e.snmp_change : e.change)(expected);
        (e.name.startsWith(QLatin1String("monitoring")) || e.name.startsWith(QLatin1String("SNMP"))
             ? monitoring : requests) << e.snmp;
    }
    w.battery_tests_page->settings_widget->short_end_voltage->setValue(44.10);
    requests << QStringLiteral("stShortTestVoltage.0 i 4410") << monitoring;
    Tab_Edits::set(expected, "short_test_end_voltage", 4410);

    // the secrets of this queue: never an argument, a debug line or in a file
    const QList<QByteArray> secrets{"Nw9Pas", "my comm", "Eng\"Pass\\1", "Opr#Priv9", "4321"};
    QStringList seen_lines;
    bool tools_seen = false;
    QTimer sampler;
    connect(&sampler, &QTimer::timeout, this, [&]() {
        for (const QString &line : children_command_lines()) {
            const QString program = QFileInfo(line.section(QLatin1Char(' '), 0, 0)).fileName();
            tools_seen = tools_seen || program == QLatin1String("snmpset") || program == QLatin1String("snmptest");
            seen_lines << line;
        }
    });
    sampler.start(1);

    const int logged_before = sets().size();
    boxes.expect(QStringLiteral("Сохранение настроек"), true);
    w.set_setting_widget_to_central();
    QVERIFY(reread_after(w, [&]() { w.settings_panel->apply_button->click(); }));
    sampler.stop();
    BOX_SCRIPT_CLEAN(boxes);
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen.first().text, QStringLiteral("Сохранить изменения?"));
    QCOMPARE(boxes.seen.first().kind, QStringLiteral("question"));

    // exactly the changed settings, in the forms' order, each answered, one at a time
    const QList<Logged_Set> logged = sets().mid(logged_before);
    QStringList expected_log;
    for (const QString &r : requests)
        expected_log << logged_form(r);
    // the tabs in the forms' order; the two monitoring tabs' sets as their builders make them
    QStringList logged_list = logged_forms(logged);
    const int head = expected_log.size() - monitoring.size();
    QCOMPARE(logged_list.mid(0, head), expected_log.mid(0, head));
    QStringList logged_tail = logged_list.mid(head);
    QStringList expected_tail = expected_log.mid(head);
    logged_tail.sort();
    expected_tail.sort();
    QCOMPARE(logged_tail, expected_tail);
    for (int k = 0; k < logged.size(); ++k) {
        QCOMPARE(logged[k].answer, QStringLiteral("DONE"));
        if (k > 0)
            QVERIFY2(logged[k].ms - logged[k - 1].ms >= Snmp_Set_Jobs::queue_gap_ms,
                     qPrintable(logged[k].object));
    }

    // the settings read again hold them (secrets read back as nothing)
    for (const Settings_Field &f : Settings_Field_Table::fields()) {
        if (f.is_secret() || !f.in_register_images())
            continue;
        QVERIFY2(w.settings_model->image.field_bytes(f) == expected.field_bytes(f), qPrintable(mask_diff(f.name, w.settings_model->image.field_bytes(f), expected.field_bytes(f))));
    }
    QVERIFY(w.settings_model->snmp_requests.isEmpty());

    QVERIFY(tools_seen);
    for (const QString &line : seen_lines)
        for (const QByteArray &s : secrets)
            QVERIFY2(!line.contains(QString::fromUtf8(s)), qPrintable(line));
    for (const QString &line : seen_lines) {
        QVERIFY(!line.contains(QStringLiteral("krd7-write")) && !line.contains(QStringLiteral("Krd7ShaAuth"))
                && !line.contains(QStringLiteral("Krd7ShaPriv")));
    }
    for (const QString &line : debug_lines)
        for (const QByteArray &s : secrets)
            QVERIFY2(!line.contains(QString::fromUtf8(s)), qPrintable(line));
    // no file of the program's, nor of the simulator's, holds them
    QCOMPARE(files_holding(QDir::homePath(), secrets), QStringList());
    for (const QString &run : QDir(QDir::tempPath()).entryList({QStringLiteral("krd7-snmp-*")}, QDir::Dirs))
        QCOMPARE(files_holding(QDir::tempPath() + QLatin1Char('/') + run, secrets), QStringList());
    QCOMPARE(files_holding(sim.snmp_log_path().section(QLatin1Char('/'), 0, -2), secrets), QStringList());

    w.connection_widget->snmp_page->disconnect_button->click();
    QVERIFY(wait_until([&]() { return !w.snmp_connection->active(); }, 120000));
}

void Test_Snmp_Window_Writes::apply_nothing_refused_or_checked()
{
    Box_Script boxes;
    MainWindow w;
    QVERIFY(connect_snmp(w, "v2c"));
    w.set_setting_widget_to_central();

    // nothing changed: told, nothing sent, the poll goes on
    boxes.expect(QStringLiteral("Настройки"), true);
    w.settings_panel->apply_button->click();
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen.last().text, QStringLiteral("Нет данных для записи"));
    QCOMPARE(boxes.seen.last().kind, QStringLiteral("information"));
    QVERIFY(w.snmp_connection->polling_idle());

    // a check of an enabled editor refuses before anything is built or asked
    accept_monitoring(w);
    w.monitoring_page->general_tab->password_edit->setText(QStringLiteral("abcde"));
    w.settings_page->ab_widget->capacity_spin->setValue(350);
    boxes.expect(QStringLiteral("Ошибка"), true);
    w.settings_panel->apply_button->click();
    QCOMPARE(boxes.seen.last().text, QStringLiteral("Новый пароль мониторинга должен содержать 6 символов"));
    QVERIFY(w.settings_model->snmp_requests.isEmpty());
    // the same editor disabled: not checked (and not sent)
    w.monitoring_page->general_tab->accept_check->setChecked(false);
    QVERIFY(!w.monitoring_page->general_tab->password_edit->isEnabled());

    // "Нет": nothing sent, nothing kept
    boxes.expect(QStringLiteral("Сохранение настроек"), false);
    w.settings_panel->apply_button->click();
    QVERIFY(w.settings_model->snmp_requests.isEmpty());
    QVERIFY(polled(w));
    QVERIFY(sets().isEmpty());

    // a refused object: one box naming it, the rest written
    QCOMPARE(sim.control(QStringLiteral("fault snmp stGroupCapacity refuse:wrong-value")), QStringLiteral("ok"));
    w.settings_page->ab_widget->charge_current_spin->setValue(0.29);
    boxes.expect(QStringLiteral("Сохранение настроек"), true);
    boxes.expect(QStringLiteral("Ошибка"), true);
    QVERIFY(reread_after(w, [&]() { w.settings_panel->apply_button->click(); }));
    BOX_SCRIPT_CLEAN(boxes);
    QCOMPARE(boxes.seen.last().text,
             QStringLiteral("Данные не записаны\nЗначение: Емкость одной группы АБ - не записано\n"
                            "Проверьте уровень доступа"));
    QCOMPARE(boxes.seen.last().kind, QStringLiteral("critical"));
    const QList<Logged_Set> logged = sets();
    QCOMPARE(logged.size(), 2);
    QCOMPARE(logged[0].object + ' ' + logged[0].answer, QStringLiteral("stGroupCapacity.0 wrong-value"));
    QCOMPARE(logged[1].object + ' ' + logged[1].answer, QStringLiteral("stChargeCurrentLimit.0 DONE"));
    // the settings read again show what the controller holds
    QCOMPARE(w.settings_model->image.value("charge_current_limit"), qint64(29));
    QCOMPARE(w.settings_model->image.value("group_capacity"),
             Scenario_Settings::image().value("group_capacity"));
    QCOMPARE(w.settings_page->ab_widget->capacity_spin->value(),
             int(Scenario_Settings::image().value("group_capacity")));
}

void Test_Snmp_Window_Writes::agent_silent_mid_queue()
{
    Box_Script boxes;
    MainWindow w;
    QVERIFY(connect_snmp(w, "v2c"));
    // the tools' whole wait for the writes: one try of 1 s
    w.snmp_transport->timeout_seconds = 1;
    w.snmp_transport->retries = 0;
    w.settings_page->ab_widget->capacity_spin->setValue(350);
    w.settings_page->ab_widget->charge_current_spin->setValue(0.29);
    w.settings_page->load_widget->device_count_spin->setValue(20);
    QCOMPARE(sim.control(QStringLiteral("fault snmp stChargeCurrentLimit silent")), QStringLiteral("ok"));

    // once told, the agent answers again
    qint64 told_ms = 0;
    connect(w.snmp_connection, &Connection_Mode::settings_written, this, [&]() {
        told_ms = Sim_Process::monotonic_ms();
        QCOMPARE(sim.control(QStringLiteral("clear")), QStringLiteral("ok"));
    });
    boxes.expect(QStringLiteral("Сохранение настроек"), true);
    boxes.expect(QStringLiteral("Ошибка"), true);
    w.set_setting_widget_to_central();
    QVERIFY(reread_after(w, [&]() { w.settings_panel->apply_button->click(); }));
    BOX_SCRIPT_CLEAN(boxes);
    QCOMPARE(boxes.seen.size(), 2);
    QCOMPARE(boxes.seen.last().text,
             QStringLiteral("Нет ответа от контроллера\nЗапись не подтверждена:\n"
                            "Зарядный ток АБ\nКоличество аппаратов защиты нагрузки"));
    // nothing sent after the set without an answer, told within the first answer, the gap,
    // the tools' whole wait and 10 s
    const QList<Logged_Set> logged = sets();
    QCOMPARE(logged.first().object + ' ' + logged.first().answer, QStringLiteral("stGroupCapacity.0 DONE"));
    for (const Logged_Set &s : logged)
        QVERIFY2(s.object != QLatin1String("stLoadFusesNumber.0"), qPrintable(s.object));
    QVERIFY(told_ms > 0);
    QVERIFY2(told_ms - logged.first().ms <= Snmp_Set_Jobs::queue_gap_ms + 1000 + 10000,
             qPrintable(QString::number(told_ms - logged.first().ms)));

    // the session goes on: the settings as the controller holds them, another apply written
    QVERIFY(w.snmp_connection->active());
    QCOMPARE(w.settings_model->image.value("group_capacity"), qint64(350));
    QCOMPARE(w.settings_model->image.value("load_device_count"),
             Scenario_Settings::image().value("load_device_count"));
    w.settings_page->load_widget->device_count_spin->setValue(20);
    boxes.expect(QStringLiteral("Сохранение настроек"), true);
    QVERIFY(reread_after(w, [&]() { w.settings_panel->apply_button->click(); }));
    BOX_SCRIPT_CLEAN(boxes);
    QCOMPARE(sets().last().object + ' ' + sets().last().answer, QStringLiteral("stLoadFusesNumber.0 DONE"));
    QCOMPARE(w.settings_model->image.value("load_device_count"), qint64(20));
}

void Test_Snmp_Window_Writes::clock_and_commands_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("controls/v2c") << "v2c";
    QTest::newRow("controls/v3 MD5 DES") << "MD5 DES";
}

void Test_Snmp_Window_Writes::clock_and_commands()
{
    QFETCH(QString, kind);
    Box_Script boxes;
    MainWindow w;
    QVERIFY(connect_snmp(w, kind));

    // the clock as the editors show it, with no question: one set, the controller's clock
    // follows
    w.time_widget->date_edit->setDate(QDate(2025, 2, 1));
    w.time_widget->time_edit->setTime(QTime(3, 4, 5));
    int logged = sets().size();
    QVERIFY(reread_after(w, [&]() { w.time_widget->set_button->click(); }));
    QVERIFY(boxes.seen.isEmpty());
    QList<Logged_Set> now = sets().mid(logged);
    QCOMPARE(logged_forms(now), QStringList{logged_form(QStringLiteral("psTime.0 s 01022025030405"))});
    const QDateTime shown = QDateTime::fromString(w.time_widget->controller_clock->text(),
                                                  QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    QVERIFY2(qAbs(shown.secsTo(QDateTime(QDate(2025, 2, 1), QTime(3, 4, 5)))) <= 120,
             qPrintable(w.time_widget->controller_clock->text()));

    // every procedure started and stopped: one set each, the box of the echo, the
    // controller's state on the pages
    Battery_Tests_Settings *form = w.battery_tests_page->settings_widget;
    General_Parameters_Tab *general = w.parameters_page->general_tab;
    const struct
    {
        QPushButton *button;
        const char *set;
        const char *title;
        const char *text;
        const char *procedures; // equalizing, standard, short
    } steps[] = {
        {form->start_standart_button, "psTestControl.0 i 1", "Запуск теста",
         "Стандартный батарейный тест запущен", "ok 0,1,0"},
        {form->stop_standart_button, "psTestControl.0 i 0", "Остановка теста",
         "Стандартный батарейный тест остановлен", "ok 0,0,0"},
        {form->start_short_button, "psShortTestControl.0 i 1", "Запуск теста",
         "Короткий батарейный тест запущен", "ok 0,0,1"},
        {form->stop_short_button, "psShortTestControl.0 i 0", "Остановка теста",
         "Короткий батарейный тест остановлен", "ok 0,0,0"},
        {general->equalize_button, "psEqChargeControl.0 i 1", "Выравнивающий заряд",
         "Выравнивающий заряд запущен", "ok 1,0,0"},
        {general->equalize_button, "psEqChargeControl.0 i 0", "Выравнивающий заряд",
         "Выравнивающий заряд остановлен", "ok 0,0,0"},
    };
    for (const auto &step : steps) {
        // the button as the controller's state leaves it
        QVERIFY2(wait_until([&]() { return step.button->isEnabled(); }, 120000),
                 step.text);
        boxes.expect(QString::fromUtf8(step.title), true);
        logged = sets().size();
        QVERIFY(reread_after(w, [&]() { step.button->click(); }));
        BOX_SCRIPT_CLEAN(boxes);
        QCOMPARE(boxes.seen.last().text, QString::fromUtf8(step.text));
        QCOMPARE(boxes.seen.last().kind, QStringLiteral("information"));
        now = sets().mid(logged);
        QCOMPARE(logged_forms(now), QStringList{logged_form(QString::fromUtf8(step.set))});
        QCOMPARE(sim.control(QStringLiteral("procedures")), QLatin1String(step.procedures));
    }
    // the pages follow the controller: nothing runs
    QVERIFY(form->start_standart_button->isEnabled() && !form->stop_standart_button->isEnabled());
    QCOMPARE(general->equalize_button->text(), QStringLiteral("Запустить выравнивающий заряд"));
    QCOMPARE(boxes.seen.size(), 6);
}

void Test_Snmp_Window_Writes::commands_follow_what_the_buttons_show()
{
    // Between the settings read after a command and the next pass the buttons show the
    // controller's state as last known, and a click sends the command its button names.
    Box_Script boxes;
    MainWindow w;
    QVERIFY(connect_snmp(w, "v2c"));
    Battery_Tests_Settings *form = w.battery_tests_page->settings_widget;
    General_Parameters_Tab *general = w.parameters_page->general_tab;
    // start std, stop std, start short, stop short
    const auto shown = [form]() {
        QString got;
        for (QPushButton *b : {form->start_standart_button, form->stop_standart_button,
                               form->start_short_button, form->stop_short_button})
            got += b->isEnabled() ? '1' : '0';
        return got;
    };
    QVERIFY(wait_until([&]() { return shown() == "1010" && general->equalize_button->isEnabled(); },
                       120000));

    // the charge started, then the button clicked before the next pass: it names the stop and
    // sends it; the mirror after a stop
    const struct
    {
        const char *first;   // the set of the first click
        const char *caption; // the caption the second click sees
        const char *second;  // the set it sends
        const char *procedures;
    } rounds[] = {
        {"psEqChargeControl.0 i 1", "Остановить выравнивающий заряд", "psEqChargeControl.0 i 0",
         "ok 0,0,0"},
        {"psEqChargeControl.0 i 0", "Запустить выравнивающий заряд", "psEqChargeControl.0 i 1",
         "ok 1,0,0"},
    };
    for (const auto &round : rounds) {
        if (QLatin1String(round.first).endsWith('0')) {
            // the charge running, as a pass has told it
            boxes.expect(QStringLiteral("Выравнивающий заряд"), true);
            QVERIFY(reread_after(w, [&]() { general->equalize_button->click(); }));
            QVERIFY(wait_until([&]() { return general->equalize_running; }, 120000));
        }
        QString caption;
        boxes.expect(QStringLiteral("Выравнивающий заряд"), true);
        boxes.expect(QStringLiteral("Выравнивающий заряд"), true);
        const int logged = sets().size();
        QVERIFY(reread_after(
            w, [&]() { general->equalize_button->click(); },
            [&]() {
                // as a person would: on a turn of the event loop after the read's end
                QTimer::singleShot(0, general, [&]() {
                    caption = general->equalize_button->text();
                    general->equalize_button->click();
                });
            },
            2));
        QCOMPARE(caption, QString::fromUtf8(round.caption));
        QCOMPARE(logged_forms(sets().mid(logged)),
                 (QStringList{logged_form(QString::fromUtf8(round.first)),
                              logged_form(QString::fromUtf8(round.second))}));
        QCOMPARE(sim.control(QStringLiteral("procedures")), QLatin1String(round.procedures));
    }

    // the standard test started (the charge runs on): no start usable until the pass tells
    // the rest
    QString at_reread;
    boxes.expect(QStringLiteral("Запуск теста"), true);
    QVERIFY(reread_after(w, [&]() { form->start_standart_button->click(); },
                         [&]() { at_reread = shown(); }));
    QCOMPARE(at_reread, QStringLiteral("0000"));
    QVERIFY(wait_until([&]() { return shown() == "0100"; }, 120000));
    QCOMPARE(sim.control(QStringLiteral("procedures")), QStringLiteral("ok 1,1,0"));
    BOX_SCRIPT_CLEAN(boxes);
}

void Test_Snmp_Window_Writes::contactors_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("contactors/v2c") << "v2c";
    QTest::newRow("contactors/v3 SHA only") << "SHA only";
}

void Test_Snmp_Window_Writes::contactors()
{
    QFETCH(QString, kind);
    Box_Script boxes;
    MainWindow w;
    QVERIFY(connect_snmp(w, kind));
    General_Parameters_Tab *general = w.parameters_page->general_tab;
    const QString question = QStringLiteral("Ручное управление контакторами");
    const int all = sim.control(QStringLiteral("contactors")).mid(3).toInt();
    // BLVD and LLVD1 are installed and closed; each opened and closed again by hand
    for (int k = 0; k < 2; ++k) {
        for (const bool open : {true, false}) {
            Custom_Check_Box *box = general->hand_control_boxes[k];
            QVERIFY(wait_until([&]() { return box->isEnabled() && box->isChecked() == open; }, 120000));
            boxes.expect(question, true);
            const int logged = sets().size();
            QVERIFY(reread_after(w, [&]() {
                QTest::mousePress(box, Qt::LeftButton);
                QTest::mouseRelease(box, Qt::LeftButton);
            }));
            BOX_SCRIPT_CLEAN(boxes);
            const QString object = QStringLiteral("psContactor%1State.0").arg(k == 0 ? "BLVD" : "L1VD");
            QCOMPARE(logged_forms(sets().mid(logged)),
                     QStringList{logged_form(object + (open ? " i 1" : " i 0"))});
            const int mask = sim.control(QStringLiteral("contactors")).mid(3).toInt();
            QCOMPARE(bool(mask >> k & 1), !open);
            // the switch shows the controller's position once read again
            QVERIFY(wait_until([&]() { return box->isChecked() == !open; }, 120000));
        }
    }
    QCOMPARE(sim.control(QStringLiteral("contactors")).mid(3).toInt(), all);
    // "Нет": the switch stays, nothing is sent
    Custom_Check_Box *box = general->hand_control_boxes[0];
    const int logged = sets().size();
    boxes.expect(question, false);
    QTest::mousePress(box, Qt::LeftButton);
    QTest::mouseRelease(box, Qt::LeftButton);
    QVERIFY(box->isChecked());
    QVERIFY(polled(w));
    QCOMPARE(sets().size(), logged);
    // only the questions were shown
    for (const Modal_Request &r : boxes.seen)
        QCOMPARE(r.title, question);
    BOX_SCRIPT_CLEAN(boxes);
}

void Test_Snmp_Window_Writes::control_writes_refused()
{
    Box_Script boxes;
    MainWindow w;
    QVERIFY(connect_snmp(w, "v2c"));
    for (const char *fault : {"snmp psTime refuse:wrong-value 1", "snmp psTestControl refuse:resource-unavailable 1",
                              "snmp psContactorBLVDState refuse:wrong-value 1"})
        QCOMPARE(sim.control(QStringLiteral("fault ") + QLatin1String(fault)), QStringLiteral("ok"));

    boxes.expect(QStringLiteral("Ошибка"), true);
    QVERIFY(reread_after(w, [&]() { w.time_widget->set_button->click(); }));
    QCOMPARE(boxes.seen.last().text, QStringLiteral("Дата и время не установлены"));
    QCOMPARE(boxes.seen.last().kind, QStringLiteral("critical"));

    Battery_Tests_Settings *form = w.battery_tests_page->settings_widget;
    QVERIFY(wait_until([&]() { return form->start_standart_button->isEnabled(); }, 120000));
    boxes.expect(QStringLiteral("Ошибка"), true);
    QVERIFY(reread_after(w, [&]() { form->start_standart_button->click(); }));
    QCOMPARE(boxes.seen.last().text, QStringLiteral("Ошибка. Проверьте подключение"));
    QCOMPARE(boxes.seen.last().kind, QStringLiteral("information"));
    QCOMPARE(sim.control(QStringLiteral("procedures")), QStringLiteral("ok 0,0,0"));

    Custom_Check_Box *box = w.parameters_page->general_tab->hand_control_boxes[0];
    QVERIFY(wait_until([&]() { return box->isEnabled() && box->isChecked(); }, 120000));
    boxes.expect(QStringLiteral("Ручное управление контакторами"), true);
    boxes.expect(QStringLiteral("Управление контакторами"), true);
    QVERIFY(reread_after(w, [&]() {
        QTest::mousePress(box, Qt::LeftButton);
        QTest::mouseRelease(box, Qt::LeftButton);
    }));
    QCOMPARE(boxes.seen.last().text, QStringLiteral("Ошибка. Положение контактора не изменено"));
    QCOMPARE(boxes.seen.last().kind, QStringLiteral("critical"));
    // the switch shows the controller's position again: still closed
    QVERIFY(wait_until([&]() { return box->isChecked(); }, 120000));
    BOX_SCRIPT_CLEAN(boxes);
    QCOMPARE(boxes.seen.size(), 4);
    QVERIFY(w.snmp_connection->active());
}

QTEST_MAIN(Test_Snmp_Window_Writes)
#include "test_snmp_window_writes.moc"
