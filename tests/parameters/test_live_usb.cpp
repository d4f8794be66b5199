// The live pages through the real main window, its USB mode over the simulated controller in the
// test process. The scenario's values on every page, a change in the controller on the next pass,
// blocks that fail their check keeping the last values, and the contactor hand change.

#include "usb/Usb_Session.h"

#include "app/MainWindow.h"
#include "link/Register_Operations.h"
#include "app/Monitoring_Pass_Input_Widget.h"
#include "app/Password_Input_Dialog.h"
#include "link/Guarded_Command.h"
#include "app/Read_Settings_Block.h"
#include "link/Register_Link.h"
#include "parameters/Accidents_And_Events_Widget.h"
#include "parameters/Accidents_Widget.h"
#include "parameters/BMS_One_Element.h"
#include "parameters/BMS_Tab.h"
#include "parameters/Custom_Check_Box.h"
#include "parameters/DZU_Tab.h"
#include "parameters/General_Parameters_Tab.h"
#include "parameters/Live_Values_Model.h"
#include "parameters/Parameters_Page.h"
#include "parameters/PercentageLabel.h"
#include "parameters/Rele_Widget.h"
#include "parameters/ReversePercentageLabel.h"
#include "parameters/SKEB_Tab.h"
#include "support/Box_Script.h"
#include "support/Wait_Until.h"
#include "widgets/Tool_Bar_Button.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Password the simulated controller accepts: the hand-change tests with it end with the password
// marked as entered, while "Wrong1" in the refusal test ends with it unmarked.
const QString sim_password = QStringLiteral("T3st01");
// Box_Script matches the confirmation message box by this title; the password dialog is matched by
// an empty title instead.
const QString confirm_title = QStringLiteral("Ручное управление контакторами");
const QString refused_text =
    QStringLiteral("Данные на записаны\nУбедитесь что пароль мониторинга введен верно");
const QString lost_text = QStringLiteral("Данные на записаны\nНет ответа от устройства");

// Builds a handler that Box_Script runs on the dialog it meets. It fills the password field and
// clicks OK. If the dialog is not a Password_Input_Dialog, QVERIFY records a failure and returns
// from the lambda before anything is typed.
std::function<void(QDialog *)> type_password(const QString &text)
{
    return [text](QDialog *d) {
        auto *dialog = qobject_cast<Password_Input_Dialog *>(d);
        QVERIFY(dialog);
        dialog->password_input->setText(text);
        dialog->ok_button->click();
    };
}

// Joins label texts with '|' so a whole row of labels is checked in one comparison. A negative
// count takes every label. For example, five dry-contact labels whose fifth is empty give
// "_/_|_-_|_-_|_-_|", with the trailing separator showing the empty fifth label.
QString texts(const QVector<QLabel *> &labels, int count = -1)
{
    QStringList out;
    for (int i = 0; i < labels.size() && (count < 0 || i < count); ++i)
        out << labels[i]->text();
    return out.join(QLatin1Char('|'));
}

// Returns one string per row. A row without an item in that column yields an empty string, so the
// list length always equals rowCount.
QStringList column(QTableWidget *table, int c)
{
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r)
        out << (table->item(r, c) ? table->item(r, c)->text() : QString());
    return out;
}

// the value of key in the simulator's status line
int status_value(const Sim_Control &sim, const QString &key)
{
    // The status reply is a space-separated list of key=value pairs. For "contactor_mask=5" the
    // prefix is the 14-character key plus '=', so mid(15) leaves "5". A value that is not a number
    // converts to 0.
    const QStringList parts = sim.control(QStringLiteral("status")).split(QLatin1Char(' '));
    for (const QString &p : parts)
        if (p.startsWith(key + QLatin1Char('=')))
            return p.mid(key.size() + 1).toInt();
    // -999 means the key was absent, which keeps it apart from a reported -1 as in the refusal
    // test.
    return -999;
}

// Counts requests logged by the simulator on the USB link with the given Modbus function and start
// address. Tests compare a count taken before a pass with one taken after, or expect an exact
// number of writes.
int logged(const Sim_Control &sim, int function, int address)
{
    // A control round trip goes to the simulator before its log is read.
    sim.control(QStringLiteral("ping"));
    int n = 0;
    for (const Sim_Log_Line &e : sim.log())
        if (e.link == QLatin1String("usb") && e.function == function && e.address == address)
            ++n;
    return n;
}

