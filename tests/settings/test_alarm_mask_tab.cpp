// The alarm-mask tab: its table, the category and tick filters, the relay columns, the column
// buttons and the stripes; the fill from the scenario, the collector and the SNMP requests, and
// the comparison base after a settings file load.

#include "Scenario_Settings.h"

#include "link/Device_Settings.h"
#include "link/Event_Mask_Table.h"
#include "link/Settings_Field_Table.h"
#include "settings/Accident_Masks_Widget.h"
#include "settings/SNMP_Set_Request_List.h"
#include "widgets/CustomComboBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QtTest>

namespace {

QList<int> shown_rows(const Accident_Masks_Widget &tab)
{
    QList<int> rows;
    for (int r = 0; r < 299; ++r)
        if (tab.row_shown(r))
            rows << r;
    return rows;
}

QList<int> range(int a, int b)
{
    QList<int> r;
    for (int i = a; i <= b; ++i)
        r << i;
    return r;
}

QList<int> ticked_rows(const Accident_Masks_Widget &tab, int column)
{
    QList<int> rows;
    for (int r = 0; r < 299; ++r)
        if (tab.row_boxes[r][column]->isChecked())
            rows << r;
    return rows;
}

QStringList requests(const Accident_Masks_Widget &tab, const Settings_File_Image &image)
{
    SNMP_Set_Request_List list;
    tab.append_snmp_write_requests(image, list);
    return list.texts();
}

} // namespace

class Test_Alarm_Mask_Tab : public QObject
{
    Q_OBJECT

    Settings_File_Image scenario;

private slots:
    void initTestCase() { scenario = Scenario_Settings::image(); }

    void construction()
    {
        Accident_Masks_Widget tab;
        QCOMPARE(tab.row_boxes.size(), 299);
        QCOMPARE(tab.row_labels.size(), 299);
        int boxes = 0;
        for (const auto &row : tab.row_boxes)
            boxes += row.size();
        QCOMPARE(boxes, 2392);
        QCOMPARE(tab.row_labels[0]->text(), QStringLiteral("Неисправность контроллера КРД-7 (Р-7)"));
        QCOMPARE(tab.object_names[2][0], QStringLiteral("r1InternallError.0"));
        QCOMPARE(tab.relay_count, 6);
        QCOMPARE(tab.relay_count_box->currentIndex(), 6);
        QCOMPARE(tab.category_box->currentText(), QStringLiteral("Все"));
        QCOMPARE(tab.column_headers.size(), 9);
        QCOMPARE(tab.column_headers[0]->text(), QStringLiteral("Маски событий"));
        QCOMPARE(tab.column_headers[3]->text(), QStringLiteral("Реле 1      "));
        QList<int> all = range(0, 298);
        all.removeOne(270);
        QCOMPARE(shown_rows(tab), all);
        for (int c = 0; c < 8; ++c)
            QVERIFY(ticked_rows(tab, c).isEmpty());
        // the first shown row is grey, then they alternate; hidden row 270 is skipped
        QVERIFY(tab.row_grey(0));
        QVERIFY(!tab.row_grey(1));
        QVERIFY(!tab.row_grey(269)); // the 270th shown row
        QVERIFY(tab.row_grey(271));
        QVERIFY(!tab.revert_button->isEnabled());
    }

    void category_filter_and_column_buttons()
    {
        Accident_Masks_Widget tab;
        tab.row_boxes[10][0]->setChecked(true);
        tab.category_box->setCurrentText(QStringLiteral("ДЗУ"));
        QList<int> rectifiers = range(90, 272);
        rectifiers.removeOne(270);
        QCOMPARE(shown_rows(tab), rectifiers);
        QVERIFY(tab.row_grey(90));
        QVERIFY(!tab.row_grey(91));
        tab.revert_button->setEnabled(false);
        tab.set_column_buttons[0]->click();
        QCOMPARE(ticked_rows(tab, 0), (QList<int>{10} + rectifiers));
        QVERIFY(tab.revert_button->isEnabled());
        tab.clear_column_buttons[0]->click();
        QCOMPARE(ticked_rows(tab, 0), QList<int>{10});
        // the battery category
        tab.category_box->setCurrentText(QStringLiteral("АБ"));
        QCOMPARE(shown_rows(tab), (QList<int>{3} + range(58, 81) + QList<int>{297, 298}));
    }

