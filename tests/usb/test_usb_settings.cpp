// The settings and clock operations of the USB mode through the real main window, its USB link a
// link to the simulated controller in the test process. Apply with the right and a
// wrong password and with a chunk lost on the way, "Обновить" in the middle of a pass, the clock
// set from the date-and-time page, settings files saved and loaded through the dock's buttons,
// the general tab's revert, "Отключиться" while an operation waits or runs. Each operation must
// wait for the running pass (a refresh: the running block) and the poll must run again after it.

#include "usb/Usb_Session.h"

#include "app/Connection_Widget.h"
#include "app/MainWindow.h"
#include "app/Monitoring_Pass_Input_Widget.h"
#include "app/Password_Input_Dialog.h"
#include "app/USB_Connection_Widget.h"
#include "journal/Battery_Tests_Page.h"
#include "link/Controller_Text.h"
#include "link/Link_Status_Model.h"
#include "app/Read_Settings_Block.h"
#include "link/Settings_Field_Table.h"
#include "link/Settings_File.h"
#include "link/Settings_File_Image.h"
#include "link/Settings_Read_Image.h"
#include "link/Register_Link.h"
#include "app/Write_Settings_Block.h"
#include "parameters/Input_Register_Map.h"
#include "parameters/Parameters_Page.h"
#include "parameters/Poll_Block_Table.h"
#include "parameters/Read_Parameters_Block.h"
#include "settings/General_Settings_Widget.h"
#include "settings/Monitoring_Page.h"
#include "settings/Settings_Page.h"
#include "settings/Sim_Settings.h"
#include "settings/Time_Widget.h"
#include "support/Box_Script.h"
#include "support/Connected_Pages.h"
#include "support/Wait_Until.h"
#include "widgets/CustomComboBox.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDockWidget>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QTimer>
#include <QtTest>

namespace {

// The password the simulated controller accepts; the other strings are the exact texts of the
// message boxes the window shows.
const QString sim_password = QStringLiteral("T3st01"); // the scenario's monitoring password
const QString no_connection = QStringLiteral("Нет соединения с контроллером");
const QString refused_text =
    QStringLiteral("Данные на записаны\nУбедитесь что пароль мониторинга введен верно");
const QString wrong_length = QStringLiteral("Неверно указан пароль мониторинга для записи настроек");

// Each logged request is {function, start address, register count}, the same order used when
// plain_write_requests and the rectifier block build theirs; these single requests are what the
// tests search for in the simulator's log.
const Logged_Request version_request{4, 1, 1};
const Logged_Request heartbeat_request{4, 0, 17};
const Logged_Request open_request{3, 0x4000, 2};
const Logged_Request close_request{16, 0x4000, 6};
const Logged_Request clock_request{16, 0x4100, 5};

// the chunks of a write that carries no secret field
QList<Logged_Request> plain_write_requests()
{
    QList<Logged_Request> out;
    // Thirteen chunks in the order they go out, each as {address, count}; the first runs are back
    // to back, e.g. 0x3004 + 100 = 0x3068. With the open and the close a write is 15 exchanges,
    // which is why the counter reads "015/015".
    const QList<QPair<int, int>> chunks = {
        {0x3000, 2},   {0x3004, 100}, {0x3068, 100}, {0x30CC, 100}, {0x3130, 100},
        {0x3194, 100}, {0x31F8, 100}, {0x325C, 63},  {0x329E, 61},  {0x32E5, 39},
        {0x3316, 5},   {0x3325, 5},   {0x3334, 61}};
    for (const auto &c : chunks)
        out.append({16, c.first, c.second});
    return out;
}

// until a pass has finished the step that reads this live block
bool wait_step(MainWindow &w, Live_Block key, int timeout_ms = 10000)
{
    // The spy is created inside the call, so only steps that finish after it count. Each wait uses
    // the remaining time, kept at 1 ms or more, and every new entry is scanned. It returns true at
    // the first step for key, or false once the deadline has passed.
    QSignalSpy steps(w.usb_parts.poll, &Read_Parameters_Block::step_finished);
    QDeadlineTimer deadline(timeout_ms);
    int seen = 0;
    while (steps.wait(int(qMax<qint64>(1, deadline.remainingTime())))) {
        for (; seen < steps.size(); ++seen)
            if (steps[seen].first().value<Live_Block>() == key)
                return true;
        if (deadline.hasExpired())
            break;
    }
    return false;
}

// presses the button while request `number` of a poll pass (counted from 1, as the exchange
// counter counts) is running
bool click_while_pass_asks(MainWindow &w, int number, QAbstractButton *button, int timeout_ms = 10000)
{
    // A nested event loop that runs until the click or the timeout. The connection is queued, so
    // the check runs after request_sent has returned. By then the pass already holds that request
    // as its running one. The click is done once, when the poll is running and the link's sent
    // counter equals number.
    QEventLoop loop;
    bool clicked = false;
    // queued: the pass has taken the request as its running one when this comes
    QObject::connect(w.usb_link, &Register_Link::request_sent, &loop, [&]() {
        if (!clicked && w.usb_parts.poll->running()
            && w.link_status->requests_sent() == number) {
            clicked = true;
            button->click();
            loop.quit();
        }
    }, Qt::QueuedConnection);
    // Without this the loop would never quit if the numbered request is never sent; the function
    // then returns false.
    QTimer::singleShot(timeout_ms, &loop, &QEventLoop::quit);
    loop.exec();
    return clicked;
}

const Settings_Field &field(const char *name)
{
    return Settings_Field_Table::field(name);
}

// a person types the password into the dialog and presses "OK"
std::function<void(QDialog *)> type_password(const QString &text)
{
    return [text](QDialog *d) {
        auto *dialog = qobject_cast<Password_Input_Dialog *>(d);
        QVERIFY(dialog);
        dialog->password_input->setText(text);
        dialog->ok_button->click();
    };
}

// the file dialog is answered with this path
std::function<void(QDialog *)> choose_file(const QString &path, QString *proposed = nullptr)
{
    // Checks that the dialog offers only the *.krd7set filter. It stores the file the dialog first
    // proposed, if asked to, before replacing the selection with path.
    return [path, proposed](QDialog *d) {
        auto *dialog = qobject_cast<QFileDialog *>(d);
        QVERIFY(dialog);
        QCOMPARE(dialog->nameFilters(), QStringList{QStringLiteral("*.krd7set")});
        if (proposed)
            *proposed = dialog->selectedFiles().value(0);
        dialog->selectFile(path);
    };
}




// Searches from the end and returns -1 when the request is absent. The heartbeat and version
// requests recur with every pass or read, so the last one is the one that matters.
int last_index_of(const QList<Logged_Request> &log, const Logged_Request &r)
{
    for (int i = log.size() - 1; i >= 0; --i)
        if (log[i] == r)
            return i;
    return -1;
}

// the scenario's settings as the controller sends them, with a change applied
QByteArray scenario_image_with(const std::function<void(Settings_File_Image &)> &change)
{
    // Decode, change and re-encode, so the result compares byte for byte with program_image and
    // with the image the simulator holds.
    Settings_File_Image image;
    Settings_Read_Image::decode(Usb_Session::scenario_read_image(), image);
    change(image);
    return Settings_Read_Image::encode(image);
}

QByteArray program_image(MainWindow &w)
{
    return Settings_Read_Image::encode(w.read_settings_block->settings_image);
}

QByteArray read_file(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives an empty array, so later size checks fail instead of
    // crashing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Kept at namespace scope because a plain function used as a Qt message handler cannot capture
// anything; it is cleared before each install.
QStringList debug_lines;

void keep_debug_line(QtMsgType, const QMessageLogContext &, const QString &message)
{
    debug_lines << message;
}

// what the general tab shows, for comparing before and after
struct General_Tab_State
{
    QString serial, description, time_zone, menu_password;
    bool summer = false;

    // Takes a snapshot of the five values shown, so states before and after an action can be
    // compared; text() joins them with '|' only for failure messages.
    static General_Tab_State of(const General_Settings_Widget *tab)
    {
        return {tab->serial_edit->text(), tab->description_edit->text(),
                tab->time_zone_combo->currentText(), tab->menu_password_edit->text(),
                tab->summer_time_check->isChecked()};
    }
    bool operator==(const General_Tab_State &o) const
    {
        return serial == o.serial && description == o.description && time_zone == o.time_zone
            && menu_password == o.menu_password && summer == o.summer;
    }
    QString text() const
    {
        return QStringList{serial, description, time_zone, menu_password,
                           summer ? "summer" : "winter"}
            .join('|');
    }
};

} // namespace

// Drives the USB mode through the real main window. A fresh Usb_Session is made for each test
// function, and the order of requests is checked in the simulator's log.
class Test_Usb_Settings : public QObject
{
    Q_OBJECT

