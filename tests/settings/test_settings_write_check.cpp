// The checks before a settings write: their order, their texts, and the write flags they give.

#include "app/Monitoring_Pass_Input_Widget.h"
#include "app/Password_Input_Dialog.h"
#include "app/Settings_Apply_Checks.h"
#include "link/Settings_Write_Check.h"
#include "link/Settings_Model.h"
#include "app/Write_Settings_Block.h"
#include "support/Box_Script.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// a set of inputs that passes every check and sets no flag
Settings_Write_Inputs passing()
{
    Settings_Write_Inputs in;
    in.admin_name = QStringLiteral("admin001");
    in.engineer_name = QStringLiteral("engineer");
    in.operator_name = QStringLiteral("operator");
    return in;
}

// Maps a data-row name to the input field it edits, so one table can drive every field. Any name
// not matched earlier falls through to write_community, including "write_community" itself.
QString &member(Settings_Write_Inputs &in, const QString &name)
{
    if (name == "new_monitoring_password") return in.new_monitoring_password;
    if (name == "admin_name") return in.admin_name;
    if (name == "engineer_name") return in.engineer_name;
    if (name == "operator_name") return in.operator_name;
    if (name == "admin_auth") return in.admin_auth_password;
    if (name == "engineer_auth") return in.engineer_auth_password;
    if (name == "operator_auth") return in.operator_auth_password;
    if (name == "admin_priv") return in.admin_priv_password;
    if (name == "engineer_priv") return in.engineer_priv_password;
    if (name == "operator_priv") return in.operator_priv_password;
    if (name == "menu") return in.menu_password;
    if (name == "read_community") return in.read_community;
    return in.write_community;
}

// Sets each index from 0 to Count - 1. The apply tests preload the block with this full set so
// that they can prove a later apply clears or replaces it.
Settings_Write_Flags all_flags()
{
    Settings_Write_Flags f;
    for (int i = 0; i < Settings_Write_Flags::Count; ++i)
        f.set(i);
    return f;
}

// Builds the action the box script runs when it meets the password dialog: it types text into the
// dialog's password field and presses OK. It assumes the dialog it is handed is a
// Password_Input_Dialog.
std::function<void(QDialog *)> type_and_ok(const QString &text)
{
    return [text](QDialog *d) {
        auto *dialog = qobject_cast<Password_Input_Dialog *>(d);
        dialog->password_input->setText(text);
        dialog->ok_button->click();
    };
}

}

class Test_Settings_Write_Check : public QObject
{
    Q_OBJECT

private slots:
    // Each row changes one field of passing() and gives three things: the text expected from
    // before_password_gate, the text expected from after_password_gate, and the single flag index
    // the write should set.
    void one_field_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("before_gate");
        QTest::addColumn<QString>("after_gate");
        // Flag indices come straight from the table rows. The menu password is 0, the monitoring
        // password 1, the communities 2 and 3, auth passwords 4, 6 and 8, and priv passwords 5, 7
        // and 9.
        QTest::addColumn<int>("flag"); // the flag it sets, -1: none

        // The monitoring password is the only field refused before the gate. Empty means no change
        // and sets no flag, lengths 3 and 5 are refused, and exactly 6 sets flag 1.
        const QString mon = "Новый пароль мониторинга должен содержать 6 символов";
        QTest::newRow("monitoring empty") << "new_monitoring_password" << "" << "" << "" << -1;
        QTest::newRow("monitoring 3") << "new_monitoring_password" << "abc" << mon << "" << -1;
        QTest::newRow("monitoring 5") << "new_monitoring_password" << "abcde" << mon << "" << -1;
        QTest::newRow("monitoring 6") << "new_monitoring_password" << "abc123" << "" << "" << 1;