    void relay_columns()
    {
        Accident_Masks_Widget tab;
        tab.row_boxes[40][7]->setChecked(true);
        tab.relay_count_box->setCurrentIndex(2);
        QCOMPARE(tab.relay_count, 2);
        for (int c = 0; c < 8; ++c) {
            const bool shown = c < 4;
            QCOMPARE(!tab.column_headers[c + 1]->isHidden(), shown);
            QCOMPARE(!tab.set_column_buttons[c]->isHidden(), shown);
            QCOMPARE(!tab.clear_column_buttons[c]->isHidden(), shown);
            QCOMPARE(!tab.row_boxes[0][c]->isHidden(), shown);
        }
        // hidden columns keep their ticks and the set buttons skip them
        QVERIFY(tab.row_boxes[40][7]->isChecked());
        tab.set_column(7, false);
        QVERIFY(tab.row_boxes[40][7]->isChecked());
        Device_Settings record;
        tab.write_to_settings(record);
        QVERIFY(Event_Mask_Table::row_bit(record.alarm_mask(7), 40));
        // filter to the load rows, back to six relays: the relay boxes show on the shown rows
        tab.category_box->setCurrentText(QStringLiteral("Нагрузка"));
        tab.relay_count_box->setCurrentIndex(6);
        QVERIFY(tab.row_boxes[40][7]->isVisibleTo(&tab));
        QVERIFY(!tab.row_boxes[100][7]->isVisibleTo(&tab));
        tab.set_relay_columns(7); // outside 0 to 6: nothing
        QCOMPARE(tab.relay_count, 6);
    }

    void tick_filters()
    {
        Accident_Masks_Widget tab;
        tab.row_boxes[5][0]->setChecked(true);
        tab.row_boxes[100][1]->setChecked(true);
        tab.row_boxes[150][7]->setChecked(true);
        tab.only_checked_box->setChecked(true);
        QCOMPARE(shown_rows(tab), (QList<int>{5, 100, 150}));
        QVERIFY(tab.row_grey(5) && !tab.row_grey(100) && tab.row_grey(150));
        // a category change keeps the only-ticked view
        tab.category_box->setCurrentText(QStringLiteral("ДЗУ"));
        QCOMPARE(shown_rows(tab), (QList<int>{100, 150}));
        // the relay count changes no filter: row 150's tick is in a hidden column now
        tab.relay_count_box->setCurrentIndex(2);
        QCOMPARE(shown_rows(tab), (QList<int>{100, 150}));
        // ticking the other view clears this one
        tab.only_unchecked_box->setChecked(true);
        QVERIFY(!tab.only_checked_box->isChecked());
        QList<int> unticked = range(90, 272);
        unticked.removeOne(270);
        unticked.removeOne(100);
        QCOMPARE(shown_rows(tab), unticked); // 150 has no tick in a visible column
        // a category change with the only-unticked view shows the whole category
        tab.category_box->setCurrentText(QStringLiteral("Сеть"));
        QCOMPARE(shown_rows(tab), range(273, 277));
        tab.only_unchecked_box->setChecked(false);
        tab.category_box->setCurrentText(QStringLiteral("Все"));
        QCOMPARE(shown_rows(tab).size(), 298);
        // a box that changes does not re-evaluate a filtered row
        tab.only_checked_box->setChecked(true);
        tab.row_boxes[5][0]->setChecked(false);
        QVERIFY(tab.row_shown(5));
    }

    void fill_from_the_scenario()
    {
        Accident_Masks_Widget tab;
        QSignalSpy relays(&tab, &Accident_Masks_Widget::relay_count_filled);
        tab.fill(scenario);
        QCOMPARE(relays.size(), 1);
        QCOMPARE(relays.at(0).at(0).toInt(), 4);
        QVERIFY(tab.buzzer_box->isChecked());
        QCOMPARE(tab.relay_count_box->currentIndex(), 4);
        QVERIFY(tab.row_boxes[0][5]->isVisibleTo(&tab));
        QVERIFY(!tab.row_boxes[0][6]->isVisibleTo(&tab));
        for (int c = 0; c < 8; ++c) {
            const QByteArray block = scenario.alarm_mask(c);
            for (int r = 0; r < 299; ++r) {
                const bool bit = Event_Mask_Table::row_bit(block, r);
                QCOMPARE(tab.row_boxes[r][c]->isChecked(), bit);
                QCOMPARE(bool(tab.row_states[r] & (1 << c)), bit);
            }
            QCOMPARE(tab.reference_masks[c], Event_Mask_Table::rows_only(block));
        }
        // the fill enables the revert button through the boxes; the callers disable it
        QVERIFY(tab.revert_button->isEnabled());
        // hidden row 270 is filled too (level 2 in the scenario)
        QVERIFY(tab.row_boxes[270][1]->isChecked());
    }