    General_Settings_Widget *general(MainWindow &w) { return w.settings_page->general_widget; }

    // connected, the settings read, one pass over
    bool connect_session(Usb_Session &s, const QStringList &faults = {}, int read_timeout_ms = 300)
    {
        // Starts the session with the given fault rules and reply wait (300 ms by default),
        // presses connect and waits for one whole pass; on failure the session's error goes to the
        // warning stream.
        if (!s.start(faults, read_timeout_ms)) {
            qWarning("%s", qPrintable(s.error()));
            return false;
        }
        s.press_connect();
        return s.wait_polling(1);
    }

    // an operation has ended when the settings read after it is over and a pass has run again
    bool wait_reread_and_poll(Usb_Session &s, QSignalSpy &reads, int timeout_ms = 60000)
    {
        // The reads spy must be made before the operation starts. The read and the following pass
        // each get the full timeout, so the worst case is twice timeout_ms.
        return wait_until([&]() { return reads.count() > 0; }, timeout_ms)
               && s.wait_polling(1, timeout_ms);
    }

    // the log around one operation that began at log index op: the complete pass before it,
    // the settings read after it (from index after), then a pass again
    void check_slotted_between_passes(const QList<Logged_Request> &log, int op, int after)
    {
        // A pass is 43 requests and a settings read is 10. For example, an operation opened at log
        // index 100 needs indices 57 to 99 to be one whole pass; from after come 10 read requests
        // and then 43 more of a pass.
        QVERIFY2(op >= 43, qPrintable(Usb_Session::describe(log)));
        QCOMPARE(Usb_Session::describe(log.mid(op - 43, 43)),
                 Usb_Session::describe(Usb_Session::pass_requests()));
        QCOMPARE(Usb_Session::describe(log.mid(after, 10)),
                 Usb_Session::describe(Usb_Session::connect_requests()));
        QCOMPARE(Usb_Session::describe(log.mid(after + 10, 43)),
                 Usb_Session::describe(Usb_Session::pass_requests()));
    }

private slots:
    void apply_writes_exactly_the_change();
    void wrong_password_is_refused_and_asked_again_data();
    void wrong_password_is_refused_and_asked_again();
    void chunk_lost_mid_write_changes_nothing();
    void refusals_before_the_write_leave_the_poll_alone_data();
    void refusals_before_the_write_leave_the_poll_alone();
    void refresh_cuts_the_pass_and_replaces_edits();
    void clock_set_from_the_editors_and_the_computer();
    void clock_refused_without_the_password_data();
    void clock_refused_without_the_password();
    void settings_file_saved_and_loaded();
    void bad_settings_files_change_nothing();
    void general_tab_revert();
    void disconnect_while_an_operation_waits_data();
    void disconnect_while_an_operation_waits();
    void disconnect_while_an_operation_runs_data();
    void disconnect_while_an_operation_runs();
    void refresh_between_the_chunks_of_a_block();
};

void Test_Usb_Settings::apply_writes_exactly_the_change()
{
    Usb_Session s;
    QVERIFY(connect_session(s));
    Box_Script boxes;
    MainWindow &w = *s.window;
    General_Settings_Widget *tab = general(w);

    // the dock on the settings page, its buttons usable while connected
    w.set_setting_widget_to_central();
    QVERIFY(!w.settings_dock->isHidden());
    QVERIFY(w.settings_panel->apply_button->isEnabled());
    QVERIFY(w.settings_panel->refresh_button->isEnabled());

    // the tab shows the controller's settings; nothing to revert yet
    QCOMPARE(tab->description_edit->text(), QStringLiteral("ЭПУ-48 АТ"));
    QCOMPARE(tab->time_zone_combo->currentText(), QStringLiteral("+03:00"));
    QVERIFY(!tab->revert_button->isEnabled());

    // Later the image is expected to store this zone as code 23, and the poll then reports
    // time_zone 23.
    tab->time_zone_combo->setCurrentIndex(71); // +05:45
    tab->description_edit->setText(QStringLiteral("Щит 7"));
    QVERIFY(tab->revert_button->isEnabled());

    boxes.expect(QStringLiteral("Сохранение настроек"));
    boxes.expect(QString(), true, type_password(sim_password));
    QSignalSpy reads(w.read_settings_block, &Read_Settings_Block::read_finish);
    int passes_at_write_finish = -1;
    QString counter_at_write_finish;
    connect(w.write_settings_block, &Write_Settings_Block::write_finish, this, [&]() {
        passes_at_write_finish = s.passes_ended;
        counter_at_write_finish = w.exchange_counter_label->text();
    });
    debug_lines.clear();
    // The previous handler is restored before QVERIFY(done), because a failing QVERIFY returns at
    // once and would leave the capturing handler installed.
    const QtMessageHandler previous = qInstallMessageHandler(keep_debug_line);

    // "Применить" in the middle of a pass
    QVERIFY(wait_step(w, Live_Block::General_Information));
    const int passes_at_click = s.passes_ended;
    w.settings_panel->apply_button->click();

    // the working lock at once; the pass runs on
    QVERIFY(!any_page_enabled(w));
    QVERIFY(w.write_indicator_timer->isActive());
    QCOMPARE(w.write_indicator_timer->interval(), 500);
    // The question and the password dialog are both answered inside click(), so both are already
    // recorded when it returns.
    QCOMPARE(boxes.seen.size(), 2);
    QCOMPARE(boxes.seen[0].kind, QStringLiteral("question"));
    QCOMPARE(boxes.seen[0].text, QStringLiteral("Сохранить изменения?"));
    QCOMPARE(boxes.seen[0].buttons, (QStringList{"Да", "Нет"}));
    QCOMPARE(boxes.seen[1].kind, QStringLiteral("dialog"));
    QVERIFY(w.settings_panel->password_entered);

    const bool done = wait_reread_and_poll(s, reads);
    qInstallMessageHandler(previous);
    QVERIFY(done);
    BOX_SCRIPT_CLEAN(boxes);
    QCOMPARE(boxes.seen.size(), 2);

    // the write began when the running pass had ended, and no pass ran in between; the counter
    // showed its own exchanges: the open, 13 chunks and the close
    QCOMPARE(passes_at_write_finish, passes_at_click + 1);
    QCOMPARE(counter_at_write_finish, QStringLiteral("015/015"));
    const QList<Logged_Request> log = s.requests();
    const int open = last_index_of(log, open_request);
    QVERIFY(open > 0);
    const QList<Logged_Request> write = QList<Logged_Request>{open_request} + plain_write_requests()
                                     + QList<Logged_Request>{close_request};
    QCOMPARE(Usb_Session::describe(log.mid(open, write.size())), Usb_Session::describe(write));
    check_slotted_between_passes(log, open, open + write.size());

    // the controller holds exactly the change, read back and shown
    const QByteArray expected = scenario_image_with([](Settings_File_Image &image) {
        image.set_value(field("time_zone_code"), 23);
        // The description is stored as controller text in a 10-byte field, encoded the same way
        // the program writes it.
        image.set_field_bytes(field("description"), Controller_Text::encode("Щит 7", 10));
    });
    QCOMPARE(program_image(w), expected);
    QCOMPARE(Sim_Settings::status_value(s.sim, "commits"), 1);
    QCOMPARE(tab->time_zone_combo->currentText(), QStringLiteral("+05:45"));
    QCOMPARE(tab->description_edit->text(), QStringLiteral("Щит 7"));
    QVERIFY(!tab->revert_button->isEnabled());
    QVERIFY(all_pages_enabled(w));
    QVERIFY(!w.write_indicator_timer->isActive());
    QCOMPARE(w.connection_type_label->text(), QStringLiteral("USB"));
    QVERIFY(!w.write_settings_block->write_flags.any());
    // After the write no flag is left set and the stored password is empty, so a later write
    // cannot resend a secret.
    QVERIFY(w.write_settings_block->password.isEmpty());
    // the poll takes the new zone for the controller's clock
    QVERIFY(s.wait_polling(1));
    QCOMPARE(w.time_widget->time_zone, qint16(23));

    // the password never reached the debug stream
    for (const QString &line : qAsConst(debug_lines))
        QVERIFY2(!line.contains(sim_password), qPrintable(line));

    // a second apply runs without the dialog: the password was accepted
    boxes.expect(QStringLiteral("Сохранение настроек"));
    // The password was accepted, so this apply shows only the confirm box; seen grows from 2 to 3.
    reads.clear();
    w.settings_panel->apply_button->click();
    QVERIFY(wait_reread_and_poll(s, reads));
    QCOMPARE(boxes.seen.size(), 3);
    QCOMPARE(Sim_Settings::status_value(s.sim, "commits"), 2);

    // the controller's own account, read apart from the program
    s.press_disconnect();
    QVERIFY(s.wait_torn_down());
    // Read after teardown and apart from the window, so this checks what the controller holds
    // rather than what the program shows.
    QCOMPARE(s.controller_image(), expected);
    // Teardown forgets the accepted password and clears the dialog's field.
    QVERIFY(!w.settings_panel->password_entered);
    QVERIFY(w.settings_panel->password_dialog->password_input->text().isEmpty());
    BOX_SCRIPT_CLEAN(boxes);
}

void Test_Usb_Settings::wrong_password_is_refused_and_asked_again_data()
{
    // the password dialog that comes again at once: the right password, or "Отмена"
    QTest::addColumn<bool>("retry");
    QTest::newRow("ask/right password at the second ask") << true;
    QTest::newRow("ask/second ask cancelled") << false;
}

void Test_Usb_Settings::wrong_password_is_refused_and_asked_again()
{
    QFETCH(bool, retry);
    Usb_Session s;
    QVERIFY(connect_session(s));
    Box_Script boxes;
    MainWindow &w = *s.window;
    General_Settings_Widget *tab = general(w);
    const QByteArray with_555 = scenario_image_with(
        [](Settings_File_Image &image) { image.set_value(field("serial_number"), 555); });

    tab->serial_edit->setText(QStringLiteral("555"));
    boxes.expect(QStringLiteral("Сохранение настроек"));
    // The wrong password reaches the close request, which is refused. The "Ошибка" box follows,
    // and the dialog comes again at once with the answer this data row gives.
    boxes.expect(QString(), true, type_password(QStringLiteral("Wrong1")));
    boxes.expect(QStringLiteral("Ошибка"));
    if (retry)
        boxes.expect(QString(), true, type_password(sim_password));
    else
        boxes.expect(QString(), false);
    QSignalSpy reads(w.read_settings_block, &Read_Settings_Block::read_finish);
    QSignalSpy writes(w.write_settings_block, &Write_Settings_Block::write_finish);
    w.settings_panel->apply_button->click();
    if (retry) {
        QVERIFY(wait_reread_and_poll(s, reads));
    } else {
        // When the second ask is cancelled no settings read follows, so the end is taken from the
        // single write_finish.
        WAIT_COMPARE(writes.count(), 1, 30000);
        QVERIFY(s.wait_polling(1));
    }
    BOX_SCRIPT_CLEAN(boxes);
    QCOMPARE(boxes.pending(), 0);
    QCOMPARE(boxes.seen.size(), 4);
    QCOMPARE(boxes.seen[2].kind, QStringLiteral("critical"));
    QCOMPARE(boxes.seen[2].text, refused_text);
    QCOMPARE(boxes.seen[3].kind, QStringLiteral("dialog"));

    // the close went out after a whole pass and was refused; no settings read followed it
    const QList<Logged_Request> log = s.requests();
    const QList<Logged_Request> write = QList<Logged_Request>{open_request} + plain_write_requests()
                                        + QList<Logged_Request>{close_request};
    // The first open follows a whole pass of 43 requests; the refused close is the last of the 15
    // write requests.
    const int first_open = log.indexOf(open_request);
    QVERIFY(first_open >= 43);
    QCOMPARE(Usb_Session::describe(log.mid(first_open - 43, 43)),
             Usb_Session::describe(Usb_Session::pass_requests()));
    QCOMPARE(Usb_Session::describe(log.mid(first_open, write.size())), Usb_Session::describe(write));
    const int refused_close = first_open + write.size() - 1;
    // Without a retry the range runs to the end of the log. A settings read would include a
    // version request, and none may appear after the refused close.
    const int second_open = retry ? log.lastIndexOf(open_request) : log.size();
    QVERIFY(second_open > refused_close);
    QCOMPARE(log.mid(refused_close, second_open - refused_close).count(version_request), 0);
    QCOMPARE(tab->serial_edit->text(), QStringLiteral("555"));
    QVERIFY(all_pages_enabled(w));
    QVERIFY(!w.write_indicator_timer->isActive());
    QCOMPARE(w.connection_type_label->text(), QStringLiteral("USB"));

    if (retry) {
        // the same write again with the right password, then the settings read and the poll
        QCOMPARE(Usb_Session::describe(log.mid(second_open, write.size())),
                 Usb_Session::describe(write));
        QCOMPARE(Usb_Session::describe(log.mid(second_open + write.size(), 10)),
                 Usb_Session::describe(Usb_Session::connect_requests()));
        QCOMPARE(Sim_Settings::status_value(s.sim, "commits"), 1);
        QCOMPARE(program_image(w), with_555);
        QVERIFY(w.settings_panel->password_entered);
        return;
    }

    // cancelled: nothing written or read, the edits stay; the next apply asks for the password
    QCOMPARE(reads.count(), 0);
    QCOMPARE(Sim_Settings::status_value(s.sim, "commits"), 0);
    QCOMPARE(program_image(w), Usb_Session::scenario_read_image());
    QVERIFY(!w.settings_panel->password_entered);
    // The password was never accepted, so the next apply asks again: confirm, wrong password
    // dialog, error, cancelled dialog, confirm and dialog make six boxes.
    boxes.expect(QStringLiteral("Сохранение настроек"));
    boxes.expect(QString(), true, type_password(sim_password));
    w.settings_panel->apply_button->click();
    QVERIFY(wait_reread_and_poll(s, reads));
    BOX_SCRIPT_CLEAN(boxes);
    QCOMPARE(boxes.seen.size(), 6);
    QCOMPARE(boxes.seen[5].kind, QStringLiteral("dialog"));
    QCOMPARE(Sim_Settings::status_value(s.sim, "commits"), 1);
    QCOMPARE(program_image(w), with_555);
    QCOMPARE(tab->serial_edit->text(), QStringLiteral("555"));
}

void Test_Usb_Settings::chunk_lost_mid_write_changes_nothing()
{
    Usb_Session s;
    QVERIFY(connect_session(s));
    Box_Script boxes;
    MainWindow &w = *s.window;
    general(w)->serial_edit->setText(QStringLiteral("777"));
    // The write chunk at 0x3130 gets no answer; it is the fifth chunk, so the first five are the
    // ones expected in the log.
    QVERIFY(s.sim.fault(QStringLiteral("usb 16 0x3130 silent 1")));

    boxes.expect(QStringLiteral("Сохранение настроек"));
    boxes.expect(QString(), true, type_password(sim_password));
    boxes.expect(QStringLiteral("Ошибка"));
    QSignalSpy reads(w.read_settings_block, &Read_Settings_Block::read_finish);
    w.settings_panel->apply_button->click();
    QVERIFY(wait_reread_and_poll(s, reads));
    BOX_SCRIPT_CLEAN(boxes);
    QCOMPARE(boxes.seen.size(), 3);
    QCOMPARE(boxes.seen[2].text, no_connection);

    // the write stopped at the lost chunk: no closing write; the settings read and the poll follow
    const QList<Logged_Request> log = s.requests();
    const int open = last_index_of(log, open_request);
    QVERIFY(open > 0);
    QCOMPARE(last_index_of(log, close_request), -1);
    const QList<Logged_Request> written = plain_write_requests().mid(0, 5);
    QCOMPARE(Usb_Session::describe(log.mid(open + 1, written.size())),
             Usb_Session::describe(written));
    QCOMPARE(written.last(), (Logged_Request{16, 0x3130, 100}));
    // The settings read starts right after the lost chunk, at open + 1 + 5, and no close was ever
    // sent.
    check_slotted_between_passes(log, open, open + 1 + written.size());
    QCOMPARE(Sim_Settings::status_value(s.sim, "commits"), 0);
    QCOMPARE(program_image(w), Usb_Session::scenario_read_image());
    // a lost exchange says nothing about the password
    QVERIFY(w.settings_panel->password_entered);
    QVERIFY(all_pages_enabled(w));
    QVERIFY(w.usb_core->active());
}

void Test_Usb_Settings::refusals_before_the_write_leave_the_poll_alone_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("menu_password");
    QTest::addColumn<QString>("password");   // typed in the dialog; empty: cancelled
    QTest::addColumn<QString>("refusal");    // the "Ошибка" box; empty: none

