// The live pages bound to the live values: what each block shows with the settings as last read.

#include "link/Settings_File_Image.h"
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
#include "parameters/Poll_Block_Table.h"
#include "parameters/Register_Bytes.h"
#include "parameters/Rele_Widget.h"
#include "parameters/ReversePercentageLabel.h"
#include "parameters/SKEB_Tab.h"
#include "widgets/Tool_Bar_Button.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QAccessible>
#include <QtTest>

namespace {

using Map = Input_Register_Map;

// Drives the parameters page and the alarm page through their live-value model with hand-built
// register blocks and settings values, then checks what each label, table, bar and switch shows.
// Most tests build a Pages fixture, write settings fields at the offsets in Offset, then feed
// blocks through Pages::take, which resolves a register block to its poll key and hands the bytes
// to the model that the pages are bound to. Settings written after a block show only with the next
// block or a follow_settings call, so each test sets values before it feeds data. white and red
// are the label sheets the tabs use for the normal and the fault colour.
const QString white = QStringLiteral("QLabel{background-color: white}");
const QString red = QStringLiteral("QLabel{background-color: #ff6464}");

// the image offsets the pages read
enum Offset {
    // Each value is the offset passed to Settings_File_Image::set_uint16_at; a test writes only
    // the fields it needs.
    time_zone = 18, relay_count = 32, breakers = 414, groups = 938, elements = 940,
    block_code = 960, up = 978, down = 980, option = 982, contactors = 984, modules = 1156,
    module_type = 1160, phases = 1164, dry_count = 1180, dry_mask = 1182
};

// the parameters page and the alarm page bound to one model and one settings image
struct Pages
{
    // Declared ahead of page and alarms, so it is built before they bind to it and, members being
    // destroyed in reverse order, destroyed after them; the same holds for settings.
    Live_Values_Model model;
    Settings_File_Image settings;
    // The settings mode selector given to the page; the contactor test treats index 0 as automatic
    // and index 1 as by hand, so the fixture starts by hand.
    QComboBox mode;
    Parameters_Page page;
    Accidents_And_Events_Widget alarms;
    // Handed to the alarm widget as alarms_button, so alarm_tables_and_button can read the colours
    // the widget sets on it.
    Tool_Bar_Button button;

    // The combo is filled and its index set before page.bind, and the button is assigned before
    // alarms.bind, so both are in place when each bind runs.
    Pages()
    {
        mode.addItems({QStringLiteral("Автоматический"), QStringLiteral("Ручной")});
        mode.setCurrentIndex(1);
        page.bind(&model, &settings, &mode);
        alarms.alarms_button = &button;
        alarms.bind(&model, &settings);
    }
    General_Parameters_Tab *general() const { return page.general_tab; }
    // Writes one 16-bit settings field; the pages use it on the next block they handle or the next
    // follow_settings call.
    void set(int offset, quint16 value) { settings.set_uint16_at(offset, value); }
    // Hands the bytes to the model under the key of every table entry whose register block
    // matches; a block with no entry is dropped, and the widgets then stay unchanged.
    void take(const Register_Block &block, const QByteArray &data)
    {
        for (const Poll_Block &b : Poll_Block_Table::blocks())
            if (b.block == block)
                model.take_block(b.key, data);
    }
};

// Joins label texts with '|' in order, so an empty label leaves an empty field: texts a, empty, b
// give "a||b".
QString texts(const QVector<QLabel *> &labels)
{
    QStringList out;
    for (QLabel *l : labels)
        out << l->text();
    return out.join(QLatin1Char('|'));
}

} // namespace

// QTEST_MAIN runs each private slot in declaration order; the _data slot supplies the rows for the
// slot of the same name without the suffix.
class Test_Live_Pages : public QObject
{
    Q_OBJECT
private slots:
    void page_has_four_tabs();
    void general_tab_before_the_first_poll();
    void switch_emits_before_it_flips();
    void switch_driven_without_the_mouse_data();
    void switch_driven_without_the_mouse();
    void clock_in_the_controller_zone();
    void load_block();
    void battery_block();
    void contactors_by_hand_and_automatic();
    void switches_follow_the_controller_once_per_settings_read();
    void mains_temperatures_dry_contacts_cabinets();
    void equalizing_button_follows_the_procedures();
    void rectifier_tab();
    void percentage_bars();
    void cell_monitor_group();
    void cell_monitor_rows_and_panels();
    void a_new_connection_forgets_every_live_table();
    void only_what_was_read_is_forgotten();
    void bms_tab();
    void alarm_tables_and_button();
};

void Test_Live_Pages::page_has_four_tabs()
{
    // A page with no model bound: the tab titles, their order and the starting tab hold without
    // any bind call.
    Parameters_Page page;
    QStringList titles;
    for (int i = 0; i < page.tab_widget->count(); ++i)
        titles << page.tab_widget->tabText(i);
    QCOMPARE(titles, (QStringList{"Общее", "ДЗУ", "СКЭБ", "BMS"}));
    QCOMPARE(page.tab_widget->currentIndex(), 0);
}

void Test_Live_Pages::general_tab_before_the_first_poll()
{
    // A tab that never received a block: dashes, link-less cabinets and 52 breaker labels named up
    // to QH52 are the starting state that later tests compare against.
    General_Parameters_Tab tab;
    QCOMPARE(tab.load_voltage_label->text(), QStringLiteral("-"));
    QCOMPARE(tab.battery_current_label->text(), QStringLiteral("-"));
    QCOMPARE(tab.battery_state_label->text(), QStringLiteral("ЗАРЯД"));
    QCOMPARE(texts(tab.mains_value_labels), QStringLiteral("-|-|-"));
    QCOMPARE(texts(tab.cabinet_current_labels), QStringLiteral("- A|- A|- A|- A"));
    QCOMPARE(texts(tab.cabinet_link_labels), QStringLiteral("Нет связи|Нет связи|Нет связи|Нет связи"));
    QCOMPARE(tab.breaker_labels.size(), 52);
    QCOMPARE(tab.breaker_labels[51]->text(), QStringLiteral("QH52"));
    QCOMPARE(tab.equalize_button->text(), QStringLiteral("Запустить выравнивающий заряд"));
    QCOMPARE(tab.battery_group_rows[3][0]->text(), QStringLiteral("Группа 4"));
    QCOMPARE(tab.mains_state_styles[2], red);
    QCOMPARE(tab.state_styles[2], QStringLiteral("QLabel{background-color: #ffca9a}"));
}

