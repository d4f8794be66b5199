// The event log page, the battery tests page and its three tabs without a controller: the test
// settings form (ranges, fill, collector, SNMP requests, enable rules, edit marks, the run and
// stop buttons), the result boxes of the standard and short tests and the control-point table.

#include "journal/Battery_Tests_Page.h"
#include "journal/Battery_Tests_Settings.h"
#include "journal/Control_Point_Grid.h"
#include "journal/Control_Points_Table_Model.h"
#include "journal/Event_Log_Model.h"
#include "journal/Eventlog_Block.h"
#include "journal/Short_Tests_Window.h"
#include "journal/Tests_Window.h"
#include "link/Device_Settings.h"
#include "link/Settings_File_Image.h"
#include "parameters/Battery_Procedure_State.h"
#include "settings/SNMP_Set_Request_List.h"
#include "widgets/CustomDoubleSpinBox.h"
#include "widgets/CustomSpinBox.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QtTest>

#include <time.h>

namespace {

// The style sheet a settings group carries while none of its editors differs from what the last
// fill or revert showed; the tests compare it exactly, so any change to the widget's text breaks
// them.
const QString plain_group = QStringLiteral("QGroupBox { font-size: 14px; font-weight: bold; }");
// The style sheet of a group with an edited value: the same font plus an orange border and room
// above the title for it.
const QString marked_group = QStringLiteral("QGroupBox { border: 2px solid orange; padding-top: "
                                            "15px; font-size: 14px; font-weight: bold; }");

// the settings of the scenario's plant: 2 groups of 100 Ah, 24 elements each
Settings_File_Image plant_image()
{
    // Only the plant's group count, element count and group capacity and the twelve test fields
    // are set; every other byte stays as a new image holds it. The tests read offsets 938, 940 and
    // 944 back as the group count, the 2 V element count and the capacity of a group.
    Settings_File_Image image;
    image.set_uint16_at(938, 2);
    image.set_uint16_at(940, 24);
    image.set_uint16_at(944, 100);
    image.set_uint16_at(1528, 4400);       // short end voltage 44.00 V
    // The fill reads 10 as the short test's duration, the 1 at 1534 as its periodic flag (box
    // checked) and the 30 at 1532 as its period in days.
    image.set_uint16_at(1530, 10);
    image.set_uint16_at(1534, 1);
    image.set_uint16_at(1532, 30);
    image.set_uint32_at(1536, 1700000000);  // 14.11.2023 22:13:20 UTC
    image.set_uint16_at(954, 3205);         // standard end voltage 32.05 V: below the range
    // Read back as the fixed-current switch (1, on), the discharge current (40) and the minimum
    // current in hundredths of capacity (5, that is 0.05).
    image.set_uint16_at(1522, 1);
    image.set_uint16_at(1524, 40);
    image.set_uint16_at(1526, 5);
    image.set_uint16_at(1514, 2);           // a periodic flag of 2
    image.set_uint16_at(1516, 0);           // a period of 0 months: below the range
    // 4000000000 seconds still fits the unsigned 32-bit field and shows as 02.10.2096 07:06:40
    // UTC.
    image.set_uint32_at(1518, 4000000000u);
    return image;
}

// A finished test's summary with fixed measurements; only the result code and end time vary. Its
// duration of 3723 s is 1 h 2 min 3 s.
Test_Info_Record summary_record(qint16 result, qint32 end_time = 1600000000)
{
    Test_Info_Record r;
    r.end_time = end_time;
    r.duration = 3723;
    r.capacity = 123456;
    r.end_voltage = 4850;
    r.end_temperature = 235;
    r.mean_current = 1234;
    r.rated_capacity = 100;
    r.result_code = result;
    return r;
}

// Entry i sits at place 3 − i, so the first result given lands in place 3 and the last in place 0.
// Each entry's rated capacity is 100 + i, which lets a test tell the places apart: place 0 of four
// entries shows 103 Ah.
Test_Summary_List summaries(Test_Files::Kind kind, const QVector<qint16> &results)
{
    Test_Summary_List list;
    list.kind = kind;
    list.newest_slot = 1;
    for (int i = 0; i < results.size(); ++i) {
        Test_Summary s;
        s.place = 3 - i;
        s.file = Test_Files::file_of_place(kind, 1, s.place);
        s.record = summary_record(results[i]);
        s.record.rated_capacity = quint16(100 + i);
        list.summaries.append(s);
    }
    return list;
}

// 22 point records, the first in_use of them in use, groups 1 and 3 in each mask; monoblock 7
// without values
Control_Points control_points(int in_use)
{
    // Each point record is followed by eight blocks, one per group, so blocks holds 22 × 8 = 176
    // entries and point i's groups start at index 8 × i.
    Control_Points points;
    for (int i = 0; i < 22; ++i) {
        // Point i ends i hours after 1600000000 and reports i hours since the start, so row 1
        // shows 3600 s.
        Test_Info_Record p = summary_record(1, 1600000000 + 3600 * i);
        p.duration = 3600 * i;
        // Bits 0 and 2 are set: groups 1 and 3 carry values, group 2 has its bit clear.
        p.group_mask = 0x0005;
        // A record_state of 0 marks a point in use; the tests count rows against in_use, so the
        // records with -1 must not appear.
        p.record_state = i < in_use ? 0 : -1;
        points.points.append(p);
        for (int g = 0; g < 8; ++g) {
            Control_Point_Block b;
            // Group g + 1 gets 1000 × (g + 1): group 1 holds 1000, group 3 holds 3000.
            b.group_capacity = quint32(1000 * (g + 1));
            for (int k = 0; k < 30; ++k) {
                // Index 6 is monoblock 7; its 0xFFFF and 0x7FFF are what the grid must show as
                // "-", while every other block holds 12000 + k and 200 + g.
                b.block_voltage[k] = k == 6 ? 0xFFFF : quint16(12000 + k);
                b.block_temperature[k] = k == 6 ? 0x7FFF : qint16(200 + g);
            }
            points.blocks.append(b);
        }
    }
    return points;
}

qint64 thread_cpu_ns()
{
    timespec t{};
    // CLOCK_THREAD_CPUTIME_ID counts only the CPU time of the calling thread, so time the thread
    // spends waiting or preempted is left out.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    // Seconds and nanoseconds joined into one nanosecond count; the qint64 cast keeps the product
    // from overflowing a 32-bit time_t.
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

} // namespace

// Each slot builds its own page or window, drives it through its public members and signals and
// compares what the widgets show or write, so no state passes from one test to the next.
class Test_Journal_Pages : public QObject
{
    Q_OBJECT

private slots:
    void event_log_page();
    void battery_tests_page_tabs();
    void end_voltage_ranges();
    void fill_shows_the_image_and_writes_it_back_unchanged();
    void fill_sets_the_ranges_first();
    // A _data slot supplies the rows for the slot of the same name without the suffix; QtTest runs
    // that slot once per row.
    void minimum_current_label_data();
    void minimum_current_label();
    void edits_are_written_and_marked();
    void first_start_editors_hold_32_bit_utc();
    void enable_rules();
    void period_editors_follow_their_boxes_on_an_enabled_page_data();
    void period_editors_follow_their_boxes_on_an_enabled_page();
    void snmp_requests();
    void run_and_stop_buttons_follow_the_procedures_data();
    void run_and_stop_buttons_follow_the_procedures();
    void standard_result_boxes();
    void control_point_table();
    void a_full_control_point_table_is_built_and_drawn_at_once();
    void short_result_boxes();
};

// A new page has no rows and cannot read; the date column must fit a full date and time in the
// table's own font and be at least 150 px wide.
void Test_Journal_Pages::event_log_page()
{
    Eventlog_Block page;
    QCOMPARE(page.model->rowCount(), 0);
    QVERIFY(!page.read_button->isEnabled());
    QCOMPARE(page.read_button->text(), QString("Считать журнал"));
    QCOMPARE(page.save_button->text(), QString("Сохранить журнал в файл"));
    QCOMPARE(page.progress_bar->maximum(), 12288);
    QVERIFY(!page.progress_bar->isTextVisible());
    QCOMPARE(page.table->model()->headerData(0, Qt::Horizontal).toString(), QString("№"));
    QVERIFY(page.table->columnWidth(1) >= 150);
    QVERIFY(page.table->columnWidth(1)
            >= page.table->fontMetrics().horizontalAdvance("14.03.2025 09:15:00"));
    // set_reading(true) turns the read button into a cancel button and locks the table during the
    // read; false unlocks it.
    page.set_reading(true);
    QCOMPARE(page.read_button->text(), QString("Отмена"));
    QVERIFY(!page.table->isEnabled());
    page.set_reading(false);
    QVERIFY(page.table->isEnabled());
    // Emitting the signal alone must move the bar, so the page connects it to its own progress
    // bar.
    emit page.update_progress_signal(300);
    QCOMPARE(page.progress_bar->value(), 300);
}

void Test_Journal_Pages::battery_tests_page_tabs()
{
    Battery_Tests_Page page;
    QCOMPARE(page.tab_widget->count(), 3);
    QCOMPARE(page.tab_widget->tabText(0), QString("Настройки/Управление"));
    QCOMPARE(page.tab_widget->tabText(1), QString("Стандартные батарейные тесты"));
    QCOMPARE(page.tab_widget->tabText(2), QString("Короткие батарейные тесты"));
    // The settings form sits in the first tab unwrapped, while tabs 1 and 2 each hold a
    // QScrollArea around their window.
    QCOMPARE(page.tab_widget->widget(0), static_cast<QWidget *>(page.settings_widget));
    // the result tabs scroll their windows
    const auto scrolled = [&page](int tab) {
        auto *area = qobject_cast<QScrollArea *>(page.tab_widget->widget(tab));
        return area ? area->widget() : nullptr;
    };
    // scrolled gives null when the tab is not a QScrollArea, so a wrong layout fails the
    // comparison instead of crashing.
    QCOMPARE(scrolled(1), static_cast<QWidget *>(page.tests_window));
    QCOMPARE(scrolled(2), static_cast<QWidget *>(page.short_tests_window));
    // The page opens on the settings tab, and both read buttons start disabled.
    QCOMPARE(page.tab_widget->currentIndex(), 0);
    QVERIFY(page.settings_tab_active);
    QVERIFY(!page.tests_window->read_button->isEnabled());
    QVERIFY(!page.short_tests_window->read_button->isEnabled());
}

void Test_Journal_Pages::end_voltage_ranges()
{
    Battery_Tests_Settings form;
    // Both end voltage editors take their range from two_v_element_count only when
    // two_v_elements_update is emitted; with 24 elements the range is 24 × 1.80 V = 43.20 V to 24
    // × 2.00 V = 48.00 V, and the tooltip states it.
    for (CustomDoubleSpinBox *spin : {form.short_end_voltage, form.standart_end_voltage}) {
        form.two_v_element_count = 24;
        emit form.two_v_elements_update();
        QCOMPARE(spin->minimum(), 43.20);
        QCOMPARE(spin->maximum(), 48.00);
        QCOMPARE(spin->toolTip(), QString("от 43.20 до 48.00"));
        // A value above the maximum is clamped: 50 shows as 48.00.
        spin->setValue(50);
        QCOMPARE(spin->value(), 48.00);
        // With no elements the range collapses to 0.00 to 0.00 and the value is pulled down to 0.
        form.two_v_element_count = 0;
        emit form.two_v_elements_update();
        QCOMPARE(spin->maximum(), 0.0);
        QCOMPARE(spin->value(), 0.0);
        QCOMPARE(spin->toolTip(), QString("от 0.00 до 0.00"));
    }
    // These editors keep fixed ranges that do not depend on the element count.
    QCOMPARE(form.short_duration->maximum(), 720);
    QCOMPARE(form.standart_discharge_current->minimum(), 5);
    QCOMPARE(form.standart_min_current->maximum(), 0.05);
    QCOMPARE(form.standart_period_months->toolTip(), QString("от 1 до 12"));
}

void Test_Journal_Pages::fill_shows_the_image_and_writes_it_back_unchanged()
{
    Battery_Tests_Settings form;
    const Settings_File_Image image = plant_image();
    // fill takes every value from the image: 4400 shows as 44.00 V, the flag 1 checks the short
    // periodic box, and the label shows 0.05 × 100 Ah × 2 groups = 10 A.
    form.fill(image);
    QCOMPARE(form.two_v_element_count, quint16(24));
    QCOMPARE(form.short_end_voltage->value(), 44.00);
    QCOMPARE(form.short_duration->value(), 10);
    QVERIFY(form.short_periodic->isChecked());
    QCOMPARE(form.short_period_days->value(), 30);
    QCOMPARE(form.short_first_start->text(), QString("14.11.2023 22:13:20"));
    QVERIFY(form.standart_fixed_current_on->isChecked());
    QCOMPARE(form.standart_discharge_current->value(), 40);
    QCOMPARE(form.standart_min_current->value(), 0.05);
    QVERIFY(form.standart_periodic->isChecked());
    QCOMPARE(form.standart_first_start->text(), QString("02.10.2096 07:06:40"));
    QCOMPARE(form.min_current_amps_label->text(), QString("(10 А)"));
    // the fill's own changes mark nothing
    QCOMPARE(form.short_group->styleSheet(), plain_group);
    QCOMPARE(form.standart_group->styleSheet(), plain_group);

    // values the editors cannot show (32.05 V with 24 elements, 0 months, a flag of 2) go back
    // as they were read
    Device_Settings record;
    // write_to_settings puts each image field 6 bytes lower in the record: image 954 goes to 948,
    // 1514 to 1508, 1516 to 1510 and 1518 to 1512.
    form.write_to_settings(record);
    Device_Settings expected;
    expected.take_from_image(image);
    // Comparing 700 bytes from 940 against a record built by take_from_image shows that an
    // unedited form writes back byte for byte what take_from_image takes, including the values its
    // editors had to clamp.
    QCOMPARE(record.bytes().mid(940, 700), expected.bytes().mid(940, 700));
    QCOMPARE(record.uint16_at(948), quint16(3205));
    QCOMPARE(record.uint16_at(1508), quint16(2));
    QCOMPARE(record.uint16_at(1510), quint16(0));
    QCOMPARE(record.uint32_at(1512), 4000000000u);
    // nothing outside the twelve fields is written
    QCOMPARE(record.uint16_at(934), quint16(0));
    QCOMPARE(record.uint16_at(932), quint16(0));
}

void Test_Journal_Pages::fill_sets_the_ranges_first()
{
    // a form whose ranges still follow another element count
    Battery_Tests_Settings form;
    // With 11 elements the end voltage range is 19.80 V to 22.00 V, which would clamp 44.10 V down
    // to 22.00 V if fill set the value before the range.
    form.two_v_element_count = 11;
    emit form.two_v_elements_update();
    Settings_File_Image image = plant_image();
    image.set_uint16_at(954, 4410);
    form.fill(image);
    // So fill must take the element count from the image and update the ranges before it sets the
    // voltages.
    QCOMPARE(form.standart_end_voltage->value(), 44.10);
    QCOMPARE(form.standart_end_voltage->toolTip(), QString("от 43.20 до 48.00"));
    Device_Settings record;
    form.write_to_settings(record);
    QCOMPARE(record.uint16_at(948), quint16(4410));
    // The short end voltage, 4400 at image 1528, lands at record 1522.
    QCOMPARE(record.uint16_at(1522), quint16(4400));
}

void Test_Journal_Pages::minimum_current_label_data()
{
    // min_current is the raw hundredths written to image 1526; capacity and groups go to 944 and
    // 938.
    QTest::addColumn<int>("min_current");
    QTest::addColumn<int>("capacity");
    QTest::addColumn<int>("groups");
    QTest::addColumn<QString>("filled");
    QTest::addColumn<QString>("edited");  // after the editor is set to 0.05
    QTest::newRow("0.05 of two groups of 200 Ah") << 5 << 200 << 2 << "(20 А)" << "(20.0 А)";
    // Filled: 0.03 × 100 × 4 = 12 A; edited to 0.05: 0.05 × 100 × 4 = 20.0 A.
    QTest::newRow("0.03 of four groups of 100 Ah") << 3 << 100 << 4 << "(12 А)" << "(20.0 А)";
    QTest::newRow("no battery group") << 3 << 100 << 0 << "(0 А)" << "(0.0 А)";
    // 0.01 × 333 = 3.33 A keeps two decimals when filled; 0.05 × 333 = 16.65 A shows as 16.7 after
    // an edit.
    QTest::newRow("a fraction of an ampere") << 1 << 333 << 1 << "(3.33 А)" << "(16.7 А)";
    // Capacity times groups is 262140, beyond 16 bits, and the label must still show 0.05 × 262140
    // = 13107 A.
    QTest::newRow("four groups of 65535 Ah") << 5 << 65535 << 4 << "(13107 А)" << "(13107.0 А)";
}

void Test_Journal_Pages::minimum_current_label()
{
    // a fill shows the amperes in the general number format, an edit with one decimal
    QFETCH(int, min_current);
    QFETCH(int, capacity);
    QFETCH(int, groups);
    QFETCH(QString, filled);
    QFETCH(QString, edited);
    Battery_Tests_Settings form;
    Settings_File_Image image = plant_image();
    image.set_uint16_at(1526, quint16(min_current));
    image.set_uint16_at(944, quint16(capacity));
    image.set_uint16_at(938, quint16(groups));
    form.fill(image);
    QCOMPARE(form.min_current_amps_label->text(), filled);
    // The editor is first moved elsewhere so that setting 0.05 is always a change: an editor
    // already at 0.05 (min_current 5) would emit nothing and the label would keep the fill's
    // format.
    form.standart_min_current->setValue(min_current == 5 ? 0.04 : 0.05);
    form.standart_min_current->setValue(0.05);
    QCOMPARE(form.min_current_amps_label->text(), edited);
}

void Test_Journal_Pages::edits_are_written_and_marked()
{
    Battery_Tests_Settings form;
    form.fill(plant_image());
    // The revert button is disabled by hand so that the check below proves the edit itself enabled
    // it.
    form.revert_button->setEnabled(false);
    // Changing one short-test editor marks only the short group.
    form.short_duration->setValue(15);
    QCOMPARE(form.short_group->styleSheet(), marked_group);
    QCOMPARE(form.standart_group->styleSheet(), plain_group);
    QVERIFY(form.revert_button->isEnabled());
    form.standart_end_voltage->setValue(44.1);
    QCOMPARE(form.standart_group->styleSheet(), marked_group);
    form.standart_period_months->setValue(6);
    // Unchecking and checking again leaves the box as it was filled, so the stored flag 2 is
    // written rather than 1.
    form.standart_periodic->setChecked(false);
    form.standart_periodic->setChecked(true);
    form.standart_min_current->setValue(0.03);
    // 0.03 × 100 Ah × 2 groups = 6.0 A, with one decimal after an edit.
    QCOMPARE(form.min_current_amps_label->text(), QString("(6.0 А)"));
    Device_Settings record;
    form.write_to_settings(record);
    QCOMPARE(record.uint16_at(1524), quint16(15));
    QCOMPARE(record.uint16_at(948), quint16(4410));
    QCOMPARE(record.uint16_at(1510), quint16(6));
    // checked again as it was filled: the flag goes back as it was read
    QCOMPARE(record.uint16_at(1508), quint16(2));
    // 0.03 is written as the raw 3.
    QCOMPARE(record.uint16_at(1520), quint16(3));
    // disabled editors are written too
    form.standart_fixed_current_on->setChecked(false);
    QVERIFY(!form.standart_discharge_current->isEnabled());
    form.write_to_settings(record);
    QCOMPARE(record.uint16_at(1516), quint16(0));
    QCOMPARE(record.uint16_at(1518), quint16(40));

    // a revert shows the image again, unmarked
    form.revert_to(plant_image());
    QCOMPARE(form.short_duration->value(), 10);
    QCOMPARE(form.short_group->styleSheet(), plain_group);
    QVERIFY(!form.revert_button->isEnabled());
}

void Test_Journal_Pages::first_start_editors_hold_32_bit_utc()
{
    Battery_Tests_Settings form;
    // The editors work in UTC over the unsigned 32-bit range of seconds, 0 to 0xFFFFFFFF, so the
    // local zone never shifts what is written.
    QCOMPARE(form.short_first_start->timeSpec(), Qt::UTC);
    QCOMPARE(form.short_first_start->minimumDateTime().toSecsSinceEpoch(), 0);
    QCOMPARE(form.standart_first_start->maximumDateTime().toSecsSinceEpoch(), 0xFFFFFFFFLL);
    form.fill(plant_image());
    // typed as it shows: 05.03.2024 07:08:09 UTC, whatever the local zone
    form.short_first_start->setDateTime(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9), Qt::UTC));
    QCOMPARE(form.short_first_start->text(), QString("05.03.2024 07:08:09"));
    // The year 2200 lies past the maximum, so QDateTimeEdit clamps it to 0xFFFFFFFF, which is
    // written unchanged at 1512.
    form.standart_first_start->setDateTime(QDateTime(QDate(2200, 1, 1), QTime(0, 0), Qt::UTC));
    Device_Settings record;
    form.write_to_settings(record);
    QCOMPARE(record.uint32_at(1530), 1709622489u);
    QCOMPARE(record.uint32_at(1512), 0xFFFFFFFFu);
}

