// The general settings tab: its tables, fill, collector, input rules and SNMP requests; the
// request list itself; the settings page that holds the tab.

#include "link/Controller_Text.h"
#include "link/Device_Settings.h"
#include "link/Settings_Field_Table.h"
#include "link/Settings_File_Image.h"
#include "settings/General_Settings_Widget.h"
#include "settings/SNMP_Set_Request_List.h"
#include "settings/Settings_Page.h"
#include "widgets/CustomComboBox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QtTest>

#include "Typing.h"

namespace {

// Both frames are compared verbatim with the editor's styleSheet(), so they must match the
// widget's strings byte for byte.
const char red_frame[] = "QLineEdit { border: 2px solid red; }";
const char green_frame[] = "QLineEdit { border: 2px solid green; }";

const Settings_Field &field(const char *name)
{
    return Settings_Field_Table::field(name);
}

QByteArray cp1251(const QString &text, int size)
{
    // These are the controller's text bytes for a field of the given size. A later test calls them
    // Windows-1251.
    return Controller_Text::encode(text, size);
}

// the controller's general settings as the simulator's scenario holds them
Settings_File_Image controller_image(quint32 serial = 2317045, const QByteArray &description =
                                         cp1251(QStringLiteral("ЭПУ-48 АТС"), 10),
                                     qint16 zone = 12, quint16 summer = 0)
{
    // The defaults make values the editors cannot show whole: a seven-digit serial for a six-digit
    // editor, and a description of ten characters that fills its field. The menu password "4821"
    // is what the collector tests expect to survive untouched.
    Settings_File_Image image;
    image.set_value(field("serial_number"), serial);
    image.set_field_bytes(field("description"), description);
    image.set_value(field("time_zone_code"), zone);
    image.set_value(field("summer_time"), summer);
    image.set_field_bytes(field("menu_password"), "4821");
    return image;
}

}

class Test_General_Settings_Tab : public QObject
{
    Q_OBJECT

private slots:
    void time_zone_table_data()
    {
        // The table runs from -12:00 to +12:00 in 15-minute steps, 97 entries in all. The code
        // counts quarter hours, so index i has code i - 48. Index 60 gives 12 quarters, that is
        // +03:00, and index 71 gives 23, that is +05:45.
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::newRow("first") << 0 << "-12:00" << -48;
        QTest::newRow("second") << 1 << "-11:45" << -47;
        QTest::newRow("last negative") << 47 << "-00:15" << -1;
        QTest::newRow("zero") << 48 << "+00:00" << 0;
        QTest::newRow("quarter") << 49 << "+00:15" << 1;
        QTest::newRow("Moscow") << 60 << "+03:00" << 12;
        QTest::newRow("Nepal") << 71 << "+05:45" << 23;
        QTest::newRow("last") << 96 << "+12:00" << 48;
    }

    void time_zone_table()
    {
        QFETCH(int, index);
        QFETCH(QString, text);
        QFETCH(int, code);
        General_Settings_Widget tab;
        QCOMPARE(tab.time_zone_combo->count(), 97);
        QCOMPARE(tab.time_zone_codes.size(), 97);
        QCOMPARE(tab.time_zone_combo->itemText(index), text);
        QCOMPARE(int(tab.time_zone_codes.at(index)), code);
    }

    void description_characters()
    {
        const QString chars = General_Settings_Widget::description_characters();
        // The editor allows 161 distinct characters, and all of them must be encodable for the
        // controller.
        QCOMPARE(chars.size(), 161);
        QSet<QChar> distinct;
        for (const QChar c : chars)
            distinct.insert(c);
        QCOMPARE(distinct.size(), 161);
        QVERIFY(Controller_Text::encodable(chars));
        // The first Cyrillic block follows a blank, ten digits and 26 + 26 Latin letters. "Ё" sits
        // after "Е", so "ЕЁЖ" starts five letters into the block.
        QCOMPARE(chars.indexOf(QStringLiteral("ЕЁЖ")), 1 + 10 + 26 + 26 + 5);
        // The lower-case Cyrillic block follows the 33 upper-case letters, again with "ё" after
        // "е".
        QCOMPARE(chars.indexOf(QStringLiteral("еёж")), 1 + 10 + 26 + 26 + 33 + 5);
        QVERIFY(chars.endsWith(QStringLiteral("#№$%&~")));
        QVERIFY(chars.startsWith(QStringLiteral(" 0123")));
    }