void Test_Live_Pages::switch_emits_before_it_flips()
{
    Custom_Check_Box box;
    bool checked_at_signal = true;
    // The lambda runs during the emission, so it records the state before the flip; it starts
    // true, so a missing emission also fails the check below.
    connect(&box, &Custom_Check_Box::click_signal, [&]() { checked_at_signal = box.isChecked(); });
    QSignalSpy clicks(&box, &Custom_Check_Box::click_signal);
    QSignalSpy clicked(&box, &QCheckBox::clicked);
    QTest::mouseClick(&box, Qt::LeftButton);
    QCOMPARE(clicks.count(), 1);
    QVERIFY(!checked_at_signal);
    QVERIFY(box.isChecked());
    // Only the left button presses the switch: right and middle clicks neither emit nor flip, and
    // QCheckBox::clicked stays silent, so click_signal is the only notice of a press.
    QTest::mouseClick(&box, Qt::RightButton);
    QTest::mouseClick(&box, Qt::MiddleButton);
    QCOMPARE(clicks.count(), 1);
    QVERIFY(box.isChecked());
    QCOMPARE(clicked.count(), 0);
}

// The keyboard and an accessibility tool press the switch the way the mouse does: click_signal()
// first (the main window's confirmation), then the flip; refused, the switch ends where it was.
// Before, both flipped the switch without click_signal(): no confirmation, nothing sent.
void Test_Live_Pages::switch_driven_without_the_mouse_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("refused");
    for (const char *how : {"space", "toggle action", "press action"}) {
        QTest::newRow(qPrintable(QString::fromLatin1(how) + QStringLiteral(", confirmed"))) << how << false;
        QTest::newRow(qPrintable(QString::fromLatin1(how) + QStringLiteral(", refused"))) << how << true;
    }
}

