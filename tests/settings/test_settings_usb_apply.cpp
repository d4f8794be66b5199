// One edit per settings tab applied through the real main window, its USB mode over the simulated
// controller in the test process: the controller then holds the scenario's settings changed by
// exactly that edit, read back by the program and apart from it. Also the apply refusals of the
// monitoring and SNMP tabs.

#include "Scenario_Settings.h"
#include "Tab_Edits.h"
#include "settings/Sim_Settings.h"
#include "usb/Usb_Session.h"

#include "app/MainWindow.h"
#include "app/Monitoring_Pass_Input_Widget.h"
#include "app/Password_Input_Dialog.h"
#include "app/Read_Settings_Block.h"
#include "link/Settings_Field_Table.h"
#include "link/Settings_Read_Image.h"
#include "app/Write_Settings_Block.h"
#include "settings/General_Monitoring.h"
#include "settings/Monitoring_Page.h"
#include "settings/SNMP_Monitoring_Widget.h"
#include "settings/Settings_Page.h"
#include "support/Box_Script.h"
#include "support/Wait_Until.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

const QString sim_password = QStringLiteral("T3st01"); // the scenario's monitoring password

std::function<void(QDialog *)> type_password(const QString &text)
{
    return [text](QDialog *d) {
        auto *dialog = qobject_cast<Password_Input_Dialog *>(d);
        QVERIFY(dialog);
        dialog->password_input->setText(text);
        dialog->ok_button->click();
    };
}

// the image bytes in which two read images differ, with their fields
QString differences(const QByteArray &actual, const QByteArray &expected)
{
    QStringList out;
    for (int i = 0; i < qMin(actual.size(), expected.size()); ++i) {
        if (actual.at(i) != expected.at(i)) {
            const int d = Settings_Layout::settings_offset(i + 4);
            const Settings_Field *f = d >= 0 ? Settings_Field_Table::containing(d) : nullptr;
            out << QStringLiteral("image %1 (%2): %3 instead of %4")
                       .arg(i + 4)
                       .arg(f ? QString::fromLatin1(f->name) : QStringLiteral("read-only"))
                       .arg(quint8(actual.at(i)))
                       .arg(quint8(expected.at(i)));
        }
    }
    if (actual.size() != expected.size())
        out << QStringLiteral("%1 bytes instead of %2").arg(actual.size()).arg(expected.size());
    return out.join(QStringLiteral("; "));
}

} // namespace

class Test_Settings_Usb_Apply : public QObject
{
    Q_OBJECT

    // the session the rows of a function share, reconnected to the reset controller for each
    // row; dropped when a row fails
    std::unique_ptr<Usb_Session> kept;

    // the kept session connected and polling, the controller as the scenario has it, and no
    // password entered yet, as in a window of its own
    bool connect_kept()
    {
        if (!kept) {
            kept.reset(new Usb_Session);
            return connect_session(*kept);
        }
        if (!kept->reset())
            return false;
        kept->window->settings_panel->password_entered = false;
        kept->press_connect();
        return kept->wait_polling(1);
    }

    // nothing of an earlier row's edits is left in the tabs
    static bool forms_as_read(MainWindow &w)
    {
        for (Settings_Form *form : w.settings_forms.forms())
            if (form->form_revert_button()->isEnabled())
                return false;
        return !w.write_settings_block->write_flags.any();
    }

    bool connect_session(Usb_Session &s)
    {
        if (!s.start()) {
            qWarning("%s", qPrintable(s.error()));
            return false;
        }
        s.press_connect();
        return s.wait_polling(1);
    }

    // "Применить", confirmed, the password typed: true when the settings were read again after it
    bool apply(Usb_Session &s, Box_Script &boxes)
    {
        MainWindow &w = *s.window;
        boxes.expect(QStringLiteral("Сохранение настроек"));
        if (!w.settings_panel->password_entered)
            boxes.expect(QString(), true, type_password(sim_password));
        QSignalSpy reads(w.read_settings_block, &Read_Settings_Block::read_finish);
        w.set_setting_widget_to_central();
        w.settings_panel->apply_button->click();
        if (!wait_until([&] { return reads.count() > 0; }, 60000))
            return false;
        return s.wait_polling(1);
    }

private slots:
    void cleanup()
    {
        if (QTest::currentTestFailed())
            kept.reset();
    }

    void apply_changes_exactly_the_edit_data()
    {
        QTest::addColumn<int>("index");
        const QVector<Tab_Edit> edits = Tab_Edits::all();
        for (int i = 0; i < edits.size(); ++i) {
            if (edits.at(i).end_to_end)
                QTest::newRow(qPrintable("edit/" + edits.at(i).name)) << i;
        }
    }