void Test_Journal_Pages::enable_rules()
{
    Battery_Tests_Settings form;
    // after construction: period, first start and discharge current disabled
    QVERIFY(!form.short_period_days->isEnabled());
    QVERIFY(!form.short_first_start->isEnabled());
    QVERIFY(!form.standart_period_months->isEnabled());
    QVERIFY(!form.standart_discharge_current->isEnabled());
    // The plant image checks both periodic boxes and the fixed current, which enables their
    // editors.
    form.fill(plant_image());
    QVERIFY(form.short_period_days->isEnabled());
    QVERIFY(form.standart_first_start->isEnabled());
    QVERIFY(form.standart_discharge_current->isEnabled());
    // Unchecking disables both the period and the first start.
    form.short_periodic->setChecked(false);
    QVERIFY(!form.short_period_days->isEnabled());
    QVERIFY(!form.short_first_start->isEnabled());
    // with the test's end voltage disabled (an agent without the objects) checking leaves them
    form.short_end_voltage->setEnabled(false);
    form.short_periodic->setChecked(true);
    QVERIFY(!form.short_period_days->isEnabled());
    form.standart_fixed_current_on->setChecked(false);
    QVERIFY(!form.standart_discharge_current->isEnabled());
    // enabling every control keeps the check-box rules; the run and stop buttons show the
    // controller's procedures as last known (none runs)
    form.show_procedure_state(Battery_Procedure_State());
    // The flag and the disabled start button are set so that enable_all_controls can be seen to
    // clear the one and enable the other.
    form.battery_control_unavailable = true;
    form.start_short_button->setEnabled(false);
    form.enable_all_controls();
    QVERIFY(!form.battery_control_unavailable);
    QVERIFY(form.short_end_voltage->isEnabled());
    QVERIFY(form.short_period_days->isEnabled());
    QVERIFY(form.start_short_button->isEnabled());
    // The discharge current stays disabled because its check box is still unchecked.
    QVERIFY(!form.standart_discharge_current->isEnabled());
}