void Test_Live_Pages::switch_driven_without_the_mouse()
{
    QFETCH(QString, how);
    QFETCH(bool, refused);
    // A shown and exposed top-level window lets keyboard focus and key events reach the box.
    QWidget window;
    Custom_Check_Box *box = new Custom_Check_Box(&window);
    box->setAccessibleName(QStringLiteral("Ручное управление: Батарейный BLVD"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QList<bool> checked_at_signal;
    // Records the state at each emission; with refused set it flips the box itself, so the box's
    // own flip that follows returns it to where it started.
    connect(box, &Custom_Check_Box::click_signal, [&]() {
        checked_at_signal << box->isChecked();
        // the main window's refusal: flipped once ahead of the switch's own flip
        if (refused)
            box->setChecked(!box->isChecked());
    });
    QSignalSpy clicked(box, &QCheckBox::clicked);
    // The interface must offer an action interface, carry the accessible name and report a
    // checkable state, or the toggle and press actions below would have nothing to drive.
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(box);
    QVERIFY(face && face->actionInterface());
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Ручное управление: Батарейный BLVD"));
    QVERIFY(face->state().checkable);
    if (how == "space") {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
    } else {
        const QString action = how == "toggle action" ? QAccessibleActionInterface::toggleAction()
                                                      : QAccessibleActionInterface::pressAction();
        QVERIFY(face->actionInterface()->actionNames().contains(action));
        face->actionInterface()->doAction(action);
    }
    // Exactly one emission, seen with the box still unchecked; then checked when confirmed and
    // unchecked when refused, with the accessible state agreeing.
    QCOMPARE(checked_at_signal, QList<bool>{false});
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(box->isChecked(), !refused);
    QCOMPARE(face->state().checked, !refused);
    // a disabled switch does nothing
    box->setEnabled(false);
    // The space row sends no key here; for the action rows the toggle action on the disabled box
    // must add no second emission.
    if (how != "space")
        face->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QCOMPARE(checked_at_signal.size(), 1);
}

void Test_Live_Pages::clock_in_the_controller_zone()
{
    Pages p;
    // Zone 12 turns clock 0 into 03:00:00, so each zone unit is a quarter hour: 12 × 900 s = 10800
    // s = 3 h.
    p.set(time_zone, 12);
    // protocol 612, clock 0
    p.take(Map::general_information, register_bytes({1, 612, 2113, 0, 1, 0, 0}));
    QCOMPARE(p.general()->clock_label->text(), QStringLiteral("01.01.1970 03:00:00"));
    // a refused protocol keeps the clock
    p.take(Map::general_information, register_bytes({1, 500, 2113, 0, 1, 0, 3600}));
    QCOMPARE(p.general()->clock_label->text(), QStringLiteral("01.01.1970 03:00:00"));
    // a negative zone before the epoch wraps round the unsigned seconds
    p.set(time_zone, quint16(-4));
    p.take(Map::general_information, register_bytes({1, 612, 2113, 0, 1, 0, 0}));
    QCOMPARE(p.general()->clock_label->text(), QStringLiteral("07.02.2106 05:28:16"));
}

void Test_Live_Pages::load_block()
{
    Pages p;
    General_Parameters_Tab *t = p.general();
    // Breaker count 12 shows labels 0 to 11 and hides the rest of the 52.
    p.set(breakers, 12);
    // Register 0 is the voltage in hundredths (5350 → 53.5 В), registers 1 and 2 one 32-bit
    // current in thousandths, register 3 the load state, and from register 4 on one breaker state
    // each, so breaker 0 takes 2 and breaker 4 takes 3.
    p.take(Map::load, block_with(56, {{0, 5350}, {1, 0xFFFF}, {2, 0xFC18}, {3, 1}, {4, 2},
                                      {8, 3}}));
    QCOMPARE(t->load_voltage_label->text(), QStringLiteral("53.5 В"));
    // 0xFFFF and 0xFC18 join to 0xFFFFFC18 = 4294966296, divided by 1000 and printed to six
    // significant digits; the battery block reads the same two words as -1.000 А.
    QCOMPARE(t->load_current_label->text(), QStringLiteral("4.29497e+06 А"));
    QCOMPARE(t->thermal_compensation_label->text(), QStringLiteral("ТЕРМОКОМПЕНСАЦИЯ"));
    QVERIFY(t->load_state_picture_label->pixmap(Qt::ReturnByValue).isNull());
    QCOMPARE(t->breaker_labels[0]->styleSheet(), t->state_styles[2]);
    QCOMPARE(t->breaker_labels[4]->styleSheet(), t->state_styles[3]);
    QVERIFY(!t->breaker_labels[11]->isHidden());
    QVERIFY(t->breaker_labels[12]->isHidden());

    // state 3: its picture; then state 7 keeps it and clears the text; device state 4 keeps
    // the colour; a count above 52 shows all
    p.take(Map::load, block_with(56, {{0, 5400}, {3, 3}, {4, 4}}));
    QVERIFY(!t->load_state_picture_label->pixmap(Qt::ReturnByValue).isNull());
    // 5400 prints as 54 with no trailing zeros, while the battery group voltages keep two
    // decimals.
    QCOMPARE(t->load_voltage_label->text(), QStringLiteral("54 В"));
    p.set(breakers, 60);
    p.take(Map::load, block_with(56, {{3, 7}, {4, 4}}));
    QVERIFY(!t->load_state_picture_label->pixmap(Qt::ReturnByValue).isNull());
    QCOMPARE(t->thermal_compensation_label->text(), QString());
    QCOMPARE(t->breaker_labels[0]->styleSheet(), t->state_styles[2]);
    QVERIFY(!t->breaker_labels[51]->isHidden());
    // Count 0 with an empty block hides every breaker label though no state was read.
    p.set(breakers, 0);
    p.take(Map::load, QByteArray());
    for (QLabel *l : t->breaker_labels)
        QVERIFY(l->isHidden());
}

void Test_Live_Pages::battery_block()
{
    Pages p;
    General_Parameters_Tab *t = p.general();
    // Only the first `groups` battery groups show values; later groups fall back to dashes on
    // white, as the second block shows.
    p.set(groups, 4);
    // battery -1000 mA, state 1; group 1 0x0006, group 2 0x0001, group 3 bits 2-3 = 2, group 4
    // current -1000 mA
    const QByteArray data = block_with(35, {{0, 0xFFFF}, {1, 0xFC18}, {2, 1},
                                            {3, 5398}, {5, 430}, {6, 0x0006},
                                            {7, 5397}, {9, 420}, {10, 0x0001},
                                            {11, 5300}, {14, 0x0008},
                                            {15, 5301}, {16, 0xFFFF}, {17, 0xFC18}});
    // Each group takes four registers from 3 on: voltage in hundredths, a 32-bit current in
    // thousandths over two registers, then state bits; group 2 gives 5397 → 53.97 В and 420 →
    // 0.420 А.
    p.take(Map::battery, data);
    // Registers 0 and 1 as one signed 32-bit value: 0xFFFFFC18 = -1000 mA, printed with three
    // decimals.
    QCOMPARE(t->battery_current_label->text(), QStringLiteral("-1.000 А"));
    QCOMPARE(t->battery_state_label->text(), QStringLiteral("АБ в содержании"));
    // Joins one group row's four labels, so title, state, voltage and current compare in one
    // string.
    const auto row = [t](int g) {
        QStringList out;
        for (QLabel *l : t->battery_group_rows[size_t(g)])
            out << l->text();
        return out.join(QLatin1Char('|'));
    };
    // Group 1's error state hides its values behind dashes though its voltage register holds 5398.
    QCOMPARE(row(0), QStringLiteral("Группа 1|Ошибка|-|-"));
    QCOMPARE(t->battery_group_rows[0][0]->styleSheet(), red);
    QCOMPARE(row(1), QStringLiteral("Группа 2|Отключена|53.97 В|0.420 А"));
    QCOMPARE(t->battery_group_rows[1][3]->styleSheet(), red);
    QCOMPARE(row(2), QStringLiteral("Группа 3|Неизвестно|53.00 В|0.000 А"));
    QCOMPARE(t->battery_group_rows[2][1]->styleSheet(), white);
    QCOMPARE(row(3), QStringLiteral("Группа 4|Подключена|53.01 В|-1.000 А"));

    // state 8 keeps the current, state 10 the text; state bits 0x0003 keep the group's text;
    // groups beyond the count show dashes on white
    p.set(groups, 1);
    // Registers 1 and 2 hold current 5 and state 8, yet the current label keeps -1.000 А; group
    // 1's bits 0x0003 keep its text while its zeroed voltage and current are shown.
    p.take(Map::battery, block_with(35, {{1, 5}, {2, 8}, {6, 0x0003}}));
    QCOMPARE(t->battery_current_label->text(), QStringLiteral("-1.000 А"));
    QCOMPARE(t->battery_state_label->text(), QStringLiteral("Аварийный режим работы"));
    QCOMPARE(row(0), QStringLiteral("Группа 1|Ошибка|0.00 В|0.000 А"));
    QCOMPARE(t->battery_group_rows[0][0]->styleSheet(), white);
    QCOMPARE(row(1), QStringLiteral("Группа 2|-|-|-"));
    // State 10 keeps the state text but lets the current through: registers 0 and 1 are zero, so
    // 0.000 А.
    p.take(Map::battery, block_with(35, {{2, 10}}));
    QCOMPARE(t->battery_state_label->text(), QStringLiteral("Аварийный режим работы"));
    QCOMPARE(t->battery_current_label->text(), QStringLiteral("0.000 А"));
}

void Test_Live_Pages::contactors_by_hand_and_automatic()
{
    Pages p;
    General_Parameters_Tab *t = p.general();
    p.set(contactors, 2);
    // With two contactors the four states fill the first two labels and leave dashes in the rest;
    // the open contactor turns red.
    p.take(Map::contactors, register_bytes({1, 0, 1, 0}));
    QCOMPARE(texts(t->contactor_state_labels), QStringLiteral("Замкнут|Разомкнут|-|-"));
    QCOMPARE(t->contactor_state_labels[1]->styleSheet(), red);
    QVERIFY(!t->hand_control_title_label->isHidden());
    QVERIFY(!t->hand_on_labels[1]->isHidden() && !t->hand_off_labels[1]->isHidden());
    QVERIFY(t->hand_on_labels[2]->isHidden() && t->hand_off_labels[3]->isHidden());
    // On the first block the switches copy the states: 1 checks the box, 0 clears it; switches
    // past the count are disabled and take the hidden style.
    QVERIFY(t->hand_control_boxes[0]->isEnabled() && t->hand_control_boxes[0]->isChecked());
    QVERIFY(t->hand_control_boxes[1]->isEnabled() && !t->hand_control_boxes[1]->isChecked());
    QVERIFY(!t->hand_control_boxes[2]->isEnabled());
    QCOMPARE(t->hand_control_boxes[2]->styleSheet(), General_Parameters_Tab::hidden_switch_style);
    QCOMPARE(t->hand_control_boxes[0]->styleSheet(), General_Parameters_Tab::active_switch_style);

    // the settings combo to automatic: everything hidden and disabled at once
    p.mode.setCurrentIndex(0);
    // The slot takes the new combo index: 0 hides every hand row, disables all four switches and
    // clears hand_control_allowed.
    t->contactors_hand_change_block_slot(0);
    QVERIFY(t->hand_control_title_label->isHidden());
    for (int k = 0; k < 4; ++k) {
        QVERIFY(t->hand_on_labels[k]->isHidden());
        QVERIFY(!t->hand_control_boxes[k]->isEnabled());
        QCOMPARE(t->hand_control_boxes[k]->styleSheet(), General_Parameters_Tab::hidden_switch_style);
    }
    QVERIFY(!t->hand_control_allowed);
    // back to by hand: all four rows until the next contactor block
    t->contactors_hand_change_block_slot(1);
    QVERIFY(!t->hand_on_labels[3]->isHidden());
    // The combo goes back to by hand too, so the next contactor block trims the rows to the count
    // of 2 and row 3 hides again.
    p.mode.setCurrentIndex(1);
    p.take(Map::contactors, register_bytes({1, 0, 1, 0}));
    QVERIFY(t->hand_on_labels[3]->isHidden());

    // no contactor at all
    p.set(contactors, 0);
    // All four states are 1, yet with count 0 every label shows a dash, the hand title hides and
    // no switch is enabled.
    p.take(Map::contactors, register_bytes({1, 1, 1, 1}));
    QCOMPARE(texts(t->contactor_state_labels), QStringLiteral("-|-|-|-"));
    QVERIFY(t->hand_control_title_label->isHidden());
    for (Custom_Check_Box *b : t->hand_control_boxes)
        QVERIFY(!b->isEnabled());
}

void Test_Live_Pages::switches_follow_the_controller_once_per_settings_read()
{
    Pages p;
    General_Parameters_Tab *t = p.general();
    // The first block after a settings read copies the controller's states into the switches and
    // sets boxes_synced; later blocks leave the switches where the engineer put them.
    p.set(contactors, 4);
    p.take(Map::contactors, register_bytes({1, 1, 0, 0}));
    QVERIFY(t->boxes_synced);
    QVERIFY(t->hand_control_boxes[1]->isChecked());
    // the engineer's position stays between settings reads
    t->hand_control_boxes[1]->setChecked(false);
    p.take(Map::contactors, register_bytes({1, 1, 0, 0}));
    QVERIFY(!t->hand_control_boxes[1]->isChecked());
    // a pending change keeps the switches still even after a settings read
    t->boxes_synced = false;
    t->hand_change_pending = true;
    // boxes_synced is cleared here as a settings read would clear it; while hand_change_pending
    // holds, this block is not copied, and once it clears the same block is.
    p.take(Map::contactors, register_bytes({0, 0, 1, 1}));
    QVERIFY(t->hand_control_boxes[0]->isChecked());
    QVERIFY(!t->hand_control_boxes[2]->isChecked());
    t->hand_change_pending = false;
    p.take(Map::contactors, register_bytes({0, 0, 1, 1}));
    QVERIFY(!t->hand_control_boxes[0]->isChecked());
    QVERIFY(t->hand_control_boxes[2]->isChecked());

    // read-only settings by hand: locked look, positions kept
    t->settings_read_only = true;
    // Read-only settings with sync allowed: the all-ones block moves no switch, and switch 0 takes
    // the locked style in place of the active one.
    t->boxes_synced = false;
    p.take(Map::contactors, register_bytes({1, 1, 1, 1}));
    QVERIFY(!t->hand_control_boxes[0]->isChecked());
    QCOMPARE(t->hand_control_boxes[0]->styleSheet(), General_Parameters_Tab::locked_switch_style);
}

void Test_Live_Pages::mains_temperatures_dry_contacts_cabinets()
{
    Pages p;
    General_Parameters_Tab *t = p.general();
    // phase count 0 changes nothing
    p.take(Map::mains, register_bytes({229, 3, 230, 2, 231, 0, 0}));
    QCOMPARE(texts(t->mains_value_labels), QStringLiteral("-|-|-"));
    p.set(phases, 1);
    p.take(Map::mains, register_bytes({229, 3, 230, 2, 231, 0, 0}));
    // Phase count 1 shows only phase 1, and its state 3 replaces the value with the error text on
    // orange.
    QCOMPARE(texts(t->mains_value_labels), QStringLiteral("Ошибка|-|-"));
    QCOMPARE(t->mains_value_labels[0]->styleSheet(),
             QStringLiteral("QLabel{background-color: #ffb900}"));
    p.set(phases, 3);
    // State 0 shows the value alone, state 2 turns the label red and state 4 leaves the sheet from
    // before.
    p.take(Map::mains, register_bytes({229, 0, 230, 2, 231, 4, 0}));
    QCOMPARE(texts(t->mains_value_labels), QStringLiteral("229 В|230 В|231 В"));
    QCOMPARE(t->mains_value_labels[1]->styleSheet(), red);
    QCOMPARE(t->mains_value_labels[2]->styleSheet(), white); // state 4 keeps the style
    p.set(phases, 5);
    // A phase count of 5 shows the first two phases and puts a dash in the third, replacing the
    // 231 В of the previous block.
    p.take(Map::mains, register_bytes({229, 0, 230, 0, 231, 0, 0}));
    QCOMPARE(texts(t->mains_value_labels), QStringLiteral("229 В|230 В|-"));

    // Temperatures are signed tenths: quint16(-25) reads as -2.5, 250 as 25 and 248 as 24.8.
    p.take(Map::temperatures, register_bytes({quint16(-25), 250, 0, 248, 0}));
    QCOMPARE(t->temperature_1_label->text(), QStringLiteral("Т1 = -2.5 С"));
    QCOMPARE(t->temperature_1_average_label->text(), QStringLiteral("<Т1> = 25 С"));
    QCOMPARE(t->temperature_2_label->text(), QStringLiteral("Т2 = 24.8 С"));

    p.set(dry_count, 5);
    // Mask 0x0005 marks contacts 0 and 2, and the expected symbols show it swapping them: contact
    // 0 in state 0 and contact 3 in state 1 both show _/_, contacts 1 and 2 show _-_.
    p.set(dry_mask, 0x0005);
    p.take(Map::dry_contacts, block_with(16, {{1, 0}, {2, 1}, {3, 1}, {4, 2}}));
    // Contact 4 in state 2 shows no text on orange; contact 5 lies past the count of five and
    // turns grey.
    QCOMPARE(texts(t->dry_contact_state_labels.mid(0, 6)), QStringLiteral("_/_|_-_|_-_|_/_||"));
    QCOMPARE(t->dry_contact_state_labels[3]->styleSheet(), red);
    QCOMPARE(t->dry_contact_state_labels[4]->styleSheet(),
             QStringLiteral("QLabel{background-color: #ffb900}"));
    QCOMPARE(t->dry_contact_state_labels[5]->styleSheet(),
             QStringLiteral("QLabel{background-color: gray}"));
    p.take(Map::dry_contacts, block_with(16, {{0, 3}}));
    QCOMPARE(t->dry_contact_state_labels[0]->text(), QStringLiteral("_/_")); // state 3 kept

    // Cabinets come as current and link pairs: a link register of 0 reads as linked and any other
    // value as no link; currents print as unsigned integers whatever the link, up to 65535.
    p.take(Map::external_ammeters, register_bytes({15, 0, 12, 5, 0, 1, 65535, 0}));
    QCOMPARE(texts(t->cabinet_current_labels), QStringLiteral("15 А|12 А|0 А|65535 А"));
    QCOMPARE(texts(t->cabinet_link_labels),
             QStringLiteral("есть связь|нет связи|нет связи|есть связь"));
    QCOMPARE(t->cabinet_link_labels[1]->styleSheet(), red);
}

void Test_Live_Pages::equalizing_button_follows_the_procedures()
{
    Pages p;
    General_Parameters_Tab *t = p.general();
    // A2 is registers 12 and 13 of the block: bit 5 equalizing, bit 6 standard test
    p.take(Map::alarms, block_with(34, {{13, 0x0060}}));
    // Bits 5 and 6 together (0x0060): equalizing runs, so the button offers stop, and the standard
    // test disables it; bit 5 alone enables it again.
    QCOMPARE(t->equalize_button->text(), QStringLiteral("Остановить выравнивающий заряд"));
    QVERIFY(!t->equalize_button->isEnabled());
    QVERIFY(t->equalize_running);
    p.take(Map::alarms, block_with(34, {{13, 0x0020}}));
    QVERIFY(t->equalize_button->isEnabled());
    // a block that brought nothing: no procedure runs
    p.take(Map::alarms, QByteArray("OR"));
    QCOMPARE(t->equalize_button->text(), QStringLiteral("Запустить выравнивающий заряд"));
    QVERIFY(t->equalize_button->isEnabled());
    QVERIFY(!t->equalize_running);
    // a confirmed start shown before the next block: the flag the command is chosen by follows
    // the caption
    t->show_equalizing(true);
    QCOMPARE(t->equalize_button->text(), QStringLiteral("Остановить выравнивающий заряд"));
    QVERIFY(t->equalize_running);
    // a new session: the start named, usable once the controller has told its state
    t->forget_procedure_state();
    QCOMPARE(t->equalize_button->text(), QStringLiteral("Запустить выравнивающий заряд"));
    QVERIFY(!t->equalize_running);
    // After forgetting, the button stays disabled until an alarms block reports the procedures,
    // though its caption already offers the start.
    QVERIFY(!t->equalize_button->isEnabled());
    p.take(Map::alarms, block_with(34, {{13, 0x0020}}));
    QVERIFY(t->equalize_button->isEnabled());
    QVERIFY(t->equalize_running);
}

void Test_Live_Pages::rectifier_tab()
{
    Pages p;
    DZU_Tab *d = p.page.dzu_tab;
    QTableWidget *table = d->table;
    QCOMPARE(table->horizontalHeaderItem(2)->text(), QStringLiteral("Напряжение АС, В"));
    // Module type 0x8000 hides columns 3, 6 and 7; 0x800E below shows all eight. Only these two
    // values are exercised.
    p.set(module_type, 0x8000);
    p.set(modules, 3);
    // module 1: 54 V state 0; module 2: state 10; module 3: state 9; module 4: state 6;
    // module 5: state 12
    const QByteArray modules_block = block_with(540, {{0, 5400}, {1, 1250}, {5, 10}, {6, 5300},
                                                      {8, 9}, {11, 6}, {14, 12}});
    p.take(Map::rectifiers, modules_block);
    QVERIFY(table->isColumnHidden(3) && table->isColumnHidden(6) && table->isColumnHidden(7));
    QVERIFY(!table->isColumnHidden(2));
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("1"));
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("ДЗУ в норме"));
    QCOMPARE(table->item(0, 1)->background().color(), QColor(0x91, 0xff, 0x91));
    QCOMPARE(table->item(0, 4)->text(), QStringLiteral("54"));
    QCOMPARE(table->item(0, 5)->text(), QStringLiteral("12.5"));
    QCOMPARE(table->item(1, 1)->text(), QStringLiteral("Нет связи"));
    QCOMPARE(table->item(1, 1)->background().color(), QColor(0xff, 0x91, 0x91));
    QCOMPARE(table->item(2, 1)->text(), QStringLiteral("Неизвестно"));
    QCOMPARE(table->item(2, 1)->background().color(), QColor(Qt::white));
    // Module 3's voltage register holds 5300, yet state 9 leaves its voltage cell empty.
    QCOMPARE(table->item(2, 4)->text(), QString());
    QCOMPARE(table->item(3, 1)->text(), QStringLiteral("Авария вентилятора"));
    QCOMPARE(table->item(4, 1)->text(), QString()); // code 12: the text stays as it was
    QCOMPARE(table->item(4, 1)->background().color(), QColor(Qt::white));

    p.set(module_type, 0x800E);
    p.take(Map::rectifiers, modules_block);
    for (int c = 0; c < 8; ++c)
        QVERIFY(!table->isColumnHidden(c));
    // Registers 0 and 1 join into 0x00A1B2C1 in column 7; 228 fills column 2, 215 in hundredths
    // gives 2.15 in column 3, and 0xFFFF shows as 65535 in column 6.
    p.take(Map::rectifiers_x1700,
           block_with(900, {{0, 0x00A1}, {1, 0xB2C1}, {2, 228}, {3, 215}, {4, 0xFFFF},
                            {5, 1}, {7, 215}}));
    QCOMPARE(table->item(0, 7)->text(), QString::number(0x00A1B2C1));
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("228"));
    QCOMPARE(table->item(0, 3)->text(), QStringLiteral("2.15"));
    QCOMPARE(table->item(0, 6)->text(), QStringLiteral("65535"));
    for (int c : {2, 3, 6, 7})
        QCOMPARE(table->item(1, c)->text(), QString()); // no link: no values
    QCOMPARE(table->item(1, 0)->text(), QStringLiteral("2"));
    // With the count of 3, row 2 stays visible and row 3 is hidden after this block.
    QVERIFY(!table->isRowHidden(2));
    QVERIFY(table->isRowHidden(3));
    // Count 0 with an empty block hides all 180 table rows.
    p.set(modules, 0);
    p.take(Map::rectifiers_x1700, QByteArray());
    for (int r = 0; r < 180; ++r)
        QVERIFY(table->isRowHidden(r));
}

