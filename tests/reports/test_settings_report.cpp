// The PDF settings report: the rows and sections the editors give under their conditions, and
// the export through the main window's button down to the text of the written PDF.

#include "app/MainWindow.h"
#include "link/Settings_Model.h"
#include "app/Monitoring_Pass_Input_Widget.h"
#include "journal/Battery_Tests_Page.h"
#include "journal/Battery_Tests_Settings.h"
#include "link/Event_Mask_Table.h"
#include "app/Read_Settings_Block.h"
#include "reports/Settings_Report.h"
#include "settings/AB_Widget.h"
#include "settings/Accident_Masks_Widget.h"
#include "settings/Contactors_Widget.h"
#include "settings/DZU_Widget.h"
#include "settings/Dry_Contacts_Widget.h"
#include "settings/General_Monitoring.h"
#include "settings/General_Settings_Widget.h"
#include "settings/Load_Widget.h"
#include "settings/Monitoring_Page.h"
#include "settings/Network_Widget.h"
#include "settings/SNMP_Monitoring_Widget.h"
#include "settings/Scenario_Settings.h"
#include "settings/Settings_Page.h"
#include "settings/Temperature_Widget.h"
#include "support/Box_Script.h"
#include "widgets/CustomComboBox.h"
#include "widgets/CustomDoubleSpinBox.h"
#include "widgets/CustomSpinBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

#include <time.h>

namespace {

// the three pages the report reads, as built, before any fill
struct Pages
{
    // Each member is default-constructed, so a case sees the editors' starting values changed only
    // by what its own setup does.
    Settings_Page settings;
    Monitoring_Page monitoring;
    Battery_Tests_Settings tests;

