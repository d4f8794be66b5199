// The offline mode ("Автономно") of the real main window: the settings pages open without a
// controller, a settings file loads into every tab and saves back byte for byte, the per-tab
// revert and "Отменить все" return to the loaded file, the file rights check of the SNMP mode,
// and nothing tries to reach a controller.

#include "Filled_Forms.h"
#include "Scenario_Settings.h"
#include "Tab_Edits.h"

#include "app/Connection_Widget.h"
#include "app/Local_Connection.h"
#include "app/MainWindow.h"
#include "link/Settings_Model.h"
#include "app/Modbus_Connection_Widget.h"
#include "app/Monitoring_Pass_Input_Widget.h"
#include "app/SNMP_Connection_Widget.h"
#include "app/USB_Connection_Widget.h"
#include "journal/Battery_Tests_Page.h"
#include "link/Link_Status_Model.h"
#include "app/Read_Settings_Block.h"
#include "link/Settings_File.h"
#include "link/Usb_Link.h"
#include "app/Write_Settings_Block.h"
#include "parameters/Accidents_And_Events_Widget.h"
#include "parameters/Parameters_Page.h"
#include "settings/AB_Widget.h"
#include "settings/General_Monitoring.h"
#include "settings/General_Settings_Widget.h"
#include "settings/Load_Widget.h"
#include "settings/Network_Widget.h"
#include "settings/SNMP_Monitoring_Widget.h"
#include "settings/Time_Widget.h"
#include "support/Box_Script.h"
#include "widgets/CustomComboBox.h"
#include "widgets/CustomDoubleSpinBox.h"
#include "widgets/CustomSpinBox.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

std::function<void(QDialog *)> choose_file(const QString &path)
{
    return [path](QDialog *d) {
        auto *dialog = qobject_cast<QFileDialog *>(d);
        QVERIFY(dialog);
        dialog->selectFile(path);
    };
}