void Test_Live_Pages::percentage_bars()
{
    // PercentageLabel clamps its value to 0–100: 150 becomes 100 and -5 becomes 0.
    PercentageLabel high;
    high.set_value(150);
    QCOMPARE(high.value, 100);
    high.set_value(-5);
    QCOMPARE(high.value, 0);
    // At 20 × 20 and 70 % the bar is 14 pixels wide from the left (x 0 to 13) and spans y 5 to 19,
    // a height of 15; a height of 21 still starts at y 5 at 100 %.
    QCOMPARE(PercentageLabel::bar(20, 20, 70), QRect(QPoint(0, 5), QPoint(13, 19)));
    QVERIFY(PercentageLabel::bar(20, 20, 0).isEmpty());
    QCOMPARE(PercentageLabel::bar(20, 21, 100).top(), 5);

    // ReversePercentageLabel keeps its value unclamped and draws only for negative values, growing
    // from the right edge.
    ReversePercentageLabel low;
    low.set_value(-150);
    QCOMPARE(low.value, -150);
    // the 14 pixels at the right edge, as a normalised rectangle
    QCOMPARE(ReversePercentageLabel::bar(20, 20, -70), QRect(QPoint(6, 5), QPoint(19, 19)));
    // -150 fills the whole width, 0 to 19: the rectangle is capped at the widget though the value
    // is not.
    QCOMPARE(ReversePercentageLabel::bar(20, 20, -150), QRect(0, 5, 20, 15));
    QVERIFY(ReversePercentageLabel::bar(20, 20, 0).isEmpty());
    QVERIFY(ReversePercentageLabel::bar(20, 20, 30).isEmpty());

    // painted: the bar's pixels in the bar colour, the rest not
    low.resize(20, 20);
    low.set_color(QColor(232, 110, 110));
    low.set_value(-70);
    const QImage image = low.grab().toImage();
    QCOMPARE(image.pixelColor(19, 19), QColor(232, 110, 110));
    QCOMPARE(image.pixelColor(6, 5), QColor(232, 110, 110));
    QVERIFY(image.pixelColor(5, 10) != QColor(232, 110, 110));
    QVERIFY(image.pixelColor(10, 4) != QColor(232, 110, 110));
}