    // Rows: "Нет" at the confirm, the dialog cancelled, a 5-character password refused for its
    // length, and a 3-character menu password refused before any exchange.
    QTest::newRow("refusal/Нет") << false << "" << "" << "";
    QTest::newRow("refusal/dialog cancelled") << true << "" << "" << "";
    QTest::newRow("refusal/password of 5") << true << "" << "T3st0" << wrong_length;
    QTest::newRow("refusal/menu password of 3")
        << true << "123" << sim_password << "Новый пароль меню должен содержать 4 символа";
}

void Test_Usb_Settings::refusals_before_the_write_leave_the_poll_alone()
{
    QFETCH(bool, confirm);
    QFETCH(QString, menu_password);
    QFETCH(QString, password);
    QFETCH(QString, refusal);

    Usb_Session s;
    QVERIFY(connect_session(s));
    Box_Script boxes;
    MainWindow &w = *s.window;
    general(w)->serial_edit->setText(QStringLiteral("888"));
    general(w)->menu_password_edit->setText(menu_password);

    boxes.expect(QStringLiteral("Сохранение настроек"), confirm);
    if (confirm) {
        if (password.isEmpty())
            boxes.expect(QString(), false);
        else
            boxes.expect(QString(), true, type_password(password));
    }
    if (!refusal.isEmpty())
        boxes.expect(QStringLiteral("Ошибка"));
    w.settings_panel->apply_button->click();
    // Every refusal here happens inside click(), so the script is complete as soon as it returns.
    BOX_SCRIPT_CLEAN(boxes);
    QCOMPARE(boxes.pending(), 0);
    if (!refusal.isEmpty()) {
        QCOMPARE(boxes.seen.last().kind, QStringLiteral("critical"));
        QCOMPARE(boxes.seen.last().text, refusal);
    }

    // nothing locked, nothing written, no secret left to go out with a later write
    QVERIFY(all_pages_enabled(w));
    QVERIFY(!w.write_indicator_timer->isActive());
    QVERIFY(!w.write_settings_block->write_flags.any());
    // Waiting for a fresh pass gives the poll time to carry on. The open request must never
    // appear, and the typed serial stays in the form.
    QVERIFY(s.wait_fresh_pass());
    QCOMPARE(last_index_of(s.requests(), open_request), -1);
    QCOMPARE(general(w)->serial_edit->text(), QStringLiteral("888"));
    QCOMPARE(Sim_Settings::status_value(s.sim, "commits"), 0);
}