        // User names are checked after the gate. An empty name counts as too short here, unlike
        // the password fields, because user_names_shown is left at its default.
        QTest::newRow("admin name empty") << "admin_name" << "" << ""
            << "Имя администратора должно содержать не менее 8 символов" << -1;
        QTest::newRow("admin name 7") << "admin_name" << "admin01" << ""
            << "Имя администратора должно содержать не менее 8 символов" << -1;
        QTest::newRow("engineer name 7") << "engineer_name" << "enginee" << ""
            << "Имя инженера должо содержать не менее 8 символов" << -1;
        QTest::newRow("operator name empty") << "operator_name" << "" << ""
            << "Имя оператора должно содержать не менее 8 символов" << -1;

        // Each auth and priv password: empty passes with no flag, a length below 8 is refused
        // after the gate, and 8 or more sets only that role's flag. For example, an operator auth
        // password of 10 characters sets flag 8 alone.
        QTest::newRow("admin auth 7") << "admin_auth" << "1234567" << ""
            << "Новый пароль аутентификации администратора должен содержать не менее 8 символов" << -1;
        QTest::newRow("admin auth 8") << "admin_auth" << "12345678" << "" << "" << 4;
        QTest::newRow("engineer auth 1") << "engineer_auth" << "1" << ""
            << "Новый пароль аутентификации инженера должен содержать не менее 8 символов" << -1;
        QTest::newRow("engineer auth 8") << "engineer_auth" << "12345678" << "" << "" << 6;
        QTest::newRow("operator auth 7") << "operator_auth" << "1234567" << ""
            << "Новый пароль аутентификации оператора должен содержать не менее 8 символов" << -1;
        QTest::newRow("operator auth 10") << "operator_auth" << "1234567890" << "" << "" << 8;
        QTest::newRow("admin priv 7") << "admin_priv" << "1234567" << ""
            << "Новый пароль приватности администратора должен содержать не менее 8 символов" << -1;
        QTest::newRow("admin priv 8") << "admin_priv" << "12345678" << "" << "" << 5;
        QTest::newRow("engineer priv 7") << "engineer_priv" << "1234567" << ""
            << "Новый пароль приватности инженера должен содержать не менее 8 символов" << -1;
        QTest::newRow("engineer priv 8") << "engineer_priv" << "12345678" << "" << "" << 7;
        QTest::newRow("operator priv 7") << "operator_priv" << "1234567" << ""
            << "Новый пароль приватности оператора должен содержать не менее 8 символов" << -1;
        QTest::newRow("operator priv 8") << "operator_priv" << "12345678" << "" << "" << 9;

        // The rows show menu passwords of 1 and 3 characters refused after the gate, and 4
        // characters accepted, setting flag 0.
        const QString menu = "Новый пароль меню должен содержать 4 символа";
        QTest::newRow("menu 1") << "menu" << "1" << "" << menu << -1;
        QTest::newRow("menu 3") << "menu" << "123" << "" << menu << -1;
        QTest::newRow("menu 4") << "menu" << "1234" << "" << "" << 0;