void Test_Live_Pages::cell_monitor_group()
{
    Pages p;
    // Two groups of six elements with block code 0 and option 0x10; up and down are both 5.
    p.set(groups, 2);
    p.set(elements, 6);
    p.set(block_code, 0);
    p.set(up, 5);
    p.set(down, 5);
    p.set(option, 0x10);
    // the worked example: 2.20 2.22 2.18 2.30 2.10 2.20 V; 25.0 25.2 31.0 19.0 28.0 21.8 degC
    const QByteArray data = register_bytes({220, 250, 0, 222, 252, 0, 218, 310, 2, 230, 190, 1,
                                            210, 280, 3, 220, 218, 0});
    p.take(Map::cell_group(2), data);
    const Cell_Group_View &v = p.page.skeb_tab->group_views[1];
    QCOMPARE(v.mean_voltage_label->text(), QStringLiteral("2.20 В"));
    QCOMPARE(v.mean_temperature_label->text(), QStringLiteral("25.0 C"));
    // Element voltages print without trailing zeros: 220 → 2.2, 222 → 2.22.
    QCOMPARE(v.voltage_labels[0]->text(), QStringLiteral("2.2"));
    QCOMPARE(v.voltage_labels[1]->text(), QStringLiteral("2.22"));
    QCOMPARE(v.temperature_labels[2]->text(), QStringLiteral("31"));
    // The expected values fit 50 plus the deviation from the mean in millivolts, with anything
    // past 100 spilling into the outer bar: cell 2 at +20 mV gives 70 in green, cell 4 at +100 mV
    // gives 150, shown as 100 inner in red and 50 outer.
    QCOMPARE(v.voltage_high_inner_bars[1]->value, 70);
    QCOMPARE(v.voltage_high_inner_bars[1]->color, QColor(110, 232, 110));
    QCOMPARE(v.voltage_low_inner_bars[2]->value, -70);
    QCOMPARE(v.voltage_high_inner_bars[3]->value, 100);
    QCOMPARE(v.voltage_high_inner_bars[3]->color, QColor(232, 110, 110));
    QCOMPARE(v.voltage_high_outer_bars[3]->value, 50);
    // A cell past the outer bar gets a filled red edge; the others keep the pale outline sheet.
    QCOMPARE(v.voltage_high_edges[3]->styleSheet(),
             QStringLiteral("QFrame{background-color: #e86e6e; margin-top: 4}"));
    QCOMPARE(v.voltage_low_outer_bars[4]->value, -50);
    QCOMPARE(v.voltage_low_edges[4]->styleSheet(),
             QStringLiteral("QFrame{background-color: #e86e6e; margin-top: 4}"));
    QCOMPARE(v.voltage_low_edges[3]->styleSheet(),
             QStringLiteral("QFrame{color: #e89b9b; background-color: white; margin-top: 4}"));
    // Temperatures follow 50 plus the deviation in tenths: cell 6 at 21.8 is 32 below 25.0 → -82,
    // cell 3 at 31.0 is 60 above → 110 so the outer bar takes 10, cell 2 at 25.2 → 52.
    QCOMPARE(v.temperature_low_inner_bars[5]->value, -82);
    QCOMPARE(v.temperature_high_outer_bars[2]->value, 10);
    QCOMPARE(v.temperature_high_inner_bars[1]->value, 52);

    // the next block: the cell back in band, its edge normal and its outer bar off
    const QByteArray calm = register_bytes({220, 250, 0, 220, 250, 0, 220, 250, 0, 222, 250, 0,
                                            220, 250, 0, 220, 250, 0});
    // The new mean is 1322 / 6 ≈ 220.33, so cell 3 at 2.20 is about 3.3 mV low → -53, and cell 4
    // at 2.22 is back to a green inner bar with its outer bar at 0.
    p.take(Map::cell_group(2), calm);
    QCOMPARE(v.voltage_high_outer_bars[3]->value, 0);
    QCOMPARE(v.voltage_high_inner_bars[3]->color, QColor(110, 232, 110));
    QCOMPARE(v.voltage_high_edges[3]->styleSheet(),
             QStringLiteral("QFrame{color: #e89b9b; background-color: white; margin-top: 4}"));
    QCOMPARE(v.voltage_low_inner_bars[2]->value, -53);
}