// The page around the form is disabled until a connection is up; the fill and the enabling of
// every control run before it is enabled. Once it is, the period and first-start editors follow
// "Запускать периодично" (before, they stayed greyed after every connect).
void Test_Journal_Pages::period_editors_follow_their_boxes_on_an_enabled_page_data()
{
    // "fill" runs fill alone; "enable" runs fill and then enable_all_controls.
    QTest::addColumn<QString>("while_disabled");  // what runs while the page is disabled
    QTest::addColumn<int>("short_flag");
    QTest::addColumn<int>("standard_flag");
    QTest::addColumn<bool>("agent_lacks_short");  // the short end voltage disabled itself
    QTest::addColumn<bool>("short_usable");
    QTest::addColumn<bool>("standard_usable");
    // A standard flag of 2 counts as periodic here, the same as 1.
    QTest::newRow("fill, both periodic") << "fill" << 1 << 2 << false << true << true;
    QTest::newRow("fill, short only") << "fill" << 1 << 0 << false << true << false;
    QTest::newRow("fill, none periodic") << "fill" << 0 << 0 << false << false << false;
    QTest::newRow("enable all, both periodic") << "enable" << 1 << 1 << false << true << true;
    // The short end voltage disabled before the fill keeps the short editors greyed, while the
    // standard ones follow their box.
    QTest::newRow("fill, agent lacks the short test") << "fill" << 1 << 1 << true << false << true;
}