    void apply_changes_exactly_the_edit()
    {
        QFETCH(int, index);
        const Tab_Edit edit = Tab_Edits::all().at(index);
        QVERIFY(connect_kept());
        Usb_Session &s = *kept;
        Box_Script boxes;
        MainWindow &w = *s.window;
        const Settings_File_Image scenario = Scenario_Settings::image();
        QCOMPARE(Settings_Read_Image::encode(w.read_settings_block->settings_image),
                 Settings_Read_Image::encode(scenario));
        QVERIFY(forms_as_read(w));

        edit.edit(*w.settings_page, *w.monitoring_page);
        QVERIFY(apply(s, boxes));
        BOX_SCRIPT_CLEAN(boxes);
        QCOMPARE(Sim_Settings::status_value(s.sim, "commits"), 1);

        Settings_File_Image expected_image = scenario;
        edit.change(expected_image);
        const QByteArray expected = Settings_Read_Image::encode(expected_image);
        const QByteArray shown = Settings_Read_Image::encode(w.read_settings_block->settings_image);
        QVERIFY2(shown == expected, qPrintable(differences(shown, expected)));
        // the tabs show what was read back, with nothing to revert
        for (Settings_Form *form : w.settings_forms.forms())
            QVERIFY(!form->form_revert_button()->isEnabled());
        QVERIFY(!w.write_settings_block->write_flags.any());

        // the controller's own account, read apart from the program
        s.press_disconnect();
        QVERIFY(s.wait_torn_down());
        const QByteArray controller = s.controller_image();
        QVERIFY2(controller == expected, qPrintable(differences(controller, expected)));
    }

    void refusals_of_the_monitoring_tabs_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("refusal/address octet above 255")
            << "ip" << "192.168.001.300" << "Неверно указан адрес\nПроверьте поле \"IP-адрес\"";
        QTest::newRow("refusal/trap address of three octets")
            << "trap 1" << "10.0.1" << "Неверно указан адрес\nПроверьте поле \"Trap №1\"";
        QTest::newRow("refusal/monitoring password of 5")
            << "monitoring password" << "abcde" << "Новый пароль мониторинга должен содержать 6 символов";
        QTest::newRow("refusal/user name of 7")
            << "engineer name" << "enginee" << "Имя инженера должо содержать не менее 8 символов";
        QTest::newRow("refusal/community of 5")
            << "write community" << "comm5" << "Сообщество для записи должно содержать не менее 6 символов";
    }

    void refusals_of_the_monitoring_tabs()
    {
        QFETCH(QString, editor);
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        QVERIFY(connect_kept());
        Usb_Session &s = *kept;
        Box_Script boxes;
        MainWindow &w = *s.window;
        QCOMPARE(Settings_Read_Image::encode(w.read_settings_block->settings_image),
                 Settings_Read_Image::encode(Scenario_Settings::image()));
        QVERIFY(forms_as_read(w));
        General_Monitoring *g = w.monitoring_page->general_tab;
        SNMP_Monitoring_Widget *snmp = w.monitoring_page->snmp_tab;
        QLineEdit *edit = editor == "ip"                  ? g->ip_edit
            : editor == "trap 1"                          ? snmp->trap_edits[0]
            : editor == "monitoring password"             ? g->password_edit
            : editor == "engineer name"                   ? snmp->name_edits[1]
                                                          : snmp->write_community_edit;
        edit->setText(text);
        const QString shown = edit->text();
        const bool after_gate = editor == "engineer name" || editor == "write community";
        boxes.expect(QStringLiteral("Сохранение настроек"));
        if (after_gate)
            boxes.expect(QString(), true, type_password(sim_password));
        boxes.expect(QStringLiteral("Ошибка"));
        w.set_monitoring_widget_to_central();
        w.settings_panel->apply_button->click();
        QCOMPARE(boxes.seen.last().text, refusal);
        BOX_SCRIPT_CLEAN(boxes);
        // nothing written, the poll goes on, the edit stays
        QVERIFY(s.wait_fresh_pass());
        QCOMPARE(Sim_Settings::status_value(s.sim, "commits"), 0);
        QVERIFY(Sim_Settings::writes(s.sim).isEmpty());
        QCOMPARE(edit->text(), shown);
        QVERIFY(!w.write_settings_block->write_flags.any());
    }
};

QTEST_MAIN(Test_Settings_Usb_Apply)
#include "test_settings_usb_apply.moc"