// a left press on a hand-control switch, as the engineer makes it
void press(Custom_Check_Box *box)
{
    // Sends the press and release as separate events to the box's own mouse handling. Any
    // confirmation and password dialogs run modally inside this call, so Box_Script has seen them
    // all by the time it returns.
    QTest::mousePress(box, Qt::LeftButton);
    QTest::mouseRelease(box, Qt::LeftButton);
}

} // namespace

// QtTest runs each private slot as a test. Every test builds its own Usb_Session, so simulator
// state, faults and window state do not carry over from one test to the next.
class Test_Live_Usb : public QObject
{
    Q_OBJECT
private slots:
    void scenario_on_every_page();
    void a_change_shows_on_the_next_pass();
    void failed_blocks_keep_the_last_values();
    void a_silenced_block_keeps_the_last_values();
    void bms_units_of_a_li_ion_plant();
    void battery_command_changes_the_procedure_state();
    void hand_change_sends_the_controllers_states_with_one_change();
    void hand_change_refused_by_the_controller();
    void hand_change_lost_data();
    void hand_change_lost();
    void hand_change_not_confirmed();

private:
    // Fault rules passed here are active from the first request. A start failure prints the
    // session's error and returns false, so the caller's QVERIFY fails with the reason in the log.
    bool connect_session(Usb_Session &s, const QStringList &faults = {})
    {
        if (!s.start(faults)) {
            qWarning() << s.error();
            return false;
        }
        s.press_connect();
        // two passes: the second starts after every block of the first was shown
        return s.wait_polling(2, 60000);
    }
    // Shortcut to the general parameters tab, which most assertions read.
    General_Parameters_Tab *general(Usb_Session &s) { return s.window->parameters_page->general_tab; }
};