void Test_Journal_Pages::period_editors_follow_their_boxes_on_an_enabled_page()
{
    QFETCH(QString, while_disabled);
    QFETCH(int, short_flag);
    QFETCH(int, standard_flag);
    QFETCH(bool, agent_lacks_short);
    QFETCH(bool, short_usable);
    QFETCH(bool, standard_usable);
    // The form is a child of page, which deletes it; while page is disabled every child reports
    // isEnabled() false whatever its own state.
    QWidget page;
    Battery_Tests_Settings *form = new Battery_Tests_Settings(&page);
    Settings_File_Image image = plant_image();
    image.set_uint16_at(1534, quint16(short_flag));
    image.set_uint16_at(1514, quint16(standard_flag));
    page.setEnabled(false);
    if (while_disabled == "enable") {
        form->fill(image);
        form->enable_all_controls();
    } else {
        if (agent_lacks_short)
            form->short_end_voltage->setEnabled(false);
        form->fill(image);
    }
    // Once page is enabled, each child's isEnabled() shows its own state again, which is what the
    // comparisons read.
    page.setEnabled(true);
    QCOMPARE(form->short_period_days->isEnabled(), short_usable);
    QCOMPARE(form->short_first_start->isEnabled(), short_usable);
    QCOMPARE(form->standart_period_months->isEnabled(), standard_usable);
    QCOMPARE(form->standart_first_start->isEnabled(), standard_usable);
}