void Test_Live_Pages::a_new_connection_forgets_every_live_table()
{
    // an earlier session read every block; at the next connect, whatever its link (it may be
    // another controller, or one without the tables the earlier one had), every live table is
    // as before any read until the new session reads it
    Pages p;
    // A tab that never saw a block, kept to compare the cleared cell monitor against.
    SKEB_Tab fresh;
    p.set(groups, 2);
    p.set(elements, 6);
    p.set(block_code, 0);
    p.set(up, 5);
    p.set(down, 5);
    p.set(option, 0x10);
    p.set(modules, 3);
    const QByteArray cells = register_bytes({220, 250, 0, 222, 252, 0, 218, 310, 2, 230, 190, 1,
                                             210, 280, 3, 220, 218, 0});
    // All eight groups are fed though only two are configured, so every group has something to
    // forget.
    for (int g = 1; g <= 8; ++g)
        p.take(Map::cell_group(g), cells);
    p.take(Map::external_devices, register_bytes({7, 9}));
    p.take(Map::external_ammeters, register_bytes({15, 0, 12, 5, 0, 1, 65535, 0}));
    // Rectifier, BMS and cabinet blocks are read as well, each to be cleared later.
    p.take(Map::rectifiers, block_with(540, {{0, 5400}, {1, 1250}, {3, 5300}}));
    p.take(Map::bms, block_with(977, {{0, 2}, {1, 999}, {62, 998}}));
    QTableWidget *rectifiers = p.page.dzu_tab->table;
    QCOMPARE(rectifiers->item(0, 4)->text(), QStringLiteral("54"));
    // BMS panels show only with option 0 (the bms_tab test hides them under 0x10), so the option
    // is cleared for one BMS read, checked, then restored so the cell monitor panels stay shown.
    p.set(option, 0);
    p.take(Map::bms, block_with(977, {{0, 2}, {1, 999}, {62, 998}}));
    QVERIFY(!p.page.bms_tab->panels[0]->isHidden());
    p.set(option, 0x10);
    // block_forgotten carries the key of each cleared block; the list collects them for the checks
    // below.
    QList<Live_Block> forgotten;
    connect(&p.model, &Live_Values_Model::block_forgotten,
            [&](Live_Block key) { forgotten << key; });
    p.model.forget_live_blocks();

    const Live_Values &v = p.model.values();
    // A default-constructed record stands for the value before any read.
    const Cell_Group_Record before_any;
    for (int g = 1; g <= 8; ++g) {
        QVERIFY(v.cell_groups.at(g - 1).voltage == before_any.voltage);
        QVERIFY(forgotten.contains(cell_group_block(g)));
    }
    // The external-devices block read as {7, 9} returns to zeros.
    QVERIFY(v.external_devices[0] == 0 && v.external_devices[1] == 0);
    for (Live_Block key : {Live_Block::Rectifiers, Live_Block::Bms, Live_Block::External_Ammeters})
        QVERIFY(forgotten.contains(key));
    // the rectifier table shows no module, the BMS tab no unit
    for (int r = 0; r < DZU_Tab::rows; ++r)
        for (int c = 0; c < 8; ++c)
            QVERIFY2(rectifiers->item(r, c)->text().isEmpty(), qPrintable(QStringLiteral("%1 %2").arg(r).arg(c)));
    // The state cell's background returns to the default brush, not the green of a normal module.
    QCOMPARE(rectifiers->item(0, 1)->background(), QBrush());
    for (BMS_One_Element *panel : p.page.bms_tab->panels)
        QVERIFY(panel->isHidden());
    // the cell monitor's panels as a fresh tab shows them
    for (int g = 1; g <= 2; ++g) {
        const Cell_Group_View &shown = p.page.skeb_tab->group_views[size_t(g - 1)];
        const Cell_Group_View &unread = fresh.group_views[size_t(g - 1)];
        QCOMPARE(shown.mean_voltage_label->text(), unread.mean_voltage_label->text());
        QCOMPARE(texts(shown.voltage_labels), texts(unread.voltage_labels));
        QCOMPARE(shown.voltage_high_inner_bars[1]->value, unread.voltage_high_inner_bars[1]->value);
        // The first two group panels stay shown: forgetting resets their contents, not the
        // visibility the settings set.
        QCOMPARE(p.page.skeb_tab->group_panels[g - 1]->isHidden(), false);
    }
    // the next read shows the new controller's modules
    p.take(Map::rectifiers, block_with(540, {{0, 5300}}));
    QCOMPARE(rectifiers->item(0, 4)->text(), QStringLiteral("53"));
}