void Test_Usb_Settings::refresh_cuts_the_pass_and_replaces_edits()
{
    Usb_Session s;
    QVERIFY(connect_session(s));
    Box_Script boxes;
    MainWindow &w = *s.window;
    General_Settings_Widget *tab = general(w);
    const General_Tab_State as_read = General_Tab_State::of(tab);

    tab->serial_edit->setText(QStringLiteral("424242"));
    tab->description_edit->setText(QStringLiteral("Правка"));
    tab->summer_time_check->setChecked(true);
    const General_Tab_State typed = General_Tab_State::of(tab);

    // "Отмена" changes nothing
    boxes.expect(QStringLiteral("Обновить настройки"), false);
    w.settings_panel->refresh_button->click();
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen[0].text,
             QStringLiteral("Настройки будут загружены с контроллера\nНесохраненные данные будут потеряны"));
    QCOMPARE(boxes.seen[0].buttons, (QStringList{"ОК", "Отмена"}));
    QVERIFY(all_pages_enabled(w));
    QVERIFY(!w.update_indicator_timer->isActive());
    QVERIFY2(General_Tab_State::of(tab) == typed, qPrintable(General_Tab_State::of(tab).text()));

    // "ОК" while the pass reads the first cell group: that block ends, then the settings are read
    const int cut_length = int(Live_Block::Cell_Group_1) + 1;
    boxes.expect(QStringLiteral("Обновить настройки"));
    QSignalSpy reads(w.read_settings_block, &Read_Settings_Block::read_finish);
    const int passes_at_click = s.pass_ends.size();
    QVERIFY(click_while_pass_asks(w, cut_length, w.settings_panel->refresh_button));
    QVERIFY(!any_page_enabled(w));
    QVERIFY(w.update_indicator_timer->isActive());
    QVERIFY(wait_reread_and_poll(s, reads));
    BOX_SCRIPT_CLEAN(boxes);
    // the cut pass never reached its end; the one after the settings read did
    QCOMPARE(s.pass_ends.mid(passes_at_click), (QList<Pass_End>{Pass_End::Cut, Pass_End::Answered}));

    const QList<Logged_Request> log = s.requests();
    const int version = last_index_of(log, version_request);
    // The last heartbeat before the settings read marks where the cut pass began.
    const int heartbeat = last_index_of(log.mid(0, version), heartbeat_request);
    QCOMPARE(version - heartbeat, cut_length);
    QCOMPARE(Usb_Session::describe(log.mid(heartbeat, cut_length)),
             Usb_Session::describe(Usb_Session::pass_requests().mid(0, cut_length)));
    QCOMPARE(Usb_Session::describe(log.mid(version, 10)),
             Usb_Session::describe(Usb_Session::connect_requests()));
    QCOMPARE(Usb_Session::describe(log.mid(version + 10, 43)),
             Usb_Session::describe(Usb_Session::pass_requests()));

    // the typed values are gone, the controller's are shown again
    QVERIFY2(General_Tab_State::of(tab) == as_read, qPrintable(General_Tab_State::of(tab).text()));
    QVERIFY(!tab->revert_button->isEnabled());
    QVERIFY(all_pages_enabled(w));
    QVERIFY(!w.update_indicator_timer->isActive());
    QCOMPARE(w.connection_type_label->text(), QStringLiteral("USB"));
    QCOMPARE(Sim_Settings::status_value(s.sim, "commits"), 0);
    QCOMPARE(boxes.seen.size(), 2);
}