// Checks values the scenario puts on every page once two full passes have been shown.
void Test_Live_Usb::scenario_on_every_page()
{
    Usb_Session s;
    QVERIFY(connect_session(s));
    MainWindow &w = *s.window;
    General_Parameters_Tab *t = general(s);

    // Only the date and hour are fixed; the minutes depend on when the simulator's clock is read.
    QVERIFY2(t->clock_label->text().startsWith("14.03.2025 12:"), qPrintable(t->clock_label->text()));
    QCOMPARE(t->load_voltage_label->text(), QStringLiteral("53.98 В"));
    QCOMPARE(t->load_current_label->text(), QStringLiteral("41.25 А"));
    // The red background marks the fifth protection breaker as tripped; that breaker is also the
    // first alarm row below.
    QCOMPARE(t->breaker_labels[4]->styleSheet(), QStringLiteral("QLabel{background-color: #ff6464}"));
    // Breaker labels up to index 11 are shown and index 12 is hidden, so the tab shows exactly as
    // many breakers as the scenario has.
    QVERIFY(!t->breaker_labels[11]->isHidden());
    QVERIFY(t->breaker_labels[12]->isHidden());
    QCOMPARE(t->battery_current_label->text(), QStringLiteral("0.850 А"));
    QCOMPARE(t->battery_state_label->text(), QStringLiteral("АБ в содержании"));
    QCOMPARE(t->battery_group_rows[0][1]->text(), QStringLiteral("Подключена"));
    QCOMPARE(t->battery_group_rows[1][2]->text(), QStringLiteral("53.97 В"));
    QCOMPARE(t->battery_group_rows[2][2]->text(), QStringLiteral("-"));
    QCOMPARE(texts(t->contactor_state_labels), QStringLiteral("Замкнут|Замкнут|-|-"));
    QVERIFY(t->hand_control_boxes[0]->isChecked() && t->hand_control_boxes[0]->isEnabled());
    QVERIFY(t->hand_control_boxes[1]->isChecked() && t->hand_control_boxes[1]->isEnabled());
    // The third switch has no contactor behind it ("-" in the state labels), so it is disabled
    // rather than unchecked.
    QVERIFY(!t->hand_control_boxes[2]->isEnabled());
    QVERIFY(!t->hand_control_title_label->isHidden());
    QCOMPARE(texts(t->mains_value_labels), QStringLiteral("229 В|0 В|231 В"));
    // Phase 2 reads 0 В and is painted red; it matches the "Авария фазы 2" alarm row and relay
    // entry.
    QCOMPARE(t->mains_value_labels[1]->styleSheet(), QStringLiteral("QLabel{background-color: #ff6464}"));
    QCOMPARE(t->temperature_1_label->text(), QStringLiteral("Т1 = 23.5 С"));
    QCOMPARE(t->temperature_2_label->text(), QStringLiteral("Т2 = 24.8 С"));
    QCOMPARE(texts(t->dry_contact_state_labels, 5), QStringLiteral("_/_|_-_|_-_|_-_|"));
    QCOMPARE(texts(t->cabinet_link_labels),
             QStringLiteral("есть связь|есть связь|нет связи|нет связи"));
    QCOMPARE(t->equalize_button->text(), QStringLiteral("Запустить выравнивающий заряд"));
    QVERIFY(t->equalize_button->isEnabled());

    // rectifier modules in their states, the extended columns of type 0x8007
    QTableWidget *modules = w.parameters_page->dzu_tab->table;
    // Only the first six rows are compared, because row 6 and beyond are hidden.
    QCOMPARE(column(modules, 1).mid(0, 6),
             (QStringList{"ДЗУ в норме", "ДЗУ в норме", "Авария ДЗУ", "ДЗУ в норме", "Перегрузка",
                          "Нет связи"}));
    QCOMPARE(modules->item(0, 1)->background().color(), QColor(0x91, 0xff, 0x91));
    QCOMPARE(modules->item(2, 1)->background().color(), QColor(0xff, 0x91, 0x91));
    QCOMPARE(modules->item(4, 5)->text(), QStringLiteral("12.45"));
    // The 32-bit value is shown in decimal, so it is compared with QString::number instead of a
    // hex literal.
    QCOMPARE(modules->item(0, 7)->text(), QString::number(0x00A1B2C1));
    // A module with no link leaves its value cells empty, not zero.
    QCOMPARE(modules->item(5, 2)->text(), QString());
    QVERIFY(!modules->isColumnHidden(7));
    QVERIFY(!modules->isRowHidden(5));
    QVERIFY(modules->isRowHidden(6));

    // the cell monitor: two groups of four monitored blocks, bars in both directions
    SKEB_Tab *skeb = w.parameters_page->skeb_tab;
    QVERIFY(!skeb->groups_area->isHidden());
    QVERIFY(!skeb->group_panels[1]->isHidden());
    QVERIFY(skeb->group_panels[2]->isHidden());
    // Bar values are signed percents: positive bars go up from the mean, negative bars go down,
    // and ±100 is a full inner bar with the outer bar carrying the excess.
    const Cell_Group_View &g1 = skeb->group_views[0];
    const Cell_Group_View &g2 = skeb->group_views[1];
    QCOMPARE(g1.mean_voltage_label->text(), QStringLiteral("13.61 В"));
    QVERIFY(!g1.voltage_labels[3]->isHidden());
    QVERIFY(g1.voltage_labels[4]->isHidden());
    QCOMPARE(g1.voltage_high_inner_bars[3]->value, 100);
    QCOMPARE(g1.voltage_high_outer_bars[3]->value, 7);
    QCOMPARE(g1.voltage_low_inner_bars[0]->value, -69);
    QCOMPARE(g2.mean_voltage_label->text(), QStringLiteral("13.35 В"));
    QCOMPARE(g2.voltage_low_inner_bars[2]->value, -100);
    QCOMPARE(g2.voltage_low_outer_bars[2]->value, -25);
    // the cell monitor is on: no BMS panel
    for (BMS_One_Element *panel : w.parameters_page->bms_tab->panels)
        QVERIFY(panel->isHidden());

    // the alarm tables: nothing of level 1, nine of level 2; relays 1 to 4
    QTableWidget *alarms = w.alarms_widget->accidents_widget->table;
    // Level-2 alarms only: column 0 holds level-1 texts and must be empty in every row.
    QCOMPARE(alarms->rowCount(), 9);
    QCOMPARE(column(alarms, 1),
             (QStringList{"Отключен аппарат защиты нагрузки 5", "Батарея в режиме содержания",
                          "Авария моноблока группы 1 батареи (с СКЭБ)",
                          "Авария моноблока группы 2 батареи (с СКЭБ)",
                          "Контакторы в ручном режиме", "Авария ДЗУ 3", "Авария ДЗУ 6",
                          "Авария фазы 2", "Авария сухого контакта 3"}));
    QVERIFY(column(alarms, 0).join(QString()).isEmpty());
    QTableWidget *relays = w.alarms_widget->rele_widget->table;
    // Two relay rows, because relay column 3 holds two alarms; column 1 has one entry, so its
    // second row is empty.
    QCOMPARE(relays->rowCount(), 2);
    QCOMPARE(column(relays, 1), (QStringList{"Авария фазы 2", QString()}));
    QCOMPARE(column(relays, 3), (QStringList{"Авария ДЗУ 3", "Авария ДЗУ 6"}));
    QVERIFY(!relays->isColumnHidden(3));
    QVERIFY(relays->isColumnHidden(4) && relays->isColumnHidden(5));
    // With active alarms and the parameters page central, the toolbar button takes the alarm
    // colour.
    QCOMPARE(w.alarms_button->background_color, w.alarms_button->alarm_color);
}