void Test_Live_Pages::only_what_was_read_is_forgotten()
{
    // a block is forgotten once after it was read: a window that never read it, or a second
    // connection after the first forgot it, rebuilds no panel
    Pages p;
    QList<Live_Block> forgotten;
    connect(&p.model, &Live_Values_Model::block_forgotten,
            [&](Live_Block key) { forgotten << key; });
    // The panel pointer is kept to show that forgetting with nothing read rebuilds nothing: the
    // same widget stays in place.
    const QWidget *const panel = p.page.skeb_tab->group_panels[0];
    p.model.forget_live_blocks();
    QCOMPARE(forgotten, QList<Live_Block>());
    QCOMPARE(p.page.skeb_tab->group_panels[0], panel);

    // 180 zero bytes are 90 registers, three for each of a group's 30 rows.
    p.take(Map::cell_group(1), QByteArray(180, '\0'));
    p.take(Map::cell_group(6), QByteArray(180, '\0'));
    // Two forgets in a row: only the first emits, once per group read, for group 1 then group 6.
    p.model.forget_live_blocks();
    p.model.forget_live_blocks();
    QCOMPARE(forgotten, (QList<Live_Block>{cell_group_block(1), cell_group_block(6)}));
}

void Test_Live_Pages::cell_monitor_rows_and_panels()
{
    Pages p;
    SKEB_Tab *s = p.page.skeb_tab;
    p.set(groups, 2);
    // 24 elements with block code 1 show eight rows in each group here.
    p.set(elements, 24);
    p.set(block_code, 1);
    p.set(option, 0x10);
    // follow_settings applies the group and row layout from the settings; the blocks then fill
    // groups 1 to 4, but only the two configured panels show.
    p.page.follow_settings(p.settings);
    for (int g = 1; g <= 4; ++g)
        p.take(Map::cell_group(g), QByteArray(180, '\0'));
    QVERIFY(!s->group_panels[0]->isHidden() && !s->group_panels[1]->isHidden());
    QVERIFY(s->group_panels[2]->isHidden() && s->group_panels[3]->isHidden());
    const Cell_Group_View &v = s->group_views[0];
    QVERIFY(!v.voltage_labels[7]->isHidden());
    QVERIFY(v.voltage_labels[8]->isHidden());
    // Each bar on row 29 is hidden with its row while the separator remains.
    QVERIFY(v.voltage_high_inner_bars[29]->isHidden());
    QVERIFY(!v.row_separators[29]->isHidden()); // the separator stays on hidden rows

    // an element count beyond the editor's range: at most the 30 rows of a group
    p.set(elements, 200);
    p.set(block_code, 0);
    p.take(Map::cell_group(1), QByteArray(180, '\0'));
    QVERIFY(!v.voltage_labels[29]->isHidden());
    // the cell monitor off in the settings: no group area
    p.set(option, 0);
    // follow_settings alone hides the group area after the option change; no block is needed.
    p.page.follow_settings(p.settings);
    QVERIFY(s->groups_area->isHidden());
}