void Test_Journal_Pages::snmp_requests()
{
    Battery_Tests_Settings form;
    const Settings_File_Image image = plant_image();
    // With the form showing the image it was filled from, no editor differs and nothing is queued.
    form.fill(image);
    SNMP_Set_Request_List list;
    form.append_snmp_write_requests(image, list);
    QCOMPARE(list.texts(), QStringList());

    // from_44 is the base the editors are compared against; its short end voltage is 4400, so 44.1
    // counts as a change.
    Settings_File_Image from_44 = image;
    from_44.set_uint16_at(1528, 4400);
    form.short_end_voltage->setValue(44.1);
    form.short_first_start->setDateTime(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9), Qt::UTC));
    form.standart_periodic->setChecked(false);
    form.standart_periodic->setChecked(true);   // shown as filled: the stored 2 is kept
    // 0.04 is queued as the integer 4.
    form.standart_min_current->setValue(0.04);
    form.append_snmp_write_requests(from_44, list);
    // Each line is the object name, a type letter and the value: the voltage as an integer in
    // hundredths, the start time as a string of day, month, year, hour, minute and second.
    const QStringList expected{"stShortTestVoltage.0 i 4410", "stShortTestStartTime.0 s 05032024070809",
                               "stDischCur.0 i 4"};
    QCOMPARE(list.texts(), expected);
    // a second call leaves one line per object
    form.append_snmp_write_requests(from_44, list);
    QCOMPARE(list.texts(), expected);

    // a disabled editor is never queued
    list.clear();
    // Disabled editors are skipped: of the three lines only stDischCur remains.
    form.short_end_voltage->setEnabled(false);
    form.short_first_start->setEnabled(false);
    form.append_snmp_write_requests(from_44, list);
    QCOMPARE(list.texts(), expected.mid(2));
    // the standard date-time object
    list.clear();
    // The standard first start goes to stTestStartTime in the same format.
    form.standart_first_start->setDateTime(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58), Qt::UTC));
    form.append_snmp_write_requests(from_44, list);
    QVERIFY(list.texts().contains("stTestStartTime.0 s 31122024235958"));
}