// Shows that a change made in the simulator after connecting reaches the window on the first pass
// that starts after it.
void Test_Live_Usb::a_change_shows_on_the_next_pass()
{
    Usb_Session s;
    QVERIFY(connect_session(s));
    MainWindow &w = *s.window;
    General_Parameters_Tab *t = general(s);
    Tool_Bar_Button *button = w.alarms_button;

    // The raw register value 5412 is shown as "54.12 В", so the load voltage is held in hundredths
    // of a volt.
    QCOMPARE(s.sim.control(QStringLiteral("input 0x0200 5412")), QStringLiteral("ok"));
    // "alarms" with no arguments clears every alarm word; the count of active rows then falls to 0
    // and the button returns to its normal colour.
    QCOMPARE(s.sim.control(QStringLiteral("alarms")), QStringLiteral("ok"));
    // Brings the third rectifier, shown as "Авария ДЗУ" in the scenario, back to normal.
    QCOMPARE(s.sim.control(QStringLiteral("input 0x0908 0")), QStringLiteral("ok"));
    QVERIFY(s.wait_fresh_pass());
    QCOMPARE(t->load_voltage_label->text(), QStringLiteral("54.12 В"));
    QCOMPARE(w.alarms_widget->active_alarm_rows(), 0);
    QCOMPARE(button->background_color, button->normal_color);
    QCOMPARE(w.parameters_page->dzu_tab->table->item(2, 1)->text(), QStringLiteral("ДЗУ в норме"));

    // an alarm of level 2 while the alarm page is shown: active background, red text
    w.set_accidents_and_events_widget_to_central();
    QCOMPARE(s.sim.control(QStringLiteral("alarms A7=0x1")), QStringLiteral("ok"));
    QVERIFY(s.wait_fresh_pass());
    QCOMPARE(w.alarms_widget->active_alarm_rows(), 1);
    QCOMPARE(button->background_color, button->active_color);
    QCOMPARE(button->text_color, QStringLiteral("red"));
    w.set_parameters_page_to_central();
    // The colour is recomputed on a pass, so one more pass is awaited after switching back to the
    // parameters page.
    QVERIFY(s.wait_polling(1));
    QCOMPARE(button->background_color, button->alarm_color);
    QCOMPARE(button->text_color, QStringLiteral("black"));
}