void Test_Usb_Settings::clock_set_from_the_editors_and_the_computer()
{
    // The editors take local time; the expected UTC target is computed for this zone only.
    QCOMPARE(qgetenv("TZ"), QByteArray("Europe/Moscow"));
    Usb_Session s;
    QVERIFY(connect_session(s));
    Box_Script boxes;
    MainWindow &w = *s.window;
    Time_Widget *page = w.time_widget;

    // 12:00 in Moscow is 09:00 UTC
    page->date_edit->setDate(QDate(2024, 3, 5));
    page->time_edit->setTime(QTime(12, 0, 0));
    // The editors hold 12:00 on 5 March 2024 in local time, which is 09:00 UTC; that is the value
    // the controller must hold.
    const qint64 target = QDateTime(QDate(2024, 3, 5), QTime(9, 0, 0), Qt::UTC).toSecsSinceEpoch();

    boxes.expect(QString(), true, type_password(sim_password));
    QSignalSpy reads(w.read_settings_block, &Read_Settings_Block::read_finish);
    QVERIFY(wait_step(w, Live_Block::General_Information));
    page->set_button->click();
    QVERIFY(!any_page_enabled(w));
    QVERIFY(wait_reread_and_poll(s, reads));
    BOX_SCRIPT_CLEAN(boxes);
    QCOMPARE(boxes.seen.size(), 1);

    QCOMPARE(Sim_Settings::status_value(s.sim, "clock_sets"), 1);
    const qint64 clock = Sim_Settings::status_value(s.sim, "clock");
    // The controller's clock keeps running after the set, so up to 60 s past the target is
    // accepted.
    QVERIFY2(clock >= target && clock < target + 60, qPrintable(QString::number(clock - target)));
    QList<Logged_Request> log = s.requests();
    const int set = last_index_of(log, clock_request);
    // The clock set is a single request, so the settings read starts right after it at set + 1.
    check_slotted_between_passes(log, set, set + 1);
    QVERIFY(all_pages_enabled(w));

    // the page shows the controller's new clock in the controller's zone (+03:00)
    QVERIFY(s.wait_polling(1));
    const qint64 shown = page->controller_clock->dateTime().toSecsSinceEpoch();
    // The display's dateTime is the controller's time in its +03:00 zone, so its epoch seconds
    // come out 3 × 3600 = 10800 above the target.
    QVERIFY2(shown >= target + 3 * 3600 && shown < target + 3 * 3600 + 60,
             qPrintable(page->controller_clock->text()));

    // from the computer's clock; the password is known by now: no dialog
    reads.clear();
    page->set_from_computer_button->click();
    // Taken after the computer button fills the editors; the set must land within 60 s of it.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    page->set_button->click();
    QVERIFY(wait_reread_and_poll(s, reads));
    BOX_SCRIPT_CLEAN(boxes);
    // Still one box: the password was accepted, so the second set shows no dialog.
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(Sim_Settings::status_value(s.sim, "clock_sets"), 2);
    const qint64 computer = Sim_Settings::status_value(s.sim, "clock");
    QVERIFY2(qAbs(computer - now) < 60, qPrintable(QString::number(computer - now)));
}