    void fill_data()
    {
        QTest::addColumn<quint32>("serial");
        QTest::addColumn<QByteArray>("description");
        QTest::addColumn<int>("zone");
        QTest::addColumn<int>("summer");
        QTest::addColumn<QString>("serial_text");
        QTest::addColumn<QString>("description_text");
        QTest::addColumn<int>("zone_index");
        QTest::addColumn<bool>("checked");
        // The zone code maps to index code + 48, and any nonzero summer value checks the box.
        QTest::newRow("plain") << 1234u << cp1251("ЭПУ 1", 10) << 0 << 0 << "1234" << "ЭПУ 1" << 48 << false;
        // Ten bytes of description show only the first nine characters in the editor.
        QTest::newRow("ten bytes shows nine") << 70412u << cp1251("ЭПУ-48 АТС", 10) << 12 << 1
                                              << "70412" << "ЭПУ-48 АТ" << 60 << true;
        // The explicit size keeps the embedded zeros. The text ends at the first zero byte, and
        // summer value 3 still counts as checked.
        QTest::newRow("stops at zero") << 0u << QByteArray("AB\0CD\0\0\0\0\0", 10) << -48 << 3
                                       << "0" << "AB" << 0 << true;
        // Codes 49 and -49 fall outside -48..48, so the combo is left at index -1.
        QTest::newRow("zone outside the table") << 1u << QByteArray(10, '\0') << 49 << 2 << "1" << "" << -1 << false;
        QTest::newRow("zone below the table") << 1u << QByteArray(10, '\0') << -49 << 0 << "1" << "" << -1 << false;
        // A seven-digit serial shows its first six digits, cut and not rounded.
        QTest::newRow("seven digits cut") << 2317045u << QByteArray(10, '\0') << 48 << 0 << "231704" << "" << 96 << false;
    }

    void fill()
    {
        QFETCH(quint32, serial);
        QFETCH(QByteArray, description);
        QFETCH(int, zone);
        QFETCH(int, summer);
        QFETCH(QString, serial_text);
        QFETCH(QString, description_text);
        QFETCH(int, zone_index);
        QFETCH(bool, checked);
        General_Settings_Widget tab;
        // The editor is set to a text and a red frame beforehand, so the test can check that fill
        // clears both.
        tab.menu_password_edit->setText(QStringLiteral("12"));
        tab.menu_password_edit->setStyleSheet(QLatin1String(red_frame));
        tab.fill(controller_image(serial, description, qint16(zone), quint16(summer)));
        QCOMPARE(tab.serial_edit->text(), serial_text);
        QCOMPARE(tab.description_edit->text(), description_text);
        QCOMPARE(tab.time_zone_combo->currentIndex(), zone_index);
        QCOMPARE(tab.summer_time_check->isChecked(), checked);
        // the menu password is never shown
        QVERIFY(tab.menu_password_edit->text().isEmpty());
        // The frame from the earlier input is removed along with the text.
        QVERIFY(tab.menu_password_edit->styleSheet().isEmpty());
    }