QByteArray read_file(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool write_file(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QVector<QPushButton *> connect_buttons(MainWindow &w)
{
    return {w.connection_widget->modbus_page->connect_button, w.connection_widget->usb_page->connect_button,
            w.connection_widget->snmp_page->connect_button, w.connection_widget->local_page->connect_button};
}

// every revert button is off
bool nothing_to_revert(MainWindow &w)
{
    for (Settings_Form *form : w.settings_forms.forms())
        if (form->form_revert_button()->isEnabled())
            return false;
    return true;
}

} // namespace

class Test_Offline_Mode : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString scenario_file;

private slots:
    void initTestCase()
    {
        // no controller anywhere: a dravex run would find no device
        qunsetenv("KRD7_DEVICE");
        scenario_file = dir.filePath(QStringLiteral("scenario.krd7set"));
        QVERIFY(write_file(scenario_file, Scenario_Settings::file_image().bytes()));
    }

    void on_and_off()
    {
        MainWindow w;
        Box_Script boxes;
        QSignalSpy sent(w.usb_link, &Usb_Link::request_sent);
        w.connection_widget->local_page->connect_button->click();
        QVERIFY(w.offline_mode);
        for (QPushButton *b : connect_buttons(w))
            QVERIFY(!b->isEnabled());
        QVERIFY(w.connection_widget->local_page->disconnect_button->isEnabled());
        for (QWidget *page : {static_cast<QWidget *>(w.settings_page), static_cast<QWidget *>(w.monitoring_page),
                              static_cast<QWidget *>(w.battery_tests_page), static_cast<QWidget *>(w.settings_panel)})
            QVERIFY(page->isEnabled());
        QVERIFY(!w.parameters_page->isEnabled());
        QVERIFY(!w.time_widget->isEnabled());
        QCOMPARE(w.connection_type_label->text(), QStringLiteral("Автономно"));
        QCOMPARE(w.connection_type_label->styleSheet(),
                 QStringLiteral("QLabel{padding-left:6px; padding-top: 6px; color: green; font: bold}"));
        QVERIFY(nothing_to_revert(w));
        // the settings and monitoring pages keep "Применить" and "Обновить" off
        for (const auto show : {&MainWindow::set_setting_widget_to_central, &MainWindow::set_monitoring_widget_to_central}) {
            (w.*show)();
            QVERIFY(!w.settings_panel->apply_button->isEnabled());
            QVERIFY(!w.settings_panel->refresh_button->isEnabled());
            QVERIFY(w.settings_panel->cancel_all_button->isEnabled());
        }
        // the monitoring forms are usable as over USB
        QVERIFY(w.monitoring_page->snmp_tab->v3_group->isEnabled());
        QVERIFY(w.monitoring_page->general_tab->group_box->isEnabled());
        QVERIFY(!w.monitoring_page->general_tab->warning_panel->isEnabled());
        // a second "Подключиться" (through a stray signal) changes nothing
        w.local_connection_slot();

        w.connection_widget->local_page->disconnect_button->click();
        QVERIFY(!w.offline_mode);
        for (QPushButton *b : connect_buttons(w))
            QVERIFY(b->isEnabled());
        QVERIFY(!w.connection_widget->local_page->disconnect_button->isEnabled());
        for (QWidget *page : {static_cast<QWidget *>(w.settings_page), static_cast<QWidget *>(w.monitoring_page),
                              static_cast<QWidget *>(w.battery_tests_page), static_cast<QWidget *>(w.settings_panel)})
            QVERIFY(!page->isEnabled());
        QVERIFY(!w.settings_panel->apply_button->testAttribute(Qt::WA_ForceDisabled));
        QVERIFY(!w.settings_panel->refresh_button->testAttribute(Qt::WA_ForceDisabled));
        QCOMPARE(w.connection_type_label->text(), QStringLiteral("Не подключен"));
        QCOMPARE(sent.count(), 0);
        QVERIFY(w.usb_link->idle());
        QCOMPARE(w.link_status->link(), Link_Status_Model::Link::Not_Connected);
        BOX_SCRIPT_CLEAN(boxes);
        QCOMPARE(boxes.seen.size(), 0);
    }

    void file_loads_into_every_tab_and_saves_back()
    {
        MainWindow w;
        Box_Script boxes;
        QSignalSpy sent(w.usb_link, &Usb_Link::request_sent);
        w.connection_widget->local_page->connect_button->click();
        w.set_setting_widget_to_central();

        boxes.expect(QStringLiteral("Загрузить настройки"), true, choose_file(scenario_file));
        w.settings_panel->load_file_button->click();
        BOX_SCRIPT_CLEAN(boxes);
        // every tab shows the file: the same as forms filled from it
        Filled_Forms reference(Scenario_Settings::file_image());
        QCOMPARE(w.settings_page->ab_widget->float_voltage_spin->value(), 54.00);
        QCOMPARE(w.settings_page->general_widget->serial_edit->text(), QStringLiteral("70412"));
        QCOMPARE(w.monitoring_page->general_tab->ip_edit->text(), QStringLiteral("192.168.001.050"));
        QCOMPARE(w.monitoring_page->snmp_tab->name_edits[1]->text(), QStringLiteral("engineer"));
        // the live alarm page shows the file's relay columns
        QCOMPARE(w.alarms_widget->relay_count, 4);
        QVERIFY(nothing_to_revert(w));
        Device_Settings collected = w.write_settings_block->device_settings;
        w.settings_forms.collect(collected);
        QCOMPARE(collected.bytes(), reference.collected().bytes());

        const QString saved = dir.filePath(QStringLiteral("saved.krd7set"));
        boxes.expect(QStringLiteral("Сохранить настройки"), true, choose_file(saved));
        boxes.expect(QStringLiteral("Сохранение настроек"));
        w.settings_panel->save_file_button->click();
        BOX_SCRIPT_CLEAN(boxes);
        QCOMPARE(boxes.seen.last().text, QStringLiteral("Файл успешно сохранен"));
        QCOMPARE(read_file(saved), read_file(scenario_file));

        // an edit on every tab goes into the next file; the loaded file stays the reference
        for (const Tab_Edit &edit : Tab_Edits::all())
            edit.edit(*w.settings_page, *w.monitoring_page);
        const QString edited = dir.filePath(QStringLiteral("edited.krd7set"));
        boxes.expect(QStringLiteral("Сохранить настройки"), true, choose_file(edited));
        boxes.expect(QStringLiteral("Сохранение настроек"));
        w.settings_panel->save_file_button->click();
        BOX_SCRIPT_CLEAN(boxes);
        QVERIFY(read_file(edited) != read_file(scenario_file));
        QCOMPARE(read_file(edited).size(), 1778);

        // "Нет" keeps the edits; "Да" takes one tab back to the file
        AB_Widget *ab = w.settings_page->ab_widget;
        QVERIFY(ab->revert_button->isEnabled());
        boxes.expect(QStringLiteral("Отмена изменений"), false);
        ab->revert_button->click();
        QVERIFY(ab->revert_button->isEnabled());
        QCOMPARE(ab->capacity_spin->value(), 350);
        boxes.expect(QStringLiteral("Отмена изменений"), true);
        ab->revert_button->click();
        QCOMPARE(boxes.seen.last().text, QStringLiteral("Отменить изменения на данной вкладке?"));
        QCOMPARE(boxes.seen.last().buttons, (QStringList{"Да", "Нет"}));
        QVERIFY(!ab->revert_button->isEnabled());
        QCOMPARE(ab->capacity_spin->value(), 200);
        QVERIFY(w.settings_page->general_widget->revert_button->isEnabled() ||
                w.settings_page->load_widget->revert_button->isEnabled());

        // "Отменить все": "Отмена" does nothing, "ОК" brings every tab back
        boxes.expect(QStringLiteral("Отмена изменений"), false);
        w.settings_panel->cancel_all_button->click();
        QVERIFY(!nothing_to_revert(w));
        boxes.expect(QStringLiteral("Отмена изменений"), true);
        w.settings_panel->cancel_all_button->click();
        QCOMPARE(boxes.seen.last().text, QStringLiteral("Изменения на всех вкладках будут отменены"));
        QCOMPARE(boxes.seen.last().buttons, (QStringList{"ОК", "Отмена"}));
        QVERIFY(nothing_to_revert(w));
        // saved again, the file is the loaded one byte for byte
        const QString again = dir.filePath(QStringLiteral("again.krd7set"));
        boxes.expect(QStringLiteral("Сохранить настройки"), true, choose_file(again));
        boxes.expect(QStringLiteral("Сохранение настроек"));
        w.settings_panel->save_file_button->click();
        QCOMPARE(read_file(again), read_file(scenario_file));
        BOX_SCRIPT_CLEAN(boxes);

        // no controller was asked anything
        QCOMPARE(sent.count(), 0);
        QVERIFY(w.usb_link->idle());
    }

    void refused_files_and_addresses()
    {
        MainWindow w;
        Box_Script boxes;
        w.connection_widget->local_page->connect_button->click();
        // a file without the magic changes nothing
        const QString wrong = dir.filePath(QStringLiteral("wrong.krd7set"));
        QVERIFY(write_file(wrong, QByteArray(1778, '\x01')));
        const QString serial_before = w.settings_page->general_widget->serial_edit->text();
        boxes.expect(QStringLiteral("Загрузить настройки"), true, choose_file(wrong));
        boxes.expect(QStringLiteral("Ошибка"));
        w.settings_panel->load_file_button->click();
        QCOMPARE(boxes.seen.last().text, QStringLiteral("Открыт неверный файл"));
        QCOMPARE(w.settings_page->general_widget->serial_edit->text(), serial_before);

        // an address that is not one is refused before the file dialog, naming its field
        w.monitoring_page->general_tab->mask_edit->setText(QStringLiteral("255.255.256.000"));
        boxes.expect(QStringLiteral("Ошибка"));
        w.settings_panel->save_file_button->click();
        QCOMPARE(boxes.seen.last().text, QStringLiteral("Неверно указан адрес\nПроверьте поле \"Маска\""));
        BOX_SCRIPT_CLEAN(boxes);
    }

    void snmp_rights_of_the_files()
    {
        MainWindow w;
        Box_Script boxes;
        // as an SNMP connection leaves the pages
        w.settings_model->source = Link_Kind::Snmp;
        w.settings_page->setEnabled(true);
        w.monitoring_page->setEnabled(true);
        w.settings_panel->setEnabled(true);
        w.monitoring_page->general_tab->set_snmp_connection_rules();
        // the accept box locks the whole form, which is no lack of rights
        boxes.expect(QStringLiteral("Сохранить настройки"), false);
        w.settings_panel->save_file_button->click();
        QVERIFY(!boxes.seen.isEmpty());
        QCOMPARE(boxes.seen.last().kind, QStringLiteral("dialog"));

        // the SNMP settings read disabled the address editor: no save
        w.monitoring_page->general_tab->ip_edit->setEnabled(false);
        boxes.expect(QStringLiteral("Ошибка"));
        w.settings_panel->save_file_button->click();
        QCOMPARE(boxes.seen.last().text, QStringLiteral("Недостаточно прав для сохранения настроек"));
        QVERIFY(!w.monitoring_page->general_tab->accept_check->isChecked());
        // a load is refused only when the mains settings are locked as well
        boxes.expect(QStringLiteral("Загрузить настройки"), false);
        w.settings_panel->load_file_button->click();
        QCOMPARE(boxes.seen.last().kind, QStringLiteral("dialog"));
        w.settings_page->network_widget->phase_combo->setEnabled(false);
        boxes.expect(QStringLiteral("Ошибка"));
        w.settings_panel->load_file_button->click();
        QCOMPARE(boxes.seen.last().text, QStringLiteral("Недостаточно прав для загрузки настроек"));
        BOX_SCRIPT_CLEAN(boxes);
    }
};

QTEST_MAIN(Test_Offline_Mode)
#include "test_offline_mode.moc"