void Test_Usb_Settings::clock_refused_without_the_password_data()
{
    QTest::addColumn<QString>("password"); // empty: the dialog is cancelled
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("sent");

    // The cancelled and 4-character rows are refused before any request; the wrong password is
    // sent and the controller refuses it.
    QTest::newRow("clock/cancelled") << "" << "" << false;
    QTest::newRow("clock/too short") << "T3st" << wrong_length << false;
    QTest::newRow("clock/wrong") << "Wrong1" << refused_text << true;
}

void Test_Usb_Settings::clock_refused_without_the_password()
{
    QFETCH(QString, password);
    QFETCH(QString, box);
    QFETCH(bool, sent);

    Usb_Session s;
    QVERIFY(connect_session(s));
    Box_Script boxes;
    MainWindow &w = *s.window;
    const qint64 clock_before = Sim_Settings::status_value(s.sim, "clock");

    if (password.isEmpty())
        boxes.expect(QString(), false);
    else
        boxes.expect(QString(), true, type_password(password));
    if (!box.isEmpty())
        boxes.expect(QStringLiteral("Ошибка"));
    QSignalSpy reads(w.read_settings_block, &Read_Settings_Block::read_finish);
    w.time_widget->set_button->click();
    if (sent) {
        QVERIFY(wait_reread_and_poll(s, reads));
    } else {
        // refused before the loop was touched: nothing locked, the poll goes on
        QVERIFY(all_pages_enabled(w));
        QVERIFY(s.wait_fresh_pass());
        QCOMPARE(reads.count(), 0);
    }
    BOX_SCRIPT_CLEAN(boxes);
    QCOMPARE(boxes.pending(), 0);
    if (!box.isEmpty())
        QCOMPARE(boxes.seen.last().text, box);
    QCOMPARE(last_index_of(s.requests(), clock_request) >= 0, sent);
    // Even when the request was sent the controller counts no clock set. Its clock only runs on,
    // less than 120 s in the test's time.
    QCOMPARE(Sim_Settings::status_value(s.sim, "clock_sets"), 0);
    const qint64 clock_after = Sim_Settings::status_value(s.sim, "clock");
    QVERIFY(clock_after >= clock_before && clock_after < clock_before + 120);
    QVERIFY(!w.settings_panel->password_entered);
    QVERIFY(all_pages_enabled(w));

    // the next guarded operation asks again
    boxes.expect(QString(), false);
    w.time_widget->set_button->click();
    QCOMPARE(boxes.seen.last().kind, QStringLiteral("dialog"));
    BOX_SCRIPT_CLEAN(boxes);
}

void Test_Usb_Settings::settings_file_saved_and_loaded()
{
    Usb_Session s;
    QVERIFY(connect_session(s));
    Box_Script boxes;
    MainWindow &w = *s.window;
    General_Settings_Widget *tab = general(w);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plant.krd7set"));
    const General_Tab_State controller = General_Tab_State::of(tab);
    const QByteArray image_before = w.read_settings_block->settings_image.bytes();

    tab->serial_edit->setText(QStringLiteral("654321"));
    tab->description_edit->setText(QStringLiteral("Щит №2"));
    tab->time_zone_combo->setCurrentIndex(71);
    tab->summer_time_check->setChecked(true);
    tab->menu_password_edit->setText(QStringLiteral("9876"));
    // A monitoring password is typed into the dock so the saved file can be checked for it.
    w.settings_panel->password_edit->setText(sim_password);
    const General_Tab_State saved = General_Tab_State::of(tab);

    // the proposed name carries the serial number and the controller's clock
    QString proposed;
    // The proposed file name is built from the serial number and this clock text, so the text is
    // taken before saving.
    const QString clock_text = w.time_widget->controller_clock->text();
    boxes.expect(QStringLiteral("Сохранить настройки"), true, choose_file(path, &proposed));
    boxes.expect(QStringLiteral("Сохранение настроек"));
    w.settings_panel->save_file_button->click();
    BOX_SCRIPT_CLEAN(boxes);
    QCOMPARE(boxes.seen.size(), 2);
    QCOMPARE(boxes.seen[1].kind, QStringLiteral("information"));
    QCOMPARE(boxes.seen[1].text, QStringLiteral("Файл успешно сохранен"));
    QCOMPARE(QFileInfo(proposed).fileName(),
             Settings_File::default_name(70412, clock_text) + QStringLiteral(".krd7set"));
    QVERIFY(QFileInfo(proposed).fileName().startsWith(QStringLiteral("КРД7-70412-настройки_")));

    // the file: the record of the forms, no secret of the program or of the controller
    const QByteArray file = read_file(path);
    // The saved record is 1778 bytes and starts with the same 4 bytes used as the good header in
    // bad_settings_files_change_nothing.
    QCOMPARE(file.size(), 1778);
    QCOMPARE(file.left(4), QByteArray::fromHex("7f9a5403"));
    for (const char *secret : {"9876", "4821", "T3st01", "public", "private", "AdmAuth01",
                               "AdmPriv01", "EngAuth01", "EngPriv01", "OprAuth01", "OprPriv01"})
        QVERIFY2(!file.contains(secret), secret);
    for (const Settings_Field &f : Settings_Field_Table::secret_fields())
        QCOMPARE(file.mid(f.offset + 6, f.size()), QByteArray(f.size(), '\0'));
    QVERIFY(file.contains("operator"));
    // saving touches neither the image as last read nor the controller
    QCOMPARE(w.read_settings_block->settings_image.bytes(), image_before);

    // "Отменить все" back to the controller's values
    boxes.expect(QStringLiteral("Отмена изменений"));
    w.settings_panel->cancel_all_button->click();
    QCOMPARE(boxes.seen.last().text, QStringLiteral("Изменения на всех вкладках будут отменены"));
    QCOMPARE(boxes.seen.last().buttons, (QStringList{"ОК", "Отмена"}));
    QVERIFY2(General_Tab_State::of(tab) == controller, qPrintable(General_Tab_State::of(tab).text()));
    QVERIFY(!tab->revert_button->isEnabled());

    // the file's values come back into the forms; the secrets do not
    boxes.expect(QStringLiteral("Загрузить настройки"), true, choose_file(path));
    // Four boxes so far: the save dialog, the saved notice, the cancel-all question and the load
    // dialog.
    w.settings_panel->load_file_button->click();
    BOX_SCRIPT_CLEAN(boxes);
    QCOMPARE(boxes.seen.size(), 4);
    General_Tab_State expected = saved;
    // The menu password is a secret, so the file does not bring it back into the form.
    expected.menu_password.clear();
    QVERIFY2(General_Tab_State::of(tab) == expected, qPrintable(General_Tab_State::of(tab).text()));
    QVERIFY(!tab->revert_button->isEnabled());

    // the settings as last read stay the reference, without secrets
    QCOMPARE(w.read_settings_block->settings_image.value(field("serial_number")), 70412);
    for (const Settings_Field &f : Settings_Field_Table::secret_fields())
        QCOMPARE(w.read_settings_block->settings_image.field_bytes(f), QByteArray(f.size(), '\0'));

    // "Отменить все" returns the controller's values, not the file's
    boxes.expect(QStringLiteral("Отмена изменений"));
    w.settings_panel->cancel_all_button->click();
    QVERIFY2(General_Tab_State::of(tab) == controller, qPrintable(General_Tab_State::of(tab).text()));
    BOX_SCRIPT_CLEAN(boxes);
    QVERIFY(s.wait_polling(1));
    QCOMPARE(Sim_Settings::status_value(s.sim, "commits"), 0);
}