// Shows that blocks whose replies are wrong or refused keep the values shown before, while the
// rest of the pass goes on.
void Test_Live_Usb::failed_blocks_keep_the_last_values()
{
    Usb_Session s;
    QVERIFY(connect_session(s));
    MainWindow &w = *s.window;
    General_Parameters_Tab *t = general(s);
    // a standard test runs: nothing can start
    QCOMPARE(s.sim.control(QStringLiteral("alarms A2=0x00000040 A7=0x2")), QStringLiteral("ok"));
    QVERIFY(s.wait_fresh_pass());
    QVERIFY(!t->equalize_button->isEnabled());
    QCOMPARE(w.alarms_widget->active_alarm_rows(), 2);

    // the alarm, load, contactor and first rectifier replies wrong or refused from now on
    for (const char *rule : {"usb 4 0x0100 wrong_echo", "usb 4 0x0200 exception:4",
                             "usb 4 0x0800 exception:2", "usb 4 0x0900 wrong_echo"})
        QVERIFY(s.sim.fault(QLatin1String(rule)));
    // Every value behind a failing block is changed, so an unchanged label proves the old value
    // was kept and not re-read.
    QCOMPARE(s.sim.control(QStringLiteral("alarms")), QStringLiteral("ok"));
    QCOMPARE(s.sim.control(QStringLiteral("input 0x0200 4000")), QStringLiteral("ok"));
    QCOMPARE(s.sim.control(QStringLiteral("contactors 0")), QStringLiteral("ok 0"));
    QCOMPARE(s.sim.control(QStringLiteral("input 0x0908 0")), QStringLiteral("ok"));
    // Baseline taken before the pass, so the later count proves the failing block was asked for
    // again and not skipped.
    const int asked = logged(s.sim, 4, 0x0100);
    QVERIFY(s.wait_fresh_pass());
    // the pass went on to its end, and the failed blocks were asked for
    QCOMPARE(s.pass_ends.last(), Pass_End::Answered);
    QVERIFY(logged(s.sim, 4, 0x0100) > asked);

    QCOMPARE(w.alarms_widget->active_alarm_rows(), 2);
    QVERIFY(!t->equalize_button->isEnabled());
    // Still the scenario's 53.98 В, although the simulator now holds 4000.
    QCOMPARE(t->load_voltage_label->text(), QStringLiteral("53.98 В"));
    QCOMPARE(texts(t->contactor_state_labels), QStringLiteral("Замкнут|Замкнут|-|-"));
    QVERIFY(t->hand_control_boxes[0]->isChecked() && t->hand_control_boxes[1]->isChecked());
    QCOMPARE(w.parameters_page->dzu_tab->table->item(2, 1)->text(), QStringLiteral("Авария ДЗУ"));
    QCOMPARE(w.alarms_button->background_color, w.alarms_button->alarm_color);

    // the faults gone: the next pass shows the controller as it is
    QVERIFY(s.sim.clear_faults());
    QVERIFY(s.wait_fresh_pass());
    // only the alarms of the contactors the controller opened
    QCOMPARE(column(w.alarms_widget->accidents_widget->table, 1),
             (QStringList{"Контактор батареи отключен", "Контактор LLVD1 отключен"}));
    QVERIFY(t->equalize_button->isEnabled());
    // 4000 in hundredths is shown as "40 В", with trailing zeros dropped, unlike the 53.98 of the
    // scenario.
    QCOMPARE(t->load_voltage_label->text(), QStringLiteral("40 В"));
    QCOMPARE(texts(t->contactor_state_labels), QStringLiteral("Разомкнут|Разомкнут|-|-"));
    QCOMPARE(w.parameters_page->dzu_tab->table->item(2, 1)->text(), QStringLiteral("ДЗУ в норме"));
}

// Shows that a silent block ends the pass at that block and leaves every later value as it was.
void Test_Live_Usb::a_silenced_block_keeps_the_last_values()
{
    Usb_Session s;
    QVERIFY(connect_session(s));
    MainWindow &w = *s.window;
    QCOMPARE(w.alarms_widget->active_alarm_rows(), 9);
    // the alarm block falls silent: each pass ends there, nothing after it is read
    QVERIFY(s.sim.fault(QStringLiteral("usb 4 0x0100 silent")));
    QCOMPARE(s.sim.control(QStringLiteral("alarms")), QStringLiteral("ok"));
    QCOMPARE(s.sim.control(QStringLiteral("input 0x0200 4000")), QStringLiteral("ok"));
    QVERIFY(s.wait_fresh_pass());
    // Unlike the refusals above, silence ends the pass as missed, so the load block after it is
    // not read.
    QCOMPARE(s.pass_ends.last(), Pass_End::Missed);
    QCOMPARE(w.alarms_widget->active_alarm_rows(), 9);
    QCOMPARE(w.alarms_button->background_color, w.alarms_button->alarm_color);
    QCOMPARE(general(s)->load_voltage_label->text(), QStringLiteral("53.98 В"));
    QVERIFY(s.sim.clear_faults());
    QVERIFY(s.wait_fresh_pass());
    // After the faults clear, the "alarms" reset and the 4000 load value both show in the same
    // pass.
    QCOMPARE(w.alarms_widget->active_alarm_rows(), 0);
    QCOMPARE(general(s)->load_voltage_label->text(), QStringLiteral("40 В"));
}