void Test_Journal_Pages::run_and_stop_buttons_follow_the_procedures_data()
{
    QTest::addColumn<QString>("procedures");  // none: no state told yet
    QTest::addColumn<QString>("enabled");   // start std, stop std, start short, stop short
    QTest::addColumn<int>("confirmed");     // a command confirmed after it, -1 none
    QTest::addColumn<QString>("kept");      // after the confirmation and the settings read
    const int none = -1;
    // The commands are stored as ints in the rows and cast back to AB_Work_Command in the test.
    const int start_short = int(AB_Work_Command::Start_Short_Test);
    const int stop_standard = int(AB_Work_Command::Stop_Standard_Test);
    const int start_charge = int(AB_Work_Command::Start_Equalizing_Charge);
    // Idle: both start buttons enabled, both stop buttons disabled.
    QTest::newRow("idle") << "idle" << "1010" << none << "1010";
    QTest::newRow("standard") << "standard" << "0100" << none << "0100";
    QTest::newRow("short") << "short" << "0001" << none << "0001";
    // With both procedures running only the short stop button is enabled.
    QTest::newRow("both: the short test governs") << "both" << "0001" << none << "0001";
    // A confirmed start or stop disables all four buttons, and enable_all_controls does not enable
    // them again.
    QTest::newRow("idle, a start confirmed") << "idle" << "1010" << start_short << "0000";
    QTest::newRow("standard, a stop confirmed") << "standard" << "0100" << stop_standard << "0000";
    // The equalizing charge is not a test command and leaves the buttons as they were.
    QTest::newRow("idle, the charge confirmed") << "idle" << "1010" << start_charge << "1010";
    // Before any state is told, all four buttons are enabled.
    QTest::newRow("nothing told") << "none" << "1111" << start_short << "0000";
}

void Test_Journal_Pages::run_and_stop_buttons_follow_the_procedures()
{
    QFETCH(QString, procedures);
    QFETCH(QString, enabled);
    QFETCH(int, confirmed);
    QFETCH(QString, kept);
    Battery_Tests_Settings form;
    const QList<QPushButton *> buttons{form.start_standart_button, form.stop_standart_button,
                                       form.start_short_button, form.stop_short_button};
    // Reads the buttons into a string in the order of buttons, e.g. "1010" when both start buttons
    // are enabled.
    const auto shown = [&buttons]() {
        QString got;
        for (QPushButton *b : buttons)
            got += b->isEnabled() ? '1' : '0';
        return got;
    };
    if (procedures != "none") {
        Alarm_Bit_Set live;
        // Per the row names, set_bit(2, 6) marks a running standard test and set_bit(2, 30) a
        // running short test.
        live.set_bit(2, 6, procedures == "standard" || procedures == "both");
        live.set_bit(2, 30, procedures == "short" || procedures == "both");
        form.show_procedure_state(Battery_Procedure_State::from(live));
    }
    QCOMPARE(shown(), enabled);
    if (confirmed >= 0)
        form.show_command_confirmed(AB_Work_Command(confirmed));
    // the settings read after the command enables every control: the buttons keep what the
    // controller's state last known leaves them, never all four enabled
    form.enable_all_controls();
    QCOMPARE(shown(), kept);
    // while an SNMP agent lacks the battery objects the buttons stay as they are
    form.battery_control_unavailable = true;
    form.show_procedure_state(Battery_Procedure_State());
    QCOMPARE(shown(), kept);
    // a new session: nothing is known until the controller tells it
    form.battery_control_unavailable = false;
    // forget_procedure_state drops the last known state, so enable_all_controls leaves all four
    // disabled.
    form.forget_procedure_state();
    form.enable_all_controls();
    QCOMPARE(shown(), QString("0000"));
}