        // Both communities need at least 6 characters. A read community of 5 is refused while 6
        // sets flag 2, and a write community of 1 is refused while 7 sets flag 3.
        QTest::newRow("read community 5") << "read_community" << "publi" << ""
            << "Сообщество для чтения должно содержать не менее 6 символов" << -1;
        QTest::newRow("read community 6") << "read_community" << "public" << "" << "" << 2;
        QTest::newRow("write community 1") << "write_community" << "p" << ""
            << "Сообщество для записи должно содержать не менее 6 символов" << -1;
        QTest::newRow("write community 7") << "write_community" << "private" << "" << "" << 3;
    }

    void one_field()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, before_gate);
        QFETCH(QString, after_gate);
        QFETCH(int, flag);
        // The test starts from passing() so that only the row's own field can fail or set a flag.
        Settings_Write_Inputs in = passing();
        member(in, name) = value;
        QCOMPARE(Settings_Write_Check::before_password_gate(in), before_gate);
        QCOMPARE(Settings_Write_Check::after_password_gate(in), after_gate);
        // Flags are only asked for when neither check refused, since a refused input never reaches
        // the write.
        if (!before_gate.isEmpty() || !after_gate.isEmpty())
            return;
        const Settings_Write_Flags flags = Settings_Write_Check::flags(in);
        // Exactly the row's flag is set, or none at all when the row gives -1.
        for (int f = 0; f < Settings_Write_Flags::Count; ++f)
            QCOMPARE(flags.test(f), f == flag);
        // changes_monitoring_password has to agree with flag 1 being set.
        QCOMPARE(Settings_Write_Check::changes_monitoring_password(in), flag == 1);
    }

    void first_failing_check_is_reported()
    {
        // every field wrong: the table's order decides which text comes
        Settings_Write_Inputs in;
        // A default input leaves the names empty, so at this point the names, the admin auth
        // password, the menu password and the write community all fail together.
        in.admin_auth_password = QStringLiteral("1");
        in.menu_password = QStringLiteral("1");
        in.write_community = QStringLiteral("1");
        // The admin-name text wins over the later failures, so the name checks run ahead of the
        // password and community checks.
        QCOMPARE(Settings_Write_Check::after_password_gate(in),
                 QStringLiteral("Имя администратора должно содержать не менее 8 символов"));
        in = passing();
        // With the names now valid, the menu password and the read community both fail; the menu
        // text comes first, so the menu check precedes the read-community check.
        in.menu_password = QStringLiteral("12");
        in.read_community = QStringLiteral("12");
        QCOMPARE(Settings_Write_Check::after_password_gate(in),
                 QStringLiteral("Новый пароль меню должен содержать 4 символа"));
        // Once the menu password is valid, the read-community text surfaces.
        in.menu_password = QStringLiteral("1234");
        QCOMPARE(Settings_Write_Check::after_password_gate(in),
                 QStringLiteral("Сообщество для чтения должно содержать не менее 6 символов"));
    }

    void names_untested_without_their_editors()
    {
        // no user-name editors: empty names pass, every other rule still holds
        Settings_Write_Inputs in;
        // With the name editors hidden, a fully default input (empty names, empty secrets) passes
        // the after-gate check.
        in.user_names_shown = false;
        QVERIFY(Settings_Write_Check::after_password_gate(in).isEmpty());
        // The menu rule still applies when the names are hidden.
        in.menu_password = QStringLiteral("123");
        QCOMPARE(Settings_Write_Check::after_password_gate(in),
                 QStringLiteral("Новый пароль меню должен содержать 4 символа"));
        in.menu_password.clear();
        // The priv-password rule still applies as well.
        in.operator_priv_password = QStringLiteral("1234567");
        QCOMPARE(Settings_Write_Check::after_password_gate(in),
                 QStringLiteral("Новый пароль приватности оператора должен содержать не менее 8 символов"));
    }

    void every_secret_typed_sets_every_flag()
    {
        // Every field is filled with a value the table accepts, so each of the Count flags has
        // some field that sets it.
        Settings_Write_Inputs in = passing();
        in.new_monitoring_password = QStringLiteral("Abc123");
        in.menu_password = QStringLiteral("1234");
        in.read_community = QStringLiteral("public");
        in.write_community = QStringLiteral("private");
        for (QString *p : {&in.admin_auth_password, &in.admin_priv_password, &in.engineer_auth_password,
                           &in.engineer_priv_password, &in.operator_auth_password, &in.operator_priv_password})
            *p = QStringLiteral("12345678");
        // Both checks must come back empty, or flags() would be describing a refused input.
        QVERIFY(Settings_Write_Check::before_password_gate(in).isEmpty());
        QVERIFY(Settings_Write_Check::after_password_gate(in).isEmpty());
        const Settings_Write_Flags flags = Settings_Write_Check::flags(in);
        for (int f = 0; f < Settings_Write_Flags::Count; ++f)
            QVERIFY(flags.test(f));
    }

    // the apply as the user meets it: boxes, the password dialog, the write block's flags
    void apply_refusals_leave_no_flag_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("dialog_accepted");
        QTest::addColumn<QString>("typed_password");
        QTest::addColumn<QString>("box"); // empty: no box
        // The short monitoring password is refused before the gate, so no dialog is scripted for
        // this row, only the error box.
        QTest::newRow("short new monitoring password, no dialog")
            << "new_monitoring_password" << "abc" << false << ""
            << "Новый пароль мониторинга должен содержать 6 символов";
        // A cancelled dialog refuses the apply without any box, yet the stale flags still have to
        // disappear.
        QTest::newRow("dialog cancelled") << "menu" << "1234" << false << "" << "";
        // A typed monitoring password of four characters is refused after OK, with its own error
        // box.
        QTest::newRow("password of four") << "menu" << "1234" << true << "Ab12"
                                          << "Неверно указан пароль мониторинга для записи настроек";
        // These two rows pass the dialog and are then refused by the later checks: the menu
        // password here, and the write community, the last check, in the next row.
        QTest::newRow("late refusal") << "menu" << "123" << true << "T3st01"
                                      << "Новый пароль меню должен содержать 4 символа";
        QTest::newRow("last refusal") << "write_community" << "12" << true << "T3st01"
                                      << "Сообщество для записи должно содержать не менее 6 символов";
    }

    void apply_refusals_leave_no_flag()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(bool, dialog_accepted);
        QFETCH(QString, typed_password);
        QFETCH(QString, box);
        Monitoring_Pass_Input_Widget panel;
        Settings_Model model;
        Write_Settings_Block block(&model);
        // an earlier apply left every flag and its password behind
        block.accept_checked_write(all_flags(), QStringLiteral("Old001"));

        Settings_Write_Inputs in = passing();
        // The new monitoring password is six characters, so it passes in every row except the one
        // that overwrites it.
        in.new_monitoring_password = QStringLiteral("New001");
        in.read_community = QStringLiteral("public");
        member(in, name) = value;
        Box_Script boxes;
        // Only rows refused after the gate reach the password dialog; it is accepted or cancelled
        // per row and fed the row's typed password.
        if (name != "new_monitoring_password")
            boxes.expect(QString(), dialog_accepted, type_and_ok(typed_password));
        if (!box.isEmpty())
            boxes.expect(QStringLiteral("Ошибка"));

        // Every row must refuse. A null parent is passed in for the boxes.
        QVERIFY(!Settings_Apply_Checks::run(nullptr, &panel, &block, in));
        BOX_SCRIPT_CLEAN(boxes);
        // Every scripted request must have been consumed.
        QCOMPARE(boxes.pending(), 0);
        if (box.isEmpty()) {
            // When no box is expected, the only request seen is the dialog.
            for (const Modal_Request &r : qAsConst(boxes.seen))
                QCOMPARE(r.kind, QStringLiteral("dialog"));
        } else {
            QCOMPARE(boxes.seen.last().kind, QStringLiteral("critical"));
            QCOMPARE(boxes.seen.last().text, box);
        }
        // Whatever the refusal, the write flags and the stored password are both left empty.
        QVERIFY(!block.write_flags.any());
        QVERIFY(block.password.isEmpty());
    }

    void addresses_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("mac");
        QTest::addColumn<bool>("refused");
        // Octets with leading zeros pass, and so do short parts like "0". Values above 255, fewer
        // or more than four parts, and empty parts are all refused.
        QTest::newRow("as filled") << "IP-адрес" << "192.168.001.050" << false << false;
        QTest::newRow("short parts") << "Маска" << "255.255.0.0" << false << false;
        QTest::newRow("octet 256") << "IP-адрес" << "192.168.001.256" << false << true;
        QTest::newRow("octet 999") << "Шлюз" << "999.000.000.001" << false << true;
        QTest::newRow("three octets") << "Trap №2" << "10.0.1" << false << true;
        QTest::newRow("empty part") << "Trap №4" << "10..0.1" << false << true;
        QTest::newRow("five octets") << "IP-адрес" << "1.2.3.4.5" << false << true;
        QTest::newRow("MAC as filled") << "MAC-адрес" << "00:1a:2b:3c:4d:5e" << true << false;
        // A MAC group of a single hex digit passes, while an empty group or only five groups is
        // refused.
        QTest::newRow("MAC group short") << "MAC-адрес" << "00:1a:2b:3c:4d:5" << true << false;
        QTest::newRow("MAC group missing") << "MAC-адрес" << "00:1a::3c:4d:5e" << true << true;
        QTest::newRow("MAC five groups") << "MAC-адрес" << "00:1a:2b:3c:4d" << true << true;
    }

    void addresses()
    {
        QFETCH(QString, label);
        QFETCH(QString, text);
        QFETCH(bool, mac);
        QFETCH(bool, refused);
        Settings_Write_Inputs in = passing();
        // The first address is always valid, so any refusal has to name the second entry's label.
        in.addresses = {{QStringLiteral("IP-адрес"), QStringLiteral("010.000.000.001")},
                        {label, text, mac}};
        // The refusal text puts the label in quotes, for example Проверьте поле "Trap №2".
        const QString expected = refused ? QStringLiteral("Неверно указан адрес\nПроверьте поле \"%1\"").arg(label)
                                         : QString();
        QCOMPARE(Settings_Write_Check::before_password_gate(in), expected);
        // refused before the monitoring-password dialog opens
        if (refused) {
            Box_Script boxes;
            boxes.expect(QStringLiteral("Ошибка"));
            Settings_Model model;
            Write_Settings_Block block(&model);
            Monitoring_Pass_Input_Widget panel;
            // Through the full apply, a bad address gives exactly one box and no dialog, so the
            // address check runs before the password is ever asked for.
            QVERIFY(!Settings_Apply_Checks::run(nullptr, &panel, &block, in));
            QCOMPARE(boxes.seen.size(), 1);
            QCOMPARE(boxes.seen[0].text, expected);
            BOX_SCRIPT_CLEAN(boxes);
        }
    }

    void apply_passes_with_its_flags()
    {
        Monitoring_Pass_Input_Widget panel;
        Settings_Model model;
        Write_Settings_Block block(&model);
        block.accept_checked_write(all_flags(), QStringLiteral("Old001"));
        Box_Script boxes;
        // Only one dialog is scripted; the second apply below must not open another.
        boxes.expect(QString(), true, type_and_ok(QStringLiteral("T3st01")));

        Settings_Write_Inputs in = passing();
        in.menu_password = QStringLiteral("1234");
        QVERIFY(Settings_Apply_Checks::run(nullptr, &panel, &block, in));
        QCOMPARE(boxes.seen.size(), 1);
        // The typed password replaces the stale "Old001".
        QCOMPARE(block.password, QStringLiteral("T3st01"));
        for (int f = 0; f < Settings_Write_Flags::Count; ++f)
            QCOMPARE(block.write_flags.test(f), f == Settings_Write_Flags::Menu_Password);
        QVERIFY(panel.password_entered);

        // a new monitoring password: written, and asked for at the next guarded write
        in.menu_password.clear();
        in.new_monitoring_password = QStringLiteral("New001");
        // The dialog is not shown again, since the panel already has the password entered, so the
        // count of seen boxes stays at 1.
        QVERIFY(Settings_Apply_Checks::run(nullptr, &panel, &block, in));
        QCOMPARE(boxes.seen.size(), 1);
        QVERIFY(block.write_flags.test(Settings_Write_Flags::Monitoring_Password));
        QVERIFY(!block.write_flags.test(Settings_Write_Flags::Menu_Password));
        QCOMPARE(block.password, QStringLiteral("T3st01"));
        // Writing a new monitoring password clears password_entered, so the next guarded write
        // asks for the password again.
        QVERIFY(!panel.password_entered);
        BOX_SCRIPT_CLEAN(boxes);
    }
};

QTEST_MAIN(Test_Settings_Write_Check)
#include "test_settings_write_check.moc"