    void collector_keeps_what_the_rows_do_not_carry()
    {
        Accident_Masks_Widget tab;
        tab.fill(scenario);
        Device_Settings record;
        record.take_from_image(scenario);
        const QByteArray before = record.bytes();
        tab.write_to_settings(record);
        // bit 8 of the level-2 word at 16 carries no row: kept as read
        QCOMPARE(record.bytes(), before);
        QCOMPARE(quint8(record.alarm_mask(1).at(17)), quint8(1));
        // row 5 of column 3 ticked: bit 4 of the uint64 at 196 + 4
        tab.row_boxes[5][3]->setChecked(true);
        tab.write_to_settings(record);
        QCOMPARE(quint8(record.uint8_at(200)), quint8(0x10));
        QCOMPARE(record.value("buzzer_enable"), qint64(1));
        QCOMPARE(record.value("signal_relay_count"), qint64(4));
    }

    void snmp_requests()
    {
        Accident_Masks_Widget tab;
        tab.fill(scenario);
        QCOMPARE(requests(tab, scenario), QStringList());
        tab.row_boxes[5][3]->setChecked(true);
        tab.row_boxes[5][3]->setChecked(false);
        QCOMPARE(requests(tab, scenario), QStringList());
        // hidden row 270 and a hidden relay column are compared like the others
        tab.row_boxes[270][0]->setChecked(true);
        tab.row_boxes[2][7]->setChecked(true);
        tab.row_boxes[0][0]->setChecked(false);
        tab.buzzer_box->setChecked(false);
        QCOMPARE(requests(tab, scenario),
                 (QStringList{"a1InternallError.0 i 0", "r6LoadOverVoltageAlarm.0 i 1", "a1DZUNoReserve.0 i 1",
                              "psBuzzerEnable.0 i 0"}));
        // with the table disabled no mask goes
        tab.table_area->setEnabled(false);
        QCOMPARE(requests(tab, scenario), QStringList{"psBuzzerEnable.0 i 0"});
        tab.enable_all_controls();
        QVERIFY(tab.table_area->isEnabled());
    }

    void file_load_compares_with_the_controller()
    {
        Accident_Masks_Widget tab;
        // the file: row 1 of level 1 cleared, dry contact 16 on relay 6, buzzer off
        Settings_File_Image file = scenario;
        QByteArray level1 = file.alarm_mask(0);
        Event_Mask_Table::set_row_bit(level1, 1, false);
        file.set_alarm_mask(0, level1);
        QByteArray relay6 = file.alarm_mask(7);
        Event_Mask_Table::set_row_bit(relay6, 296, true);
        file.set_alarm_mask(7, relay6);
        file.set_value("buzzer_enable", 0);
        tab.fill(file);
        tab.load_accident_masks(scenario);
        QVERIFY(!tab.row_boxes[1][0]->isChecked());
        QCOMPARE(requests(tab, scenario), (QStringList{"a1LoadUnderVoltageAlarm.0 i 0", "r6DryContact16.0 i 1",
                                                       "psBuzzerEnable.0 i 0"}));
    }

    void relay_count_outside_the_table()
    {
        Accident_Masks_Widget tab;
        Settings_File_Image image = scenario;
        image.set_value("signal_relay_count", 9);
        QSignalSpy relays(&tab, &Accident_Masks_Widget::relay_count_filled);
        tab.fill(image);
        QCOMPARE(tab.relay_count_box->currentIndex(), -1);
        QCOMPARE(tab.relay_count, 6);
        QCOMPARE(relays.at(0).at(0).toInt(), 6);
        Device_Settings record;
        tab.write_to_settings(record);
        QCOMPARE(record.value("signal_relay_count"), qint64(9));
        QCOMPARE(requests(tab, image), QStringList());
    }

    void every_change_enables_revert()
    {
        Accident_Masks_Widget tab;
        const QList<std::function<void()>> changes = {
            [&] { tab.row_boxes[3][3]->click(); },
            [&] { tab.buzzer_box->click(); },
            [&] { tab.relay_count_box->setCurrentIndex(1); },
            [&] { tab.set_column_buttons[0]->click(); },
        };
        for (int i = 0; i < changes.size(); ++i) {
            tab.revert_button->setEnabled(false);
            changes.at(i)();
            QVERIFY2(tab.revert_button->isEnabled(), qPrintable(QString::number(i)));
        }
    }
};

QTEST_MAIN(Test_Alarm_Mask_Tab)
#include "test_alarm_mask_tab.moc"