void Test_Journal_Pages::standard_result_boxes()
{
    Tests_Window w;
    // time_zone is set before the summaries are shown, since the times in the boxes are formatted
    // with it.
    w.time_zone = 12;
    QVERIFY(w.points_table->isHidden());
    // fourth latest success, third latest code 8, second latest code 13, newest code 9
    w.show_tests(summaries(Test_Files::Kind::Standard, {0, 8, 13, 9}));
    // A result code of 8 leaves place 2 unshown and its box hidden.
    QVERIFY(w.place(3).shown);
    QVERIFY(!w.place(2).shown);
    QVERIFY(w.result_boxes[2]->isHidden());
    QVERIFY(!w.result_boxes[3]->isHidden());
    QVERIFY(!w.number_labels[3]->isHidden());
    // The number label counts places from 1: place 3 shows "4".
    QCOMPARE(w.number_labels[3]->text(), QString("4"));
    QVERIFY(w.result_boxes[3]->toPlainText().startsWith("Время начала: 13.09.2020 14:24:37\n"));
    QVERIFY(w.result_boxes[3]->toPlainText().endsWith("Установленная емкость: 100 Ач\n"
                                                      "Результат: Успешное завершение"));
    // Code 13 gets no result text after "Результат: ".
    QVERIFY(w.result_boxes[1]->toPlainText().endsWith("Результат: "));
    // Place 0 holds the last entry, rated 103 Ah; code 9 shows as an error.
    QVERIFY(w.result_boxes[0]->toPlainText().endsWith("Установленная емкость: 103 Ач\nРезультат: Ошибка"));
    QVERIFY(w.points_buttons[0]->isEnabled());
    QVERIFY(!w.progress_bar->isHidden());

    // a new read forgets every place; the newest while a test runs
    w.clear_places();
    for (int p = 0; p < 4; ++p)
        QVERIFY(w.result_boxes[p]->isHidden());
    // While a test runs, place 0 shows the running text instead of its summary and hides its
    // points button, while place 1 keeps its own.
    w.test_running = true;
    w.show_tests(summaries(Test_Files::Kind::Standard, {0, 0, 0, 0}));
    QCOMPARE(w.result_boxes[0]->toPlainText(), QString("ИДЕТ ТЕСТ"));
    QVERIFY(w.points_buttons[0]->isHidden());
    QVERIFY(!w.points_buttons[1]->isHidden());
    // over SNMP: six lines
    w.test_running = false;
    // Over SNMP the box leaves out the temperature line.
    w.snmp_mode = true;
    w.show_tests(summaries(Test_Files::Kind::Standard, {0}));
    QVERIFY(!w.result_boxes[3]->toPlainText().contains("Температура"));
    // hide_results hides the boxes, the points buttons and the progress bar together.
    w.hide_results();
    QVERIFY(w.result_boxes[3]->isHidden());
    QVERIFY(w.points_buttons[3]->isHidden());
    QVERIFY(w.progress_bar->isHidden());
}

void Test_Journal_Pages::control_point_table()
{
    Tests_Window w;
    w.show_tests(summaries(Test_Files::Kind::Standard, {0, 0, 0, 0}));
    // Only the 5 records with record_state 0 become rows.
    w.take_control_points(2, control_points(5));
    QVERIFY(w.place(2).points_loaded);
    QVERIFY(!w.points_table->isHidden());
    const Control_Points_Table_Model *model = w.points_model;
    QCOMPARE(w.points_table->model(), model);
    QCOMPARE(model->rowCount(), 5);
    // Row 1's end time, 1600000000 + 3600, shows date and time on two lines; its duration 3600
    // shows as seconds since the start.
    QCOMPARE(model->index(1, 0).data().toString(), QString("13.09.2020\n13:26:40"));
    QCOMPARE(model->index(1, 1).data().toString(), QString("3600"));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QString("Время от\nначала теста, c"));
    // The same colour marks the result box of the loaded place and the strip beside the table.
    QVERIFY(w.result_boxes[2]->styleSheet().contains("#80d9ff"));
    QVERIFY(w.colour_strip->styleSheet().contains("#80d9ff"));
    QVERIFY(!w.save_buttons[2]->isHidden());
    // grid(0) is row 0's monoblock grid: grid row 0 holds block titles, row 1 the units, rows 2
    // onward the groups; column 1 is the group capacity, then a voltage and a temperature column
    // per block.
    const Control_Point_Grid *grid = model->grid(0);
    QVERIFY(grid);
    QCOMPARE(grid->cell_text(2, 1), QString("1.000"));        // group 1
    // Group 2's bit is clear in the mask 0x0005, so its capacity cell is empty while its title
    // still shows.
    QCOMPARE(grid->cell_text(3, 1), QString());               // group 2: bit clear
    QCOMPARE(grid->cell_text(3, 0), QString("Группа 2"));
    // Group 3's raw 3000 shows as "3.000".
    QCOMPARE(grid->cell_text(4, 1), QString("3.000"));        // group 3
    // Block 1 of group 1: the raw voltage 12000 shows as 12.00, the temperature 200 as 20.0.
    QCOMPARE(grid->cell_text(2, 2), QString("12.00"));
    QCOMPARE(grid->cell_text(2, 3), QString("20.0"));
    // Block k + 1 has its voltage in column 2 + 2k and its temperature in 3 + 2k; block 7 holds
    // 0xFFFF and 0x7FFF and shows "-".
    QCOMPARE(grid->cell_text(2, 2 + 2 * 6), QString("-"));   // "Блок 7"
    QCOMPARE(grid->cell_text(2, 3 + 2 * 6), QString("-"));
    QCOMPARE(grid->cell_text(0, 2 + 2 * 6), QString("Блок 7"));
    QCOMPARE(grid->cell_text(1, 1), QString("Ач"));
    QCOMPARE(grid->cell_text(1, 3), QString("°C"));

    // over SNMP the table has no monoblock grids
    w.snmp_mode = true;
    // show_control_points rebuilds the table for place 2 from the points already loaded, now
    // without grids; row 0's duration is 0.
    w.show_control_points(2);
    QCOMPARE(model->grid(0), static_cast<const Control_Point_Grid *>(nullptr));
    QCOMPARE(model->index(0, 1).data().toString(), QString("0"));
    // a loaded place keeps its buttons usable while another read runs
    w.set_test_buttons_enabled(false);
    QVERIFY(w.points_buttons[2]->isEnabled());
    QVERIFY(w.save_panels[2]->isEnabled());
    QVERIFY(!w.points_buttons[1]->isEnabled());
    QVERIFY(!w.read_button->isEnabled());
}