// Reruns the session on a copy of the scenario with one settings word changed, and checks the BMS
// panels that replace the cell monitor.
void Test_Live_Usb::bms_units_of_a_li_ion_plant()
{
    // the scenario with the cell monitor off (settings record offset 976)
    QFile file(qEnvironmentVariable("KRD7_SCENARIO"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    const QByteArray monitor_on("976  u16 = 0x0016");
    // The exact line must exist, so a reworded scenario fails here and never quietly runs the
    // standard settings.
    QVERIFY(text.contains(monitor_on));
    text.replace(monitor_on, "976  u16 = 0x0006");
    // Declared before the session, so the directory and the copied scenario outlive it and are
    // removed only after it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("li-ion.txt"));
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(text);
    out.close();
    const QByteArray standard = qgetenv("KRD7_SCENARIO");
    qputenv("KRD7_SCENARIO", path.toLocal8Bit());
    Usb_Session s;
    const bool connected = connect_session(s);
    // The variable is restored before the QVERIFY, because a failing QVERIFY returns and would
    // otherwise leave the copy in force for later tests.
    qputenv("KRD7_SCENARIO", standard);
    QVERIFY(connected);

    Parameters_Page *page = s.window->parameters_page;
    QVERIFY(page->skeb_tab->groups_area->isHidden());
    const QVector<BMS_One_Element *> &panels = page->bms_tab->panels;
    // Two units are reported, so the first two panels are shown and the third is hidden until the
    // count rises.
    QVERIFY(!panels[0]->isHidden() && !panels[1]->isHidden());
    QVERIFY(panels[2]->isHidden());
    QCOMPARE(panels[0]->voltage_label->text(), QStringLiteral("Напряжение: 53.20 В"));
    QCOMPARE(panels[0]->current_label->text(), QStringLiteral("Ток: -12.50 А"));
    QCOMPARE(panels[0]->state_label->text(), QStringLiteral("Состояние: Разряд"));
    QCOMPARE(panels[0]->cycles_label->text(), QStringLiteral("Количество циклов: 112"));
    QCOMPARE(panels[0]->cell_spread_label->text(), QStringLiteral("MAX-MIN: 0.03 В"));
    QCOMPARE(panels[0]->cell_table->item(1, 6)->text(), QStringLiteral("3.342"));
    QCOMPARE(panels[1]->status_label->text(), QStringLiteral("Статус: Ошибка ячейки по напряжению"));
    // Column 7 is shown and column 8 hidden, so the second unit's table shows as many cell columns
    // as it reports cells.
    QVERIFY(!panels[1]->cell_table->isColumnHidden(7));
    QVERIFY(panels[1]->cell_table->isColumnHidden(8));

    // a unit more in the controller: shown on the next pass
    QCOMPARE(s.sim.control(QStringLiteral("input 0x1300 3")), QStringLiteral("ok"));
    QVERIFY(s.wait_fresh_pass());
    QVERIFY(!panels[2]->isHidden());
}

// Sends a battery command straight through the USB link and checks that the procedure state read
// back changes the button and battery labels.
void Test_Live_Usb::battery_command_changes_the_procedure_state()
{
    Usb_Session s;
    QVERIFY(connect_session(s));
    General_Parameters_Tab *t = general(s);
    // the equalizing charge started by a command the controller accepts
    bool accepted = false;
    // The window is the callback's context object; the verdict's good() sets the flag that
    // WAIT_VERIFY polls for up to 20 s.
    s.window->usb_link->send(Register_Request::ab_work(sim_password, 3), s.window.get(),
                             [&](const Register_Verdict &v) { accepted = v.good(); });
    WAIT_VERIFY(accepted, 20000);
    // The simulator records the equalizing charge as the first of its three procedure flags.
    QCOMPARE(s.sim.control(QStringLiteral("procedures")), QStringLiteral("ok 1,0,0"));
    QVERIFY(s.wait_fresh_pass());
    QCOMPARE(t->equalize_button->text(), QStringLiteral("Остановить выравнивающий заряд"));
    QVERIFY(t->equalize_running);
    QCOMPARE(t->battery_state_label->text(), QStringLiteral("Выравнивающий заряд АБ"));
}

// Opens LLVD1 by hand and checks that the write carries the controller's live contactor states
// with only that bit changed.
void Test_Live_Usb::hand_change_sends_the_controllers_states_with_one_change()
{
    Usb_Session s;
    QVERIFY(connect_session(s));
    MainWindow &w = *s.window;
    General_Parameters_Tab *t = general(s);
    Box_Script boxes;

    // the controller closes LLVD2 by itself: the switches stay until the next settings read,
    // the live values follow
    QCOMPARE(s.sim.control(QStringLiteral("contactors 7")), QStringLiteral("ok 7"));
    QVERIFY(s.wait_fresh_pass());
    // Mask 7 has bits 0 to 2 set; it comes from the live values, not from the switches.
    QCOMPARE(w.live_values->values().contactors.closed_mask(), quint16(7));

    boxes.expect(confirm_title, true);
    boxes.expect(QString(), true, type_password(sim_password));
    // Spies are attached before the press, because the operation can finish while the modal
    // dialogs are still being handled.
    QSignalSpy finished(w.usb_core, &Connection_Mode_Core::operation_finished);
    QSignalSpy reads(w.read_settings_block, &Read_Settings_Block::read_finish);
    press(t->hand_control_boxes[1]);  // LLVD1: open it
    QCOMPARE(boxes.seen.size(), 2);
    QCOMPARE(boxes.seen[0].text,
             QStringLiteral("Вы уверены, что хотите отключить (включить) контактор? Отключение "
                            "контактора приведет к отключению нагрузки и возможно потере связи. "
                            "Продолжить?"));
    QCOMPARE(boxes.seen[0].buttons, (QStringList{"Да", "Нет"}));
    // the switch shows the confirmed position; the pages wait for the change
    QVERIFY(!t->hand_control_boxes[1]->isChecked());
    // Right after confirmation the page is disabled until the write and the settings read that
    // follows it have finished.
    QVERIFY(!w.parameters_page->isEnabled());

    WAIT_COMPARE(finished.count(), 1, 30000);
    // the controller's last states with LLVD1 opened: 0111 -> 0101
    QCOMPARE(status_value(s.sim, QStringLiteral("contactor_mask")), 5);
    QCOMPARE(s.sim.control(QStringLiteral("contactors")), QStringLiteral("ok 5"));
    // The settings read comes after the operation ends; only then and after one more pass are the
    // page enabled and the switches refreshed.
    WAIT_VERIFY(reads.count() > 0, 30000);
    QVERIFY(s.wait_polling(1));
    QVERIFY(w.parameters_page->isEnabled());
    QCOMPARE(texts(t->contactor_state_labels), QStringLiteral("Замкнут|Разомкнут|-|-"));
    QVERIFY(t->hand_control_boxes[0]->isChecked());
    QVERIFY(!t->hand_control_boxes[1]->isChecked());
    // Exactly one function-16 write to 0x4700, so the change was sent once and not retried.
    QCOMPARE(logged(s.sim, 16, 0x4700), 1);
    BOX_SCRIPT_CLEAN(boxes);
    QCOMPARE(boxes.seen.size(), 2);
    QVERIFY(w.settings_panel->password_entered);
}

// A wrong password is refused by the controller: a critical box follows, the password stays
// unmarked, and the switch returns to the controller's state.
void Test_Live_Usb::hand_change_refused_by_the_controller()
{
    Usb_Session s;
    QVERIFY(connect_session(s));
    MainWindow &w = *s.window;
    General_Parameters_Tab *t = general(s);
    Box_Script boxes;
    boxes.expect(confirm_title, true);
    boxes.expect(QString(), true, type_password(QStringLiteral("Wrong1")));
    boxes.expect(QStringLiteral("Ошибка"));
    QSignalSpy finished(w.usb_core, &Connection_Mode_Core::operation_finished);
    QSignalSpy reads(w.read_settings_block, &Read_Settings_Block::read_finish);
    press(t->hand_control_boxes[0]);
    WAIT_COMPARE(finished.count(), 1, 30000);
    WAIT_VERIFY(reads.count() > 0, 30000);
    QVERIFY(s.wait_fresh_pass());
    BOX_SCRIPT_CLEAN(boxes);
    QCOMPARE(boxes.seen.size(), 3);
    QCOMPARE(boxes.seen[2].kind, QStringLiteral("critical"));
    QCOMPARE(boxes.seen[2].text, refused_text);
    QVERIFY(!w.settings_panel->password_entered);
    // The simulator reports -1 here, where the accepted change in the previous test gave 5, so no
    // contactor mask was applied.
    QCOMPARE(status_value(s.sim, QStringLiteral("contactor_mask")), -1);
    // the switch follows the controller again: BLVD still closed
    QVERIFY(t->hand_control_boxes[0]->isChecked());
    QCOMPARE(texts(t->contactor_state_labels), QStringLiteral("Замкнут|Замкнут|-|-"));
}

// QtTest takes rows for hand_change_lost from this slot because of the _data suffix. processed
// states whether the simulator still applies the write under that fault.
void Test_Live_Usb::hand_change_lost_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("processed");
    QTest::newRow("lost/no answer") << "usb 16 0x4700 silent" << false;
    QTest::newRow("lost/answer after the give-up") << "usb 16 0x4700 slow:4000" << true;
    QTest::newRow("lost/a wrong echo") << "usb 16 0x4700 wrong_echo" << true;
}

// Each row loses the answer to the contactor write in a different way; every row shows one
// lost-data box and one finish, and the switch ends up showing what the simulator actually did.
void Test_Live_Usb::hand_change_lost()
{
    QFETCH(QString, fault);
    QFETCH(bool, processed);
    Usb_Session s;
    QVERIFY(connect_session(s, {fault}));
    MainWindow &w = *s.window;
    // Set after connecting so the session starts normally; 300 ms is well below slow:4000, so that
    // row answers only after the command has given up.
    w.usb_parts.operations->command->give_up_ms = 300;
    General_Parameters_Tab *t = general(s);
    Box_Script boxes;
    boxes.expect(confirm_title, true);
    boxes.expect(QString(), true, type_password(sim_password));
    boxes.expect(QStringLiteral("Ошибка"));
    QSignalSpy finished(w.usb_core, &Connection_Mode_Core::operation_finished);
    press(t->hand_control_boxes[1]);
    WAIT_COMPARE(finished.count(), 1, 30000);
    QCOMPARE(boxes.seen.size(), 3);
    QCOMPARE(boxes.seen[2].text, lost_text);
    // the request's own end, answered or not, brings no second box and no second finish
    WAIT_VERIFY(logged(s.sim, 16, 0x4700) == 1, 20000);
    QVERIFY(s.wait_fresh_pass(60000));
    QCOMPARE(finished.count(), 1);
    BOX_SCRIPT_CLEAN(boxes);
    QCOMPARE(boxes.seen.size(), 3);
    QVERIFY(w.settings_panel->password_entered);
    QVERIFY(w.parameters_page->isEnabled());
    // the switches show what the controller did
    QCOMPARE(s.sim.control(QStringLiteral("contactors")),
             processed ? QStringLiteral("ok 1") : QStringLiteral("ok 3"));
    QCOMPARE(t->hand_control_boxes[1]->isChecked(), !processed);
}

// Declining the confirmation, or cancelling the password dialog, leaves the switch checked and
// sends nothing.
void Test_Live_Usb::hand_change_not_confirmed()
{
    Usb_Session s;
    QVERIFY(connect_session(s));
    MainWindow &w = *s.window;
    General_Parameters_Tab *t = general(s);
    Box_Script boxes;
    // false answers the confirmation box with its negative button, so no password dialog follows.
    boxes.expect(confirm_title, false);
    press(t->hand_control_boxes[0]);
    QVERIFY(t->hand_control_boxes[0]->isChecked());
    // a cancelled password dialog: the same
    boxes.expect(confirm_title, true);
    boxes.expect(QString(), false);
    press(t->hand_control_boxes[1]);
    QVERIFY(t->hand_control_boxes[1]->isChecked());
    QVERIFY(w.parameters_page->isEnabled());
    // A full pass is awaited so that any write sent would have been logged before the count is
    // checked.
    QVERIFY(s.wait_fresh_pass());
    QCOMPARE(logged(s.sim, 16, 0x4700), 0);
    QVERIFY(t->hand_control_boxes[0]->isChecked() && t->hand_control_boxes[1]->isChecked());
    BOX_SCRIPT_CLEAN(boxes);
}

// Creates the application and runs the private slots in declaration order; the moc include that
// follows is needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(Test_Live_Usb)
#include "test_live_usb.moc"