    // Rebuilds the report's rich text from all three pages on each call, so it must be called
    // after a case's setup to see the setup's changes.
    QString text() const { return Settings_Report::rich_text(settings, monitoring, tests); }
    // Dereferences the settings page's ab_widget pointer without a check.
    AB_Widget &ab() { return *settings.ab_widget; }
    // The accident masks editor is reached through the settings page's events_widget member.
    Accident_Masks_Widget &masks() { return *settings.events_widget; }
};

// Must match the report's section header markup character for character, because the cases look
// for fragments by plain substring search; header("АБ") gives "<tr style='background:
// #c8c8c8;'><th colspan=2>АБ</th></tr>".
QString header(const QString &title)
{
    return "<tr style='background: #c8c8c8;'><th colspan=2>" + title + "</th></tr>";
}

// The value goes in exactly as given, so cases that expect escaped output pass it already escaped,
// as in &quot; or &lt;.
QString row(const QString &label, const QString &value)
{
    return "<tr><td>" + label + "</td><td>" + value + "</td></tr>";
}

// Sets the box at index column in every row of row_boxes; at() assumes each row has that many
// boxes.
void set_column(Accident_Masks_Widget &w, int column, bool on)
{
    for (const auto &boxes : qAsConst(w.row_boxes))
        boxes.at(column)->setChecked(on);
}

// One data row of rows_follow_the_editors: a fresh Pages is built, setup runs on it, then every
// present fragment must be found in the rich text and no absent one.
struct Case
{
    const char *name;
    // A QVERIFY failing inside this lambda only returns from the lambda, which is why the test
    // checks QTest::currentTestFailed() after calling it.
    std::function<void(Pages &)> setup;
    QStringList present;  // fragments the rich text holds
    QStringList absent;   // fragments it must not hold
};

// A function-local static built on the first call; the data function and the test both index it,
// so the index stored in a data row finds the same case in both.
const QVector<Case> &cases()
{
    static const QVector<Case> table = {
        {"no battery groups",
         [](Pages &p) { p.ab().group_count_combo->setCurrentIndex(0); },
         {header("АБ") + row("Количество групп АБ", "0") + header("Нагрузка"),
          "<td>Напряжение нагрузки, В</td>",
          "<td>Тип ДЗУ</td>"},
         {header("Контакторы"), "Разрешить энергоэффективность"}},
        {"battery groups present",
         [](Pages &p) { p.ab().group_count_combo->setCurrentIndex(1); },
         {header("Контакторы"), "<td>Разрешить энергоэффективность</td>", "<td>Емкость одной группы АБ, Ач</td>"},
         {"Напряжение нагрузки"}},
        {"relay count 0",
         [](Pages &p) { p.masks().relay_count_box->setCurrentIndex(0); },
         {row("Количество сигнальных реле", "0"), ">Маски аварий 1 ст.</td>", ">Маски аварий 2 ст.</td>"},
         {"Маски реле"}},
        {"relay count 6",
         [](Pages &p) { p.masks().relay_count_box->setCurrentIndex(6); },
         {">Маски реле 1 ст.</td>", ">Маски реле 5 ст.</td>", ">Маски реле 6 ст.</td>"},
         {}},
        {"mask columns: empty, and one with a hidden row",
         [](Pages &p) {
             // Relay count index 1; the expected fragment below then lists two accident-mask
             // columns and one relay column before the АБ header.
             Accident_Masks_Widget &w = p.masks();
             w.relay_count_box->setCurrentIndex(1);
             // Columns 0 to 7 are cleared so that only the two boxes ticked next count.
             for (int c = 0; c < 8; ++c)
                 set_column(w, c, false);
             // Rows 0 and 5 of column 0 are ticked; the expected text gives that column rowspan=2
             // with exactly those two row texts, while each column with nothing ticked appears as
             // a lone rowspan=0 cell.
             w.row_boxes.at(0).at(0)->setChecked(true);
             w.row_boxes.at(5).at(0)->setChecked(true);
             // Row 5 is hidden, yet the expected fragment still lists it, so the report follows
             // the ticked box and not whether the row is shown.
             w.hide_row_by_text(w.row_texts.at(5));
             // Confirms the row really was hidden, so the case actually tests a hidden row.
             QVERIFY(!w.row_shown(5));
         },
         {"<tr><td rowspan=2>Маски аварий 1 ст.</td><td>" + Event_Mask_Table::row_texts().at(0)
              + "</td></tr><tr><td>" + Event_Mask_Table::row_texts().at(5) + "</td></tr>"
              + "<tr><td rowspan=0>Маски аварий 2 ст.</td><tr><td rowspan=0>Маски реле 1 ст.</td>"
              + header("АБ")},
         {}},
        {"charge durations 0 are unlimited",
         [](Pages &p) {
             // Index 1 gives one battery group; with no groups the charge rows are not in the
             // report, as the first case shows.
             p.ab().group_count_combo->setCurrentIndex(1);
             // A duration of 0 must print as "0 (неограниченно)" rather than as a bare 0.
             p.ab().equalize_time_spin->setValue(0);
             // The boost group is ticked so that its duration row is printed at all; the next case
             // shows that with it unticked the row is missing.
             p.ab().boost_group->setChecked(true);
             p.ab().boost_time_spin->setValue(0);
         },
         {row("Максимальная длительность выравнивающего заряда, ч", "0 (неограниченно)"),
          row("Максимальная длительность ускоренного заряда, ч", "0 (неограниченно)")},
         {}},
        {"boost and thermocompensation off",
         [](Pages &p) {
             // Same one-group state, but with a non-zero equalize duration, which must print as
             // the plain number 12.
             p.ab().group_count_combo->setCurrentIndex(1);
             p.ab().equalize_time_spin->setValue(12);
             // With boost off the report prints "Нет" and leaves out the boost duration row, which
             // the absent fragment "ускоренного заряда" checks.
             p.ab().boost_group->setChecked(false);
             // Thermocompensation off likewise prints "Нет" and drops the coefficient row, checked
             // by the absent "Коэффициент".
             p.ab().thermocomp_group->setChecked(false);
         },
         {row("Максимальная длительность выравнивающего заряда, ч", "12"), row("Ускоренный заряд", "Нет"),
          row("Термокомпенсация", "Нет")},
         {"ускоренного заряда", "Коэффициент"}},
        {"cell monitoring on with two groups",
         [](Pages &p) {
             // Index 2, which the expected rows show as two groups: address and channel rows
             // appear for groups 1 and 2, and none for group 3.
             p.ab().group_count_combo->setCurrentIndex(2);
             p.ab().skeb_group->setChecked(true);
             // The two addresses 3 and 7 must appear in group order, directly followed by the
             // channel row of group 1.
             p.ab().skeb_address_spins.at(0)->setValue(3);
             p.ab().skeb_address_spins.at(1)->setValue(7);
         },
         {row("Контроль элементов АБ (СКЭБ)", "Да"),
          row("Адрес группы 1", "3") + row("Адрес группы 2", "7") + "<tr><td>Канал группы 1</td>",
          "<td>Канал группы 2</td>"},
         {"Адрес группы 3", "Канал группы 3", "Li-Ion АБ", "Количество BMS"}},
        {"cell monitoring off",
         [](Pages &p) {
             // With cell monitoring off, no address or channel rows appear; the Li-Ion rows follow
             // directly, ending with the BMS count just before the Нагрузка header.
             p.ab().group_count_combo->setCurrentIndex(2);
             p.ab().skeb_group->setChecked(false);
             p.ab().bms_count_spin->setValue(5);
         },
         {row("Контроль элементов АБ (СКЭБ)", "Нет") + "<tr><td>Li-Ion АБ</td>",
          row("Количество BMS", "5") + header("Нагрузка")},
         {"Адрес группы", "Канал группы", "Количество 2В элементов в блоке"}},
        {"contactor count -",
         [](Pages &p) {
             // At least one group is needed, since with no groups the Контакторы section is
             // absent.
             p.ab().group_count_combo->setCurrentIndex(1);
             // Index 0 prints the count as "-" and leaves out every BLVD and LLVD row.
             p.settings.contactors_widget->count_combo->setCurrentIndex(0);
         },
         {header("Контакторы") + row("Количество контакторов", "-") + "<tr><td>Режим управления контакторами</td>"},
         {"BLVD, В", "LLVD"}},
        {"contactors BLVD, LLVD1",
         [](Pages &p) {
             // Index 2 prints as "BLVD, LLVD1", so only those two contactors get rows; LLVD2 and
             // LLVD3 must be absent.
             p.ab().group_count_combo->setCurrentIndex(1);
             Contactors_Widget &w = *p.settings.contactors_widget;
             w.count_combo->setCurrentIndex(2);
             // Index 1 of each spin list belongs to LLVD1; its three values must be the last rows
             // before the ДЗУ header.
             w.voltage_spins.at(1)->setValue(44.5);
             w.time_spins.at(1)->setValue(30);
             w.capacity_spins.at(1)->setValue(40);
         },
         {row("Количество контакторов", "BLVD, LLVD1"), "<td>Напряжение отключения BLVD, В</td>",
          "<td>Время отключения BLVD, мин</td>", "<td>Емкость отключения BLVD, %</td>",
          row("Напряжение отключения LLVD1, В", "44.5") + row("Время отключения LLVD1, мин", "30")
              + row("Емкость отключения LLVD1, %", "40") + header("ДЗУ")},
         {"LLVD2", "LLVD3"}},
        {"decimals without trailing zeros",
         [](Pages &p) {
             // Each value must print in its shortest form: 53.5 rather than 53.50, and 44 with no
             // decimal part at all.
             p.ab().group_count_combo->setCurrentIndex(1);
             // The element count of 24 appears under the label "2В элементов в группе, В".
             p.ab().element_count_spin->setValue(24);
             p.ab().float_voltage_spin->setValue(53.5);
             p.ab().deep_discharge_spin->setValue(44);
             p.ab().charge_current_spin->setValue(0.1);
         },
         {row("Напряжение содержания АБ, В", "53.5"), row("Напряжение глубокого разряда, В", "44"),
          row("Зарядный ток АБ", "0.1"), row("2В элементов в группе, В", "24")},
         {}},
        {"one temperature sensor",
         [](Pages &p) { p.settings.temperature_widget->sensor_count_combo->setCurrentIndex(0); },
         {header("Температура") + row("Количество датчиков температуры", "1") + header("Сухие контакты")},
         {}},
        {"two temperature sensors",
         [](Pages &p) {
             // Index 1 prints as two sensors and adds the maximum temperature, hysteresis and T2
             // rows; index 0, in the case before, prints as one sensor with the next section
             // following at once.
             Temperature_Widget &w = *p.settings.temperature_widget;
             w.sensor_count_combo->setCurrentIndex(1);
             w.max_temperature_spin->setValue(45.5);
             w.use_t2_check->setChecked(true);
         },
         {row("Количество датчиков температуры", "2") + row("Максимальная температура", "45.5"),
          "<td>Гистерезис</td>", row("Использовать Т2 при термокомпенсации", "Да") + header("Сухие контакты")},
         {}},
        {"dry contacts НЗ, НР and neither",
         [](Pages &p) {
             // Three contacts: the first closed (НЗ), the second open (НР), the third with no
             // button checked.
             Dry_Contacts_Widget &w = *p.settings.dry_contacts_widget;
             w.count_spin->setValue(3);
             w.closed_button(0)->setChecked(true);
             w.open_button(1)->setChecked(true);
             // The third contact's group is made non-exclusive so both of its buttons can be
             // unchecked; the expected row for contact 3 still reads "НР".
             w.contact_groups.at(2)->setExclusive(false);
             w.closed_button(2)->setChecked(false);
             w.open_button(2)->setChecked(false);
         },
         {row("Количество &quot;сухих&quot; контактов", "3") + row("Контакт 1", "НЗ") + row("Контакт 2", "НР")
              + row("Контакт 3", "НР") + header("Мониторинг (Общее)")},
         {}},
        {"no dry contacts",
         [](Pages &p) { p.settings.dry_contacts_widget->count_spin->setValue(0); },
         {header("Сухие контакты") + row("Количество &quot;сухих&quot; контактов", "0")
          + header("Мониторинг (Общее)")},
         {}},
        {"mains sensor and lightning protection",
         [](Pages &p) {
             // The digital mains sensor is off and lightning protection is on; the lightning
             // position row must follow, and the maximum voltage row must be absent.
             Network_Widget &w = *p.settings.network_widget;
             w.digital_sensor_check->setChecked(false);
             w.lightning_check->setChecked(true);
         },
         {row("Цифровой датчик сети", "Нет") + row("Установлена грозозащита", "Да")
          + "<tr><td>Аварийное положение грозозащиты</td>"},
         {"Максимальное напряжение, В"}},
        {"traps and no secrets",
         [](Pages &p) {
             // Only trap 2 is enabled: traps 1 and 3 print "Нет" with no IP row. The read
             // community and the user name typed in must not appear anywhere in the report.
             SNMP_Monitoring_Widget &w = *p.monitoring.snmp_tab;
             w.trap_checks.at(1)->setChecked(true);
             w.trap_edits.at(1)->setText("10.0.0.9");
             w.read_community_edit->setText("public7");
             w.name_edits.at(0)->setText("admin9");
         },
         {row("Рассылка Trap №1", "Нет") + row("Рассылка Trap №2", "Да") + row("Trap №2 IP-адрес", "10.0.0.9")
          + row("Рассылка Trap №3", "Нет")},
         {"Trap №1 IP-адрес", "public7", "admin9"}},
        {"markup typed into a value prints as typed",
         [](Pages &p) { p.settings.general_widget->description_edit->setText("a<b>&c"); },
         {row("Описание", "a&lt;b&gt;&amp;c")},
         {"a<b>"}},
    };
    return table;
}

// CPU time used by the calling thread alone, in nanoseconds; time spent waiting in the event loop
// does not count. For example, 1 s and 250 ns gives 1000000250.
qint64 thread_cpu_ns()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Runs pdftotext with layout kept and UTF-8 output to standard output ("-"). After a 30 s timeout
// or a non-zero exit it returns an empty string, which then fails the callers' contains checks.
QString read_pdf_text(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                          QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// the save dialog answered with the path (empty: cancelled); the proposed name kept
std::function<void(QDialog *)> choose(const QString &path, QString *proposed = nullptr)
{
    // path and the proposed pointer are captured by value, so the string that proposed points to
    // must outlive the dialog. The name the dialog first proposes is recorded before path replaces
    // it; an empty path leaves the dialog's selection as it was.
    return [path, proposed](QDialog *d) {
        auto *dialog = qobject_cast<QFileDialog *>(d);
        QVERIFY(dialog);
        if (proposed)
            *proposed = QFileInfo(dialog->selectedFiles().value(0)).fileName();
        if (!path.isEmpty())
            dialog->selectFile(path);
    };
}

}

// dir lives as long as the test object, so files that different slots write into it stay there
// across slots.
class Test_Settings_Report : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    // One data row for each case in the table, named after the case and carrying only its index.
    void rows_follow_the_editors_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < cases().size(); ++i)
            QTest::newRow(cases().at(i).name) << i;
    }
    void rows_follow_the_editors()
    {
        QFETCH(int, index);
        const Case &c = cases().at(index);
        Pages pages;
        c.setup(pages);
        // Stops here if setup failed a check inside its lambda, so no fragment checks run on a
        // half-built state.
        if (QTest::currentTestFailed())
            return;
        const QString html = pages.text();
        for (const QString &fragment : c.present)
            QVERIFY2(html.contains(fragment), qPrintable("missing: " + fragment));
        for (const QString &fragment : c.absent)
            QVERIFY2(!html.contains(fragment), qPrintable("present: " + fragment));
    }

    // One battery group is chosen so that the group-dependent sections, such as Контакторы, are
    // part of the report.
    void sections_in_order()
    {
        Pages pages;
        pages.ab().group_count_combo->setCurrentIndex(1);
        const QString html = pages.text();
        QVERIFY(html.startsWith("<h1 align='center'>Настройки контроллера КРД-7</h1><br><table width='600'"));
        QVERIFY(html.endsWith("</table>"));
        // Each header is searched from the position of the one before it; a missing or
        // out-of-order header gives -1 or a smaller index, which fails the check that names it.
        int at = 0;
        for (const char *title : {"Общее", "События", "АБ", "Нагрузка", "Контакторы", "ДЗУ", "Сеть", "Температура",
                                  "Сухие контакты", "Мониторинг (Общее)", "Мониторинг (SNMP)",
                                  "Настройки короткого батарейного теста",
                                  "Настройки стандартного батарейного теста"}) {
            const int next = html.indexOf(header(title), at);
            QVERIFY2(next >= at, title);
            at = next;
        }
        // Exactly 13 section headers, one for each title above, so the report has no other
        // section.
        QCOMPARE(html.count("<th colspan=2>"), 13);
        // the battery-test sections end the table with their last rows
        QVERIFY(html.contains(row("Период теста, месяцев", QString::number(pages.tests.standart_period_months->value()))
                              + row("Первый запуск", pages.tests.standart_first_start->text()) + "</table>"));
    }

    void pdf_of_the_scenario_through_the_button()
    {
        // Skips when pdftotext is missing, because the PDF's text can then not be read.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        MainWindow w;
        Box_Script boxes;
        // Fills every editor from the scenario image; the panel is then enabled, because a click
        // on a button inside a disabled widget does nothing.
        w.read_settings_block->settings_image = Scenario_Settings::image();
        w.read_settings_block->fill_all_widgets();
        w.settings_panel->setEnabled(true);
        const QString path = dir.filePath("Отчёт.pdf");
        QString proposed;
        // The save dialog is answered with path, and the name it first proposed is kept. The
        // second expectation is the box titled "Сохранение настроек" that reports the result.
        boxes.expect("Сохранение настроек в PDF", true, choose(path, &proposed));
        boxes.expect("Сохранение настроек");
        w.settings_panel->pdf_export_button->click();
        BOX_SCRIPT_CLEAN(boxes);
        QCOMPARE(boxes.seen.size(), 2);
        QCOMPARE(boxes.seen.last().text, QStringLiteral("Файл успешно сохранен"));
        // The proposed name follows the settings export pattern, in which the colons of the time
        // are replaced, as the workbook file name tests show.
        QVERIFY2(proposed.startsWith("КРД7-") && proposed.contains("-настройки_") && !proposed.contains(':'),
                 qPrintable(proposed));

        const QString text = read_pdf_text(path);
        QVERIFY2(text.contains("Настройки контроллера КРД-7"), qPrintable(text));
        const Settings_Page &s = *w.settings_page;
        const General_Monitoring &m = *w.monitoring_page->general_tab;
        // label and value on one line of the page, as the editors show them
        const QList<QPair<QString, QString>> shown = {
            {"Серийный номер ЭПУ", s.general_widget->serial_edit->text()},
            {"Описание", s.general_widget->description_edit->text()},
            {"Количество групп АБ", s.ab_widget->group_count_combo->currentText()},
            {"Напряжение содержания АБ, В", QString::number(s.ab_widget->float_voltage_spin->value())},
            {"Тип ДЗУ", s.dzu_widget->type_combo->currentText()},
            {"Количество фаз сети", s.network_widget->phase_combo->currentText()},
            {"IP-адрес", m.ip_edit->text()},
            {"MAC-адрес", m.mac_edit->text()},
            {"Версия SNMP", w.monitoring_page->snmp_tab->version_combo->currentText()},
            {"Первый запуск", w.battery_tests_page->settings_widget->short_first_start->text()},
        };
        // An empty value would let the pattern match on the label alone, so each value must be
        // non-empty before its line is checked.
        for (const auto &pair : shown) {
            QVERIFY2(!pair.second.isEmpty(), qPrintable(pair.first));
            // Matches the label, some whitespace and the value as one whole line of the layout
            // text. Escaping keeps dots, parentheses and commas literal, and MultilineOption makes
            // ^ and $ match at each line.
            const QRegularExpression line("^\\s*" + QRegularExpression::escape(pair.first) + "\\s+"
                                          + QRegularExpression::escape(pair.second) + "\\s*$",
                                          QRegularExpression::MultilineOption);
            QVERIFY2(text.contains(line), qPrintable(pair.first + " " + pair.second + "\n" + text));
        }
        // These section titles only need to appear somewhere in the PDF's text.
        for (const char *title : {"События", "Сухие контакты", "Мониторинг (SNMP)",
                                  "Настройки стандартного батарейного теста"})
            QVERIFY2(text.contains(title), title);
    }

    // A write into a folder that does not exist must fail with the error box and leave nothing
    // behind, not even a partial file.
    void a_failed_write_leaves_no_file()
    {
        // A temporary folder of its own, so that its listing can only hold what this test and the
        // export put there.
        QTemporaryDir here;
        QVERIFY(QDir(here.path()).mkdir("folder"));
        MainWindow w;
        Box_Script boxes;
        boxes.expect("Сохранение настроек в PDF", true, choose(here.filePath("missing/report.pdf")));
        boxes.expect("Сохранение настроек");
        // The slot is called directly, without going through the export button.
        w.save_settings_to_pdf_slot();
        BOX_SCRIPT_CLEAN(boxes);
        QCOMPARE(boxes.seen.size(), 2);
        QCOMPARE(boxes.seen.last().text, QStringLiteral("Не удалось сохранить настройки"));
        // QDir::Hidden is included so that a hidden leftover file would show up in the listing
        // too.
        QCOMPARE(QDir(here.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"folder"});
        QVERIFY(QDir(here.filePath("folder")).isEmpty());
    }

    // A folder given as the path makes write_pdf return false, and the folder stays a folder.
    void an_older_report_is_replaced_whole()
    {
        // a folder in the way: refused, the folder left as it is
        QVERIFY(!Settings_Report::write_pdf(Pages().text(), dir.path()));
        QVERIFY(QFileInfo(dir.path()).isDir());

        const QString path = dir.filePath("old.pdf");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // 4 << 20 is 4194304 bytes of 'x', more than the report needs, so a write that only
        // overwrote the start of the file would leave x's after the PDF.
        old.write(QByteArray(4 << 20, 'x'));
        old.close();
        Pages pages;
        QVERIFY(Settings_Report::write_pdf(pages.text(), path));
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        QVERIFY(bytes.startsWith("%PDF"));
        // No run of eight 'x' may remain anywhere in the written file.
        QVERIFY(!bytes.contains("xxxxxxxx"));
    }

    // Answering the dialog as cancelled must bring up no further box and must leave the temporary
    // folder empty.
    void cancel_writes_nothing()
    {
        QTemporaryDir here;
        MainWindow w;
        Box_Script boxes;
        boxes.expect("Сохранение настроек в PDF", false, choose(QString()));
        w.save_settings_to_pdf_slot();
        BOX_SCRIPT_CLEAN(boxes);
        QCOMPARE(boxes.seen.size(), 1);
        QVERIFY(QDir(here.path()).isEmpty());
    }

    // Text changed while the dialog is open must reach the PDF, and the GUI thread must stay
    // responsive while the PDF is being written.
    void the_pages_after_the_dialog_are_printed_and_the_window_runs_on()
    {
        MainWindow w;
        Box_Script boxes;
        w.read_settings_block->settings_image = Scenario_Settings::image();
        w.read_settings_block->fill_all_widgets();
        w.settings_panel->setEnabled(true);
        const QString path = dir.filePath("changed.pdf");

        // the GUI thread's own time between two ticks of a 5 ms timer, from the path chosen on
        QTimer ticker;
        qint64 last_cpu = 0;
        double longest_busy_ms = 0;
        int ticks = 0;
        // Records the largest amount of GUI-thread CPU time used between two calls. If the thread
        // was at 100 ms of CPU time at one tick and at 160 ms at the next, 60 ms is recorded,
        // which would fail the 50 ms limit.
        const auto tick = [&]() {
            const qint64 now = thread_cpu_ns();
            longest_busy_ms = qMax(longest_busy_ms, double(now - last_cpu) / 1e6);
            last_cpu = now;
            ++ticks;
        };
        connect(&ticker, &QTimer::timeout, tick);
        // the pages change while the dialog is open (a settings read ended meanwhile)
        boxes.expect("Сохранение настроек в PDF", true, [&](QDialog *d) {
            w.settings_page->general_widget->description_edit->setText("Щит-7Б");
            choose(path)(d);
            last_cpu = thread_cpu_ns();
            ticker.start(5);
        });
        boxes.expect("Сохранение настроек");
        w.save_settings_to_pdf_slot();
        // One last manual tick covers the stretch from the last timer tick to the slot's return.
        ticker.stop();
        tick();
        BOX_SCRIPT_CLEAN(boxes);
        QCOMPARE(boxes.seen.last().text, QStringLiteral("Файл успешно сохранен"));
        // the print ran on a worker thread: the loop went on
        QVERIFY2(longest_busy_ms < 50, qPrintable(QString::number(longest_busy_ms) + " ms"));
        // That manual call adds one tick, so a count above 1 means the timer fired at least once
        // while the slot was running.
        QVERIFY(ticks > 1);

        // The check comes after the timing checks, so those still run when pdftotext is missing.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        const QString text = read_pdf_text(path);
        QVERIFY2(text.contains("Щит-7Б"), qPrintable(text));
    }

    void snmp_rights()
    {
        MainWindow w;
        Box_Script boxes;
        // Marks the settings as read over SNMP, which is the source for which the rights check
        // applies.
        w.settings_model->source = Link_Kind::Snmp;
        w.settings_page->setEnabled(true);
        w.monitoring_page->setEnabled(true);
        General_Monitoring &tab = *w.monitoring_page->general_tab;
        // Applies the SNMP connection rules to the general monitoring tab; afterwards the accept
        // box must be unticked.
        tab.set_snmp_connection_rules();
        QVERIFY(!tab.accept_check->isChecked());
        // "Принять" unticked locks the form, which is no lack of rights; it stays unticked
        boxes.expect("Сохранение настроек в PDF", false);
        w.save_settings_to_pdf_slot();
        QCOMPARE(boxes.seen.last().kind, QStringLiteral("dialog"));
        QVERIFY(!tab.accept_check->isChecked());
        // the SNMP settings read disabled the address: the box, and no dialog
        tab.ip_edit->setEnabled(false);
        boxes.expect("Ошибка");
        w.save_settings_to_pdf_slot();
        QCOMPARE(boxes.seen.size(), 2);
        QCOMPARE(boxes.seen.last().kind, QStringLiteral("information"));
        QCOMPARE(boxes.seen.last().text, QStringLiteral("Недостаточно прав для сохранения настроек"));
        QVERIFY(!tab.accept_check->isChecked());
        BOX_SCRIPT_CLEAN(boxes);
    }
};

QTEST_MAIN(Test_Settings_Report)
#include "test_settings_report.moc"