void Test_Journal_Pages::a_full_control_point_table_is_built_and_drawn_at_once()
{
    Tests_Window w;
    // The window is shown and exposed first so that the repaint below does real drawing.
    w.resize(1150, 720);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.show_tests(summaries(Test_Files::Kind::Standard, {0, 0, 0, 0}));
    // The short wait lets the window handle the events from showing the summaries before timing
    // starts.
    QTest::qWait(50);

    // 22 points with their monoblock grids: the GUI thread's own time, so a busy machine does
    // not stretch it, from the points taken to the table drawn
    const qint64 start = thread_cpu_ns();
    // Builds the model with 22 rows and their grids; repaint then draws the viewport at once, so
    // both lie inside the measured span.
    w.take_control_points(0, control_points(22));
    w.points_table->viewport()->repaint();
    const double ms = double(thread_cpu_ns() - start) / 1e6;
    // The limit is 100 ms of this thread's CPU time; the failure message carries the measured
    // value.
    QVERIFY2(ms < 100, qPrintable(QString::number(ms) + " ms"));

    QCOMPARE(w.points_model->rowCount(), 22);
    // each row shows its whole grid, "Группа 4" included; the grid's column holds all 30 blocks
    const int grid_column = Control_Points_Table_Model::grid_column;
    // The delegate's size hint for a grid cell must be wider than 30 blocks of two columns at the
    // width of "12.00" and taller than six text lines.
    const QSize grid = w.points_table->itemDelegate()->sizeHint(
        QStyleOptionViewItem(), w.points_model->index(0, grid_column));
    QVERIFY(grid.width() > 30 * 2 * w.fontMetrics().horizontalAdvance("12.00"));
    QVERIFY(grid.height() > 6 * w.fontMetrics().height());
    // Every row and the grid column must be at least that large, so no part of a grid is cut off.
    for (int row = 0; row < 22; ++row)
        QVERIFY(w.points_table->rowHeight(row) >= grid.height());
    QVERIFY(w.points_table->columnWidth(grid_column) >= grid.width());
}

void Test_Journal_Pages::short_result_boxes()
{
    Short_Tests_Window w;
    w.time_zone = 12;
    // Places 3 to 0 get codes 10, 8, 9 and 11: 10 passes, 8 leaves place 2 unshown, 9 gives no
    // result text and 11 fails.
    w.show_tests(summaries(Test_Files::Kind::Short, {10, 8, 9, 11}));
    QVERIFY(w.shown(3));
    QVERIFY(!w.shown(2));
    QVERIFY(w.result_boxes[2]->isHidden());
    QVERIFY(w.result_boxes[3]->toPlainText().endsWith("Результат: Короткий тест пройден"));
    QVERIFY(w.result_boxes[1]->toPlainText().endsWith("Результат: "));
    QVERIFY(w.result_boxes[0]->toPlainText().endsWith("Результат: Тест не пройден"));
    // summary(0) holds the last entry of the list, rated 100 + 3 = 103 Ah.
    QCOMPARE(w.summary(0).record.rated_capacity, quint16(103));
    w.test_running = true;
    w.snmp_mode = true;
    w.show_tests(summaries(Test_Files::Kind::Short, {10, 10, 10, 10}));
    QCOMPARE(w.result_boxes[0]->toPlainText(), QString("ИДЕТ ТЕСТ"));
    // The running test's text is padded 70 px from the top of its box.
    QVERIFY(w.result_boxes[0]->styleSheet().contains("padding-top: 70px"));
    // Over SNMP the mean current line is left out.
    QVERIFY(!w.result_boxes[3]->toPlainText().contains("Средний ток"));
    // clear_places unmarks and hides place 0.
    w.clear_places();
    QVERIFY(!w.shown(0));
    QVERIFY(w.result_boxes[0]->isHidden());
}

// QTEST_MAIN creates the application object the widgets need, then runs each private slot in the
// order of declaration.
QTEST_MAIN(Test_Journal_Pages)
#include "test_journal_pages.moc"