void Test_Live_Pages::bms_tab()
{
    Pages p;
    BMS_Tab *b = p.page.bms_tab;
    // Unit 2's fields start at register 62; in the earlier test unit 1 sits at register 1, so
    // units are 61 registers apart.
    const int u1 = 62;
    // Register 0 is the unit count, 3. Voltage 999 → 9.99 В, 0xFFFF as signed hundredths → -0.01
    // А, 10000 → 100.00 Ач, 7550 → 75.50 Ач, cycles 0xFFFF unsigned → 65535, quint16(-10) → -10 C.
    QByteArray data = block_with(977, {{0, 3}, {u1, 999}, {u1 + 1, 0xFFFF}, {u1 + 2, 4},
                                       {u1 + 3, 9}, {u1 + 4, quint16(-10)}, {u1 + 5, 31},
                                       {u1 + 6, 10000}, {u1 + 7, 7550}, {u1 + 8, 0xFFFF},
                                       {u1 + 9, 8}, {u1 + 10, 331}, {u1 + 11, 3400},
                                       {u1 + 12, 3069}, {u1 + 13, 331}, {u1 + 15, 2}});
    p.take(Map::bms, data);
    BMS_One_Element *e = b->panels[1];
    QCOMPARE(e->title_label->text(), QStringLiteral("BMS 2"));
    QCOMPARE(e->voltage_label->text(), QStringLiteral("Напряжение: 9.99 В"));
    QCOMPARE(e->current_label->text(), QStringLiteral("Ток: -0.01 А"));
    QCOMPARE(e->status_label->text(), QStringLiteral("Статус: Ошибка ячейки по напряжению"));
    QCOMPARE(e->state_label->text(), QStringLiteral("Состояние: ")); // state 9: kept
    QCOMPARE(e->temperature_1_label->text(), QStringLiteral("Температура 1: -10 C"));
    QCOMPARE(e->capacity_label->text(), QStringLiteral("Емкость: 100.00 Ач"));
    QCOMPARE(e->remaining_capacity_label->text(), QStringLiteral("Оставшаяся емкость: 75.50 Ач"));
    QCOMPARE(e->cycles_label->text(), QStringLiteral("Количество циклов: 65535"));
    // 331 prints as 0.33 В here with two decimals and as 0.331 in the cell table with three; 3069
    // gives the spread 3.07 В.
    QCOMPARE(e->cell_min_label->text(), QStringLiteral("MIN: 0.33 В"));
    QCOMPARE(e->cell_spread_label->text(), QStringLiteral("MAX-MIN: 3.07 В"));
    QCOMPARE(e->cell_table->item(1, 0)->text(), QStringLiteral("0.331"));
    QVERIFY(!e->cell_table->item(2, 0)->icon().isNull());
    QVERIFY(!e->cell_table->isColumnHidden(7));
    QVERIFY(e->cell_table->isColumnHidden(8));
    // Panels 0 to 2 follow the count of 3; panels 3 to 15 stay hidden.
    QVERIFY(!b->panels[0]->isHidden() && !b->panels[2]->isHidden());
    QVERIFY(b->panels[3]->isHidden() && b->panels[15]->isHidden());
    // the cell monitor on: no BMS panel
    p.set(option, 0x10);
    p.page.follow_settings(p.settings);
    // With the option on and follow_settings run, the same data shows no BMS panel.
    p.take(Map::bms, data);
    for (BMS_One_Element *panel : b->panels)
        QVERIFY(panel->isHidden());
    // Option off again with an empty block: no unit is read, so every panel stays hidden.
    p.set(option, 0);
    p.take(Map::bms, QByteArray());
    for (BMS_One_Element *panel : b->panels)
        QVERIFY(panel->isHidden());
}

void Test_Live_Pages::alarm_tables_and_button()
{
    Pages p;
    // level 2 mask: the three phases (A7 bits 0-2); relay 2: phase 2; relay 5: phase 3
    QByteArray mask(56, '\0');
    mask[44] = 0x07;
    p.settings.set_alarm_mask(1, mask);
    mask[44] = 0x02;
    p.settings.set_alarm_mask(3, mask);
    mask[44] = 0x04;
    p.settings.set_alarm_mask(6, mask);
    p.set(relay_count, 3);
    // live: A7 (registers 28 and 29 of the block) bits 1 and 2
    p.take(Map::alarms, block_with(34, {{29, 0x0006}}));
    QTableWidget *alarms = p.alarms.accidents_widget->table;
    QTableWidget *relays = p.alarms.rele_widget->table;
    // Phases both in the level 2 mask and live become alarm rows: bits 1 and 2 of 0x0006 give two
    // rows, with no item in column 0.
    QCOMPARE(alarms->rowCount(), 2);
    QVERIFY(!alarms->item(0, 0));
    QCOMPARE(alarms->item(0, 1)->text(), QStringLiteral("Авария фазы 2"));
    QCOMPARE(alarms->item(1, 1)->text(), QStringLiteral("Авария фазы 3"));
    // Relay 2 masks only phase 2, so the relay table has one row; with three relays column 2 shows
    // and columns 3 and 4 are hidden.
    QCOMPARE(relays->rowCount(), 1);
    QCOMPARE(relays->item(0, 1)->text(), QStringLiteral("Авария фазы 2"));
    QVERIFY(!relays->isColumnHidden(2) && relays->isColumnHidden(3) && relays->isColumnHidden(4));
    // Active alarms give the button the alarm colour with black text.
    QCOMPARE(p.button.background_color, p.button.alarm_color);
    QCOMPARE(p.button.text_color, QStringLiteral("black"));

    // on the alarm page: active background, red text
    p.button.set_active_color();
    p.take(Map::alarms, block_with(34, {{29, 0x0006}}));
    QCOMPARE(p.button.background_color, p.button.active_color);
    QCOMPARE(p.button.text_color, QStringLiteral("red"));
    // the alarms gone: black text, still active there
    p.take(Map::alarms, block_with(34, {}));
    QCOMPARE(alarms->rowCount(), 0);
    QCOMPARE(p.button.background_color, p.button.active_color);
    QCOMPARE(p.button.text_color, QStringLiteral("black"));
    // relay count 0: no relay column; 7: the columns stay as they were
    p.set(relay_count, 0);
    p.take(Map::alarms, block_with(34, {{29, 0x0004}}));
    for (int r = 0; r < 6; ++r)
        QVERIFY(relays->isColumnHidden(r));
    p.set(relay_count, 7);
    // Count 7 leaves the columns as the count-0 block set them, column 0 still hidden, and the
    // table has no rows.
    p.take(Map::alarms, block_with(34, {{29, 0x0004}}));
    QCOMPARE(relays->rowCount(), 0);
    QVERIFY(relays->isColumnHidden(0));
    // alarms only in relay columns leave the button normal
    p.button.set_normal_color();
    mask.fill('\0');
    p.settings.set_alarm_mask(1, mask);
    p.set(relay_count, 6);
    // With the level 2 mask cleared no alarm row appears, only the relay row, and the button keeps
    // the normal colour set just before.
    p.take(Map::alarms, block_with(34, {{29, 0x0006}}));
    QCOMPARE(relays->rowCount(), 1);
    QCOMPARE(p.button.background_color, p.button.normal_color);
}

// Creates the application object that widget tests need and runs every private slot.
QTEST_MAIN(Test_Live_Pages)
#include "test_live_pages.moc"