void Test_Usb_Settings::bad_settings_files_change_nothing()
{
    Usb_Session s;
    QVERIFY(connect_session(s));
    MainWindow &w = *s.window;
    General_Settings_Widget *tab = general(w);
    QTemporaryDir dir;
    tab->serial_edit->setText(QStringLiteral("121212"));
    const General_Tab_State typed = General_Tab_State::of(tab);
    const QByteArray image = w.read_settings_block->settings_image.bytes();

    // A well-formed file for this check: 1778 bytes with the expected first four bytes; the bad
    // cases change the first byte or cut it to 1000 bytes.
    QByteArray good(1778, '\x11');
    good.replace(0, 4, QByteArray::fromHex("7f9a5403"));
    QByteArray wrong_magic = good;
    wrong_magic[0] = '\x7e';
    const struct {
        const char *name;
        QByteArray content; // null: no such file
        QString text;
    } cases[] = {
        {"magic.krd7set", wrong_magic, QStringLiteral("Открыт неверный файл")},
        {"short.krd7set", good.left(1000), QStringLiteral("Открыт неверный файл")},
        {"missing.krd7set", QByteArray(), QStringLiteral("Не удалось открыть файл")},
    };
    for (const auto &c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        // The missing case uses a null QByteArray, so no file is written. QFile closes at the end
        // of this block, so the content is on disk before the dialog opens it.
        if (!c.content.isNull()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        // A new script for each case, so seen holds only that case's two boxes.
        Box_Script boxes;
        boxes.expect(QStringLiteral("Загрузить настройки"), true, choose_file(path));
        boxes.expect(QStringLiteral("Ошибка"));
        w.load_settings_from_file_slot();
        BOX_SCRIPT_CLEAN(boxes);
        QCOMPARE(boxes.seen.size(), 2);
        QCOMPARE(boxes.seen[1].kind, QStringLiteral("critical"));
        QCOMPARE(boxes.seen[1].text, c.text);
        QVERIFY2(General_Tab_State::of(tab) == typed, c.name);
        QVERIFY2(w.read_settings_block->settings_image.bytes() == image, c.name);
    }

    // a cancelled dialog does nothing
    Box_Script boxes;
    // Both file dialogs are cancelled; neither the forms nor anything else may change.
    boxes.expect(QStringLiteral("Загрузить настройки"), false);
    boxes.expect(QStringLiteral("Сохранить настройки"), false);
    w.settings_panel->load_file_button->click();
    w.settings_panel->save_file_button->click();
    BOX_SCRIPT_CLEAN(boxes);
    QCOMPARE(boxes.seen.size(), 2);
    QVERIFY(General_Tab_State::of(tab) == typed);
}

void Test_Usb_Settings::general_tab_revert()
{
    Usb_Session s;
    QVERIFY(connect_session(s));
    Box_Script boxes;
    MainWindow &w = *s.window;
    General_Settings_Widget *tab = general(w);
    const General_Tab_State as_read = General_Tab_State::of(tab);
    QVERIFY(!tab->revert_button->isEnabled());

    tab->description_edit->setText(QStringLiteral("Иное"));
    tab->time_zone_combo->setCurrentIndex(0);
    const General_Tab_State typed = General_Tab_State::of(tab);
    QVERIFY(tab->revert_button->isEnabled());

    // Answering "Нет" keeps the edits and leaves revert enabled; the second ask is answered yes
    // and restores the values as read.
    boxes.expect(QStringLiteral("Отмена изменений"), false);
    tab->revert_button->click();
    QCOMPARE(boxes.seen.last().text, QStringLiteral("Отменить изменения на данной вкладке?"));
    QCOMPARE(boxes.seen.last().buttons, (QStringList{"Да", "Нет"}));
    QVERIFY(General_Tab_State::of(tab) == typed);
    QVERIFY(tab->revert_button->isEnabled());

    boxes.expect(QStringLiteral("Отмена изменений"));
    tab->revert_button->click();
    QVERIFY2(General_Tab_State::of(tab) == as_read, qPrintable(General_Tab_State::of(tab).text()));
    QVERIFY(!tab->revert_button->isEnabled());
    BOX_SCRIPT_CLEAN(boxes);
    QCOMPARE(boxes.seen.size(), 2);
}

void Test_Usb_Settings::disconnect_while_an_operation_waits_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("runs/apply") << "apply";
    QTest::newRow("runs/refresh") << "refresh";
    QTest::newRow("runs/clock") << "clock";
}