    void untouched_editors_go_back_as_read()
    {
        // values the editors cannot show whole: seven digits, ten bytes, a code outside the table
        const QByteArray description = cp1251(QStringLiteral("ЭПУ-48 АТС"), 10);
        // All three values are shown cut or unselected. Writing back must still return the image's
        // own bytes, so an editor left as fill set it writes nothing.
        const Settings_File_Image image = controller_image(2317045, description, 49, 1);
        General_Settings_Widget tab;
        tab.fill(image);
        Device_Settings settings;
        settings.take_from_image(image);
        const QByteArray before = settings.bytes();
        tab.write_to_settings(settings);
        // The whole byte image is compared, which also proves that summer time and the empty menu
        // password change nothing.
        QCOMPARE(settings.bytes(), before);
        QCOMPARE(settings.value(field("serial_number")), qint64(2317045));
        QCOMPARE(settings.field_bytes(field("description")), description);
        QCOMPARE(settings.value(field("time_zone_code")), qint64(49));
    }

    void collector_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("description");
        QTest::addColumn<int>("zone_index");
        QTest::addColumn<bool>("summer");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<quint32>("serial_value");
        QTest::addColumn<QByteArray>("description_bytes");
        QTest::addColumn<int>("zone_code");
        QTest::addColumn<QByteArray>("menu_bytes");
        const QByteArray old_menu("4821");
        // Index 36 is code 36 - 48 = -12. An empty menu password keeps the old "4821".
        QTest::newRow("edited") << "123456" << "Щит" << 36 << true << "" << 123456u
                                << cp1251("Щит", 10) << -12 << old_menu;
        // An empty serial is written as 0, and an empty description as ten zero bytes.
        QTest::newRow("empty serial") << "" << "" << 48 << false << "" << 0u << QByteArray(10, '\0') << 0 << old_menu;
        // the text as filled: the controller's ten bytes stay
        QTest::newRow("nine characters as filled") << "1" << "ЭПУ-48 АТ" << 96 << false << "" << 1u
                                                   << cp1251("ЭПУ-48 АТС", 10) << 48 << old_menu;
        // Once the ninth character changes, the nine typed characters are encoded and the tenth
        // controller byte is not kept.
        QTest::newRow("nine characters typed") << "1" << "ЭПУ-48 АЩ" << 96 << false << "" << 1u
                                               << cp1251("ЭПУ-48 АЩ", 10) << 48 << old_menu;
        // A full four-character password replaces the old one, and index 0 is code -48.
        QTest::newRow("menu password") << "2" << "x" << 0 << false << "Ab9z" << 2u << cp1251("x", 10) << -48
                                       << QByteArray("Ab9z");
        // A two-character password overwrites only the first two bytes, so "4821" becomes "Q721".
        QTest::newRow("short menu password keeps the rest") << "3" << "x" << 0 << false << "Q7" << 3u
                                                            << cp1251("x", 10) << -48 << QByteArray("Q721");
    }

    void collector()
    {
        QFETCH(QString, serial);
        QFETCH(QString, description);
        QFETCH(int, zone_index);
        QFETCH(bool, summer);
        QFETCH(QString, menu);
        QFETCH(quint32, serial_value);
        QFETCH(QByteArray, description_bytes);
        QFETCH(int, zone_code);
        QFETCH(QByteArray, menu_bytes);
        // fill runs first so the editors start from the image. The edits then count as changes
        // against what fill showed.
        const Settings_File_Image image = controller_image();
        General_Settings_Widget tab;
        tab.fill(image);
        tab.serial_edit->setText(serial);
        tab.description_edit->setText(description);
        tab.time_zone_combo->setCurrentIndex(zone_index);
        tab.summer_time_check->setChecked(summer);
        tab.menu_password_edit->setText(menu);

        Device_Settings settings;
        // The settings start from the same image, so only what write_to_settings changes can
        // differ from the controller's values.
        settings.take_from_image(image);
        tab.write_to_settings(settings);
        QCOMPARE(quint32(settings.value(field("serial_number"))), serial_value);
        QCOMPARE(settings.field_bytes(field("description")), description_bytes);
        QCOMPARE(int(settings.value(field("time_zone_code"))), zone_code);
        QCOMPARE(settings.value(field("summer_time")), qint64(summer ? 1 : 0));
        QCOMPARE(settings.field_bytes(field("menu_password")), menu_bytes);
    }

    void menu_password_input()
    {
        General_Settings_Widget tab;
        tab.show();
        QLineEdit *edit = tab.menu_password_edit;
        // Three characters are too few, so the frame turns red.
        type_text(edit, QStringLiteral("123"));
        QCOMPARE(edit->styleSheet(), QLatin1String(red_frame));
        // "!" is refused and the text stays "123".
        type_text(edit, QStringLiteral("!"));
        QCOMPARE(edit->text(), QStringLiteral("123"));
        QCOMPARE(edit->styleSheet(), QLatin1String(red_frame));
        type_text(edit, QStringLiteral("z"));
        QCOMPARE(edit->text(), QStringLiteral("123z"));
        // Four characters turn the frame green.
        QCOMPARE(edit->styleSheet(), QLatin1String(green_frame));
        type_text(edit, QStringLiteral("5"));
        // A fifth character is refused, so four is the limit.
        QCOMPARE(edit->text(), QStringLiteral("123z"));
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(edit, Qt::Key_Backspace);
        QVERIFY(edit->text().isEmpty());
        // An empty editor has no frame at all.
        QVERIFY(edit->styleSheet().isEmpty());
        // pasted text with a character outside the set in the middle
        edit->insert(QStringLiteral("a-b"));
        // Pasting drops only the refused character and keeps the rest. Two characters are still
        // too few, hence the red frame.
        QCOMPARE(edit->text(), QStringLiteral("ab"));
        QCOMPARE(edit->styleSheet(), QLatin1String(red_frame));
        edit->clear();
        edit->insert(QStringLiteral("Я1 2"));
        // The Cyrillic letter and the blank are both refused.
        QCOMPARE(edit->text(), QStringLiteral("12"));
    }

    void description_input_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // The description keeps the characters of description_characters() and drops others, such
        // as £, € and ä. It never gets a frame.
        QTest::newRow("exclamation") << "Ok!" << "Ok!";
        QTest::newRow("cyrillic") << "ЁжЩ" << "ЁжЩ";
        QTest::newRow("pound and euro") << "a£b€" << "ab";
        QTest::newRow("numero") << "№5 #2" << "№5 #2";
        QTest::newRow("tab and umlaut") << "xäy" << "xy";
    }

    void description_input()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        General_Settings_Widget tab;
        tab.show();
        type_text(tab.description_edit, typed);
        QCOMPARE(tab.description_edit->text(), kept);
        QVERIFY(tab.description_edit->styleSheet().isEmpty());
    }

    void serial_takes_six_digits_only()
    {
        General_Settings_Widget tab;
        tab.show();
        // Letters and '-' are dropped, and the seventh digit is refused, which leaves "123456".
        type_text(tab.serial_edit, QStringLiteral("12a3-4567"));
        QCOMPARE(tab.serial_edit->text(), QStringLiteral("123456"));
    }

    void eye_and_revert_button()
    {
        General_Settings_Widget tab;
        // Showing or hiding the password does not count as an edit, so revert stays disabled.
        QVERIFY(!tab.revert_button->isEnabled());
        QCOMPARE(tab.menu_password_edit->echoMode(), QLineEdit::Password);
        tab.password_eye_button->click();
        QCOMPARE(tab.menu_password_edit->echoMode(), QLineEdit::Normal);
        QVERIFY(tab.password_shown);
        tab.password_eye_button->click();
        QCOMPARE(tab.menu_password_edit->echoMode(), QLineEdit::Password);
        QVERIFY(!tab.password_shown);
        QVERIFY(!tab.revert_button->isEnabled());

        const QList<std::function<void()>> edits = {
            [&] { tab.serial_edit->setText("7"); },
            [&] { tab.description_edit->setText("d"); },
            [&] { tab.time_zone_combo->setCurrentIndex(5); },
            [&] { tab.summer_time_check->toggle(); },
            [&] { tab.menu_password_edit->setText("1"); },
        };
        for (const auto &edit : edits) {
            // The button is disabled again before each edit, so each of the five editors has to
            // enable it on its own.
            tab.revert_button->setEnabled(false);
            edit();
            QVERIFY(tab.revert_button->isEnabled());
        }
    }

    void snmp_requests_data()
    {
        QTest::addColumn<QString>("serial");      // null: untouched
        QTest::addColumn<QString>("description"); // null: untouched
        QTest::addColumn<int>("zone_index");      // -2: untouched
        QTest::addColumn<bool>("toggle_summer");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("disabled");    // editor to disable
        QTest::addColumn<QStringList>("lines");
        // A null string leaves the editor as fill set it, while "" clears it.
        const QString untouched;
        // Requests are made only for values that differ from the image. Each line is the object,
        // the type (i integer, x hex bytes, s string) and the value.
        QTest::newRow("nothing changed") << untouched << untouched << -2 << false << "" << "" << QStringList();
        QTest::newRow("serial") << "123" << untouched << -2 << false << "" << ""
                                << QStringList{"psSerial.0 i 123"};
        // Clearing the serial sends 0 because the image's serial is not 0.
        QTest::newRow("serial emptied") << "" << untouched << -2 << false << "" << ""
                                        << QStringList{"psSerial.0 i 0"};
        // Nine changed characters go as nine bytes, 18 hex digits, without the controller's tenth
        // byte.
        QTest::newRow("description last character") << untouched << "ЭПУ-48 АЩ" << -2 << false << "" << ""
            << QStringList{"psDescription.0 x ddcfd32d343820c0d9"};
        // An empty description goes as the value "0x".
        QTest::newRow("description emptied") << untouched << "" << -2 << false << "" << ""
                                             << QStringList{"psDescription.0 x 0x"};
        QTest::newRow("time zone") << untouched << untouched << 36 << false << "" << ""
                                   << QStringList{"psTimeZone.0 i -12"};
        QTest::newRow("time zone east") << untouched << untouched << 96 << false << "" << ""
                                        << QStringList{"psTimeZone.0 i 48"};
        QTest::newRow("menu password") << untouched << untouched << -2 << false << "ab12" << ""
                                       << QStringList{"psMenuPassword.0 s ab12"};
        // A summer-time change produces no request.
        QTest::newRow("summer time only") << untouched << untouched << -2 << true << "" << "" << QStringList();
        // A disabled editor sends nothing, even when it has changed.
        QTest::newRow("disabled serial") << "1" << untouched << -2 << false << "" << "serial" << QStringList();
        QTest::newRow("disabled description") << untouched << "x" << -2 << false << "" << "description"
                                              << QStringList();
        QTest::newRow("disabled menu password") << untouched << untouched << -2 << false << "1234" << "menu"
                                                << QStringList();
        // Disabling the parent page disables the tab, so four changed values still send nothing.
        QTest::newRow("disabled tab") << "1" << "x" << 0 << false << "1234" << "tab" << QStringList();
        // The request order is fixed: serial, description, time zone, menu password.
        QTest::newRow("everything") << "9" << "A" << 48 << true << "Zz99" << ""
            << QStringList{"psSerial.0 i 9", "psDescription.0 x 41",
                           "psTimeZone.0 i 0", "psMenuPassword.0 s Zz99"};
    }

    void snmp_requests()
    {
        QFETCH(QString, serial);
        QFETCH(QString, description);
        QFETCH(int, zone_index);
        QFETCH(bool, toggle_summer);
        QFETCH(QString, menu);
        QFETCH(QString, disabled);
        QFETCH(QStringList, lines);
        QWidget page;
        // The tab is a child of page, so page.setEnabled(false) reaches it.
        General_Settings_Widget *tab = new General_Settings_Widget(&page);
        const Settings_File_Image image = controller_image();
        tab->fill(image);
        if (!serial.isNull())
            tab->serial_edit->setText(serial);
        if (!description.isNull())
            tab->description_edit->setText(description);
        if (zone_index != -2)
            tab->time_zone_combo->setCurrentIndex(zone_index);
        if (toggle_summer)
            tab->summer_time_check->toggle();
        tab->menu_password_edit->setText(menu);
        if (disabled == "serial")
            tab->serial_edit->setEnabled(false);
        else if (disabled == "description")
            tab->description_edit->setEnabled(false);
        else if (disabled == "menu")
            tab->menu_password_edit->setEnabled(false);
        else if (disabled == "tab")
            page.setEnabled(false);

        SNMP_Set_Request_List list;
        // The image is the baseline each editor is compared against.
        tab->append_snmp_write_requests(image, list);
        QCOMPARE(list.texts(), lines);
    }

    void snmp_empty_serial_against_zero()
    {
        General_Settings_Widget tab;
        const Settings_File_Image image = controller_image(0);
        tab.fill(image);
        tab.serial_edit->clear();
        SNMP_Set_Request_List list;
        tab.append_snmp_write_requests(image, list);
        // An empty serial counts as 0, which equals this image's serial, so no request follows.
        QVERIFY(list.isEmpty());
    }

    void snmp_zone_outside_the_table_sends_nothing()
    {
        General_Settings_Widget tab;
        const Settings_File_Image image = controller_image(5, QByteArray(10, '\0'), 49);
        tab.fill(image);
        SNMP_Set_Request_List list;
        tab.append_snmp_write_requests(image, list);
        // An unselected zone has no code to send, so nothing is sent.
        QVERIFY(list.isEmpty());
        // a loaded file's values count against the controller's image
        tab.fill(controller_image(5, QByteArray(10, '\0'), 8));
        tab.append_snmp_write_requests(image, list);
        // The list was still empty from the first call, so only the zone line is present.
        QCOMPARE(list.texts(), QStringList{"psTimeZone.0 i 8"});
    }

    void request_list_replaces_in_place()
    {
        SNMP_Set_Request_List list;
        list.add_snmp_set_request("stBatteryGroupsNumber.0", "1");
        list.add_snmp_set_request("stFloatVoltage.0", "5400");
        // Adding the same object again replaces its value at its first position instead of
        // appending.
        list.add_snmp_set_request("stBatteryGroupsNumber.0", "2");
        QCOMPARE(list.texts(), QStringList({"stBatteryGroupsNumber.0 i 2", "stFloatVoltage.0 i 5400"}));
        list.add_snmp_set_request("stFloatVoltage1.0", "1");
        // Names are compared whole, so "stFloatVoltage1.0" is a new entry, not a match for
        // "stFloatVoltage.0".
        QCOMPARE(list.requests().size(), 3);
        QCOMPARE(list.texts().at(2), "stFloatVoltage1.0 i 1");
        list.add_string_request("psMenuPassword.0", "1111");
        list.add_string_request("psMenuPassword.0", "2222");
        list.add_hex_request("psDescription.0", QByteArray("\xD9\x0A", 2));
        // String requests use type s. Hex requests use type x with lower-case digits, and repeats
        // replace here too.
        QCOMPARE(list.texts().mid(3), QStringList({"psMenuPassword.0 s 2222", "psDescription.0 x d90a"}));
        list.add_hex_request("psDescription.0", QByteArray());
        QCOMPARE(list.texts().last(), "psDescription.0 x 0x");
        // The arguments are three separate strings: the module-qualified object name, the type and
        // the value.
        QCOMPARE(list.requests().last().arguments(),
                 QStringList({"ZELMOR-KRD7::psDescription.0", "x", "0x"}));
        list.clear();
        QVERIFY(list.isEmpty());
        // a cleared list forgets where its objects were
        list.add_snmp_set_request("stFloatVoltage.0", "1");
        // Cleared positions are gone, so the re-added object lands first.
        QCOMPARE(list.texts(), QStringList{"stFloatVoltage.0 i 1"});
    }

    void request_values_stay_one_argument_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("value");
        // ASCII text goes as type s with the value unchanged in one argument. Quotes, backslashes,
        // blanks, apostrophes and '$' are neither escaped nor split.
        QTest::newRow("plain") << "Secret01" << "s" << "Secret01";
        QTest::newRow("double quote") << "ab\"cd\"ef" << "s" << "ab\"cd\"ef";
        QTest::newRow("backslash") << "a\\b\\" << "s" << "a\\b\\";
        QTest::newRow("blanks") << "my  community " << "s" << "my  community ";
        QTest::newRow("apostrophe and dollar") << "it's$HOME" << "s" << "it's$HOME";
        // outside ASCII: the Windows-1251 bytes, as over USB (№ is B9)
        QTest::newRow("numero sign") << "Pass№123" << "x" << "50617373b9313233";
        // Text outside ASCII switches the request to type x.
        QTest::newRow("cyrillic") << "Щит" << "x" << "d9e8f2";
    }

    void request_values_stay_one_argument()
    {
        QFETCH(QString, text);
        QFETCH(QString, type);
        QFETCH(QString, value);
        SNMP_Set_Request_List list;
        list.add_string_request("stSNMPAdministratorAuthPassword.0", text);
        QCOMPARE(list.requests().size(), 1);
        const QStringList arguments = list.requests().first().arguments();
        QCOMPARE(arguments, QStringList({"ZELMOR-KRD7::stSNMPAdministratorAuthPassword.0", type, value}));
    }

    void scaled_values_round_half_away_from_zero_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("sent");
        // The value is multiplied by the scale and rounded half away from zero. 0.125 and -12.25
        // are exact in binary, so their products of 12.5 and -122.5 are true halves and become 13
        // and -123.
        QTest::newRow("53.55 V") << 53.55 << 100 << 5355;
        QTest::newRow("0.29 V") << 0.29 << 100 << 29;
        QTest::newRow("half up") << 0.125 << 100 << 13;
        // A negative half rounds to -13, not -12.
        QTest::newRow("half down") << -0.125 << 100 << -13;
        QTest::newRow("degrees") << -12.25 << 10 << -123;
        QTest::newRow("coefficient") << 4.5 << 10 << 45;
    }

    void scaled_values_round_half_away_from_zero()
    {
        QFETCH(double, value);
        QFETCH(int, scale);
        QFETCH(int, sent);
        QCOMPARE(int(SNMP_Set_Request_List::scaled(value, scale)), sent);
    }

    void settings_page_tabs()
    {
        Settings_Page page;
        const QStringList titles{"Общее", "События", "АБ", "Нагрузка", "Контакторы", "ДЗУ", "Сеть",
                                 "Температура", "Сухие контакты"};
        // The page has nine tabs in this order, the general tab first.
        QCOMPARE(page.tab_widget->count(), titles.size());
        for (int i = 0; i < titles.size(); ++i)
            QCOMPARE(page.tab_widget->tabText(i), titles.at(i));
        QCOMPARE(page.tab_widget->widget(0), static_cast<QWidget *>(page.general_widget));
        // QTabWidget keeps its pages in an inner stacked widget. Two steps up from the general
        // widget is therefore the tab widget itself, so the general widget is placed in the tab
        // directly, with no extra container between.
        QCOMPARE(page.general_widget->parentWidget()->parentWidget(), page.tab_widget);
    }
};

QTEST_MAIN(Test_General_Settings_Tab)
#include "test_general_settings_tab.moc"
