// The checks before a settings write: their order, their texts, and the write flags they give.

#include "link/Settings_Write_Check.h"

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

}

class Test_Settings_Write_Check : public QObject
{
    Q_OBJECT

private slots:
    void one_field_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("before_gate");
        QTest::addColumn<QString>("after_gate");
        QTest::addColumn<int>("flag"); // the flag it sets, -1: none

        const QString mon = "Новый пароль мониторинга должен содержать 6 символов";
        QTest::newRow("monitoring empty") << "new_monitoring_password" << "" << "" << "" << -1;
        QTest::newRow("monitoring 3") << "new_monitoring_password" << "abc" << mon << "" << -1;
        QTest::newRow("monitoring 5") << "new_monitoring_password" << "abcde" << mon << "" << -1;
        QTest::newRow("monitoring 6") << "new_monitoring_password" << "abc123" << "" << "" << 1;

        QTest::newRow("admin name empty") << "admin_name" << "" << ""
            << "Имя администратора должно содержать не менее 8 символов" << -1;
        QTest::newRow("admin name 7") << "admin_name" << "admin01" << ""
            << "Имя администратора должно содержать не менее 8 символов" << -1;
        QTest::newRow("engineer name 7") << "engineer_name" << "enginee" << ""
            << "Имя инженера должо содержать не менее 8 символов" << -1;
        QTest::newRow("operator name empty") << "operator_name" << "" << ""
            << "Имя оператора должно содержать не менее 8 символов" << -1;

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

        const QString menu = "Новый пароль меню должен содержать 4 символа";
        QTest::newRow("menu 1") << "menu" << "1" << "" << menu << -1;
        QTest::newRow("menu 3") << "menu" << "123" << "" << menu << -1;
        QTest::newRow("menu 4") << "menu" << "1234" << "" << "" << 0;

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
        Settings_Write_Inputs in = passing();
        member(in, name) = value;
        QCOMPARE(Settings_Write_Check::before_password_gate(in), before_gate);
        QCOMPARE(Settings_Write_Check::after_password_gate(in), after_gate);
        if (!before_gate.isEmpty() || !after_gate.isEmpty())
            return;
        const Settings_Write_Flags flags = Settings_Write_Check::flags(in);
        for (int f = 0; f < Settings_Write_Flags::Count; ++f)
            QCOMPARE(flags.test(f), f == flag);
        QCOMPARE(Settings_Write_Check::changes_monitoring_password(in), flag == 1);
    }

    void first_failing_check_is_reported()
    {
        // every field wrong: the table's order decides which text comes
        Settings_Write_Inputs in;
        in.admin_auth_password = QStringLiteral("1");
        in.menu_password = QStringLiteral("1");
        in.write_community = QStringLiteral("1");
        QCOMPARE(Settings_Write_Check::after_password_gate(in),
                 QStringLiteral("Имя администратора должно содержать не менее 8 символов"));
        in = passing();
        in.menu_password = QStringLiteral("12");
        in.read_community = QStringLiteral("12");
        QCOMPARE(Settings_Write_Check::after_password_gate(in),
                 QStringLiteral("Новый пароль меню должен содержать 4 символа"));
        in.menu_password = QStringLiteral("1234");
        QCOMPARE(Settings_Write_Check::after_password_gate(in),
                 QStringLiteral("Сообщество для чтения должно содержать не менее 6 символов"));
    }

    void every_secret_typed_sets_every_flag()
    {
        Settings_Write_Inputs in = passing();
        in.new_monitoring_password = QStringLiteral("Abc123");
        in.menu_password = QStringLiteral("1234");
        in.read_community = QStringLiteral("public");
        in.write_community = QStringLiteral("private");
        for (QString *p : {&in.admin_auth_password, &in.admin_priv_password, &in.engineer_auth_password,
                           &in.engineer_priv_password, &in.operator_auth_password, &in.operator_priv_password})
            *p = QStringLiteral("12345678");
        QVERIFY(Settings_Write_Check::before_password_gate(in).isEmpty());
        QVERIFY(Settings_Write_Check::after_password_gate(in).isEmpty());
        const Settings_Write_Flags flags = Settings_Write_Check::flags(in);
        for (int f = 0; f < Settings_Write_Flags::Count; ++f)
            QVERIFY(flags.test(f));
    }
};

QTEST_MAIN(Test_Settings_Write_Check)
#include "test_settings_write_check.moc"