void Test_Usb_Settings::disconnect_while_an_operation_waits()
{
    QFETCH(QString, operation);
    Usb_Session s;
    QVERIFY(connect_session(s));
    Box_Script boxes;
    MainWindow &w = *s.window;
    // The password is set as already accepted, so no dialog comes between the click and the
    // disconnect.
    w.settings_panel->password_edit->setText(sim_password);
    w.settings_panel->password_entered = true;

    // The operation is clicked after the battery step, while the pass still runs, so it waits for
    // the pass instead of starting.
    QVERIFY(wait_step(w, Live_Block::Battery));
    if (operation == "apply") {
        boxes.expect(QStringLiteral("Сохранение настроек"));
        w.settings_panel->apply_button->click();
    } else if (operation == "refresh") {
        boxes.expect(QStringLiteral("Обновить настройки"));
        w.settings_panel->refresh_button->click();
    } else {
        w.time_widget->set_button->click();
    }
    QVERIFY(!any_page_enabled(w));
    const int heartbeat = last_index_of(s.requests(), heartbeat_request);
    const int asked = s.requests().size();
    s.press_disconnect();
    // The disconnect button is disabled as soon as it is pressed, before the teardown ends.
    QVERIFY(!w.connection_widget->usb_page->disconnect_button->isEnabled());
    QVERIFY(s.wait_torn_down(20000));
    run_events_for(200);
    BOX_SCRIPT_CLEAN(boxes);

    // the request that ran ended the mode; the operation and the settings read never came
    const QList<Logged_Request> log = s.requests();
    // At most the one request that was running when disconnect was pressed may appear. The only
    // version request is at index 0, so no settings read came.
    QVERIFY2(log.size() <= asked + 1, qPrintable(Usb_Session::describe(log.mid(asked))));
    QCOMPARE(last_index_of(log, heartbeat_request), heartbeat);
    QCOMPARE(last_index_of(log, open_request), -1);
    QCOMPARE(last_index_of(log, clock_request), -1);
    QCOMPARE(last_index_of(log, version_request), 0);
    // After teardown the pages stay disabled, no indicator runs and the password is forgotten.
    QVERIFY(!any_page_enabled(w));
    QVERIFY(!w.write_indicator_timer->isActive());
    QVERIFY(!w.update_indicator_timer->isActive());
    QVERIFY(!w.settings_panel->password_entered);

    // the next connect works as ever
    s.press_connect();
    QVERIFY(s.wait_polling(1));
    QVERIFY(all_pages_enabled(w));
}

void Test_Usb_Settings::disconnect_while_an_operation_runs_data()
{
    QTest::addColumn<QString>("operation");
    // the operation's first exchange answers late, so "Отключиться" comes while it runs
    QTest::addColumn<QString>("slow");
    QTest::newRow("waits/apply") << "apply" << "usb 3 0x4000 slow:300";
    QTest::newRow("waits/clock") << "clock" << "usb 16 0x4100 slow:300";
}

void Test_Usb_Settings::disconnect_while_an_operation_runs()
{
    QFETCH(QString, operation);
    QFETCH(QString, slow);
    Usb_Session s;
    // the library outwaits the slow answer
    QVERIFY(connect_session(s, {slow}, 3000));
    Box_Script boxes;
    MainWindow &w = *s.window;
    w.settings_panel->password_edit->setText(sim_password);
    w.settings_panel->password_entered = true;
    general(w)->serial_edit->setText(QStringLiteral("999"));

    // what the controller was asked before the operation began
    int asked = -1;
    // Records the log size only at the first operation_started, so that everything logged after
    // asked belongs to the operation.
    const QMetaObject::Connection started =
        connect(w.usb_core, &Connection_Mode_Core::operation_started, this, [&]() {
            if (asked < 0)
                asked = s.requests().size();
        });
    QList<Logged_Request> expected;
    if (operation == "apply") {
        boxes.expect(QStringLiteral("Сохранение настроек"));
        w.settings_panel->apply_button->click();
        expected = QList<Logged_Request>{open_request} + plain_write_requests()
                   + QList<Logged_Request>{close_request};
    } else {
        w.time_widget->set_button->click();
        expected = {clock_request};
    }
    // Disconnect is pressed only once the operation is running; the core stays active until the
    // operation ends.
    WAIT_COMPARE(w.usb_core->state(), Connection_Mode_Core::State::Operation_Running,
                              10000);
    disconnect(started);
    QVERIFY(asked >= 0);
    s.press_disconnect();
    QVERIFY(!w.connection_widget->usb_page->disconnect_button->isEnabled());
    QVERIFY(w.usb_core->active());
    QVERIFY(s.wait_torn_down(20000));
    run_events_for(200);
    BOX_SCRIPT_CLEAN(boxes);

    // the operation ran to its end and was taken by the controller; nothing came after it
    const QList<Logged_Request> log = s.requests();
    // The log after asked holds exactly the operation's requests; the controller commits the write
    // or sets the clock, and nothing follows.
    QCOMPARE(Usb_Session::describe(log.mid(asked)), Usb_Session::describe(expected));
    QCOMPARE(Sim_Settings::status_value(s.sim, "commits"), operation == "apply" ? 1 : 0);
    QCOMPARE(Sim_Settings::status_value(s.sim, "clock_sets"), operation == "clock" ? 1 : 0);
    QVERIFY(!any_page_enabled(w));
    QVERIFY(!w.write_indicator_timer->isActive());
    QVERIFY(!w.settings_panel->password_entered);
    // Teardown resets the exchange counter to "000/000".
    QCOMPARE(w.exchange_counter_label->text(), QStringLiteral("000/000"));
}

void Test_Usb_Settings::refresh_between_the_chunks_of_a_block()
{
    Usb_Session s;
    QVERIFY(connect_session(s));
    Box_Script boxes;
    MainWindow &w = *s.window;
    // the program's own pause between two requests of a pass: the click falls into it
    w.usb_parts.poll->step_gap_ms = 10;
    QList<Logged_Request> block;
    // Requests for each chunk of the rectifier block; at least three are needed so the click falls
    // between chunks and not at the block's end.
    for (const Register_Block &c : Input_Register_Map::chunks(Input_Register_Map::rectifiers))
        block.append({Input_Register_Map::function, c.start, c.count});
    QVERIFY(block.size() > 2);

    // "ОК" when the rectifier block's first chunk is answered, before its second is asked for
    boxes.expect(QStringLiteral("Обновить настройки"));
    QSignalSpy reads(w.read_settings_block, &Read_Settings_Block::read_finish);
    QEventLoop loop;
    int clicked_at = -1;
    // Queued, so it runs after the reply is handled. The click comes only when the last logged
    // request is the block's first chunk, before the second is sent.
    const QMetaObject::Connection watch = connect(w.usb_link, &Register_Link::reply_received, this, [&]() {
        const QList<Logged_Request> log = s.requests();
        if (clicked_at < 0 && !log.isEmpty() && log.last() == block.first()) {
            clicked_at = log.size() - 1;
            w.settings_panel->refresh_button->click();
            loop.quit();
        }
    }, Qt::QueuedConnection);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    disconnect(watch);
    QVERIFY(clicked_at >= 0);
    QVERIFY(wait_reread_and_poll(s, reads));
    BOX_SCRIPT_CLEAN(boxes);

    // the block's chunks all came, then the settings read
    const QList<Logged_Request> log = s.requests();
    // From the click the block's remaining chunks still go out, then the 10-request settings read;
    // the pass is recorded as cut.
    QCOMPARE(Usb_Session::describe(log.mid(clicked_at, block.size())), Usb_Session::describe(block));
    QCOMPARE(Usb_Session::describe(log.mid(clicked_at + block.size(), 10)),
             Usb_Session::describe(Usb_Session::connect_requests()));
    QVERIFY(s.pass_ends.contains(Pass_End::Cut));
    QVERIFY(all_pages_enabled(w));
}

QTEST_MAIN(Test_Usb_Settings)
#include "test_usb_settings.moc"
