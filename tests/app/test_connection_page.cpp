// The connection page: mode radio buttons, the SNMP page's selectors and eye buttons, and the
// address and port checks made before a connection starts.

#include "app/Connection_Field_Check.h"
#include "app/Connection_Widget.h"
#include "app/Local_Connection.h"
#include "app/Modbus_Connection_Widget.h"
#include "app/SNMP_Connection_Widget.h"
#include "app/USB_Connection_Widget.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QtTest>

namespace {

// The eleven widgets that apply only to SNMP v3, in the order enabled_list spells them, so each
// character of a string such as "11111111111" maps to one widget. The privacy selector is left out
// because authentication also decides it, so it is checked on its own.
QList<QWidget *> v3_widgets(SNMP_Connection_Widget *p)
{
    return {p->auth_protocol_combo,   p->auth_protocol_label,   p->privacy_protocol_label,
            p->user_name_label,       p->auth_password_label,   p->privacy_password_label,
            p->user_name_edit,        p->auth_password_edit,    p->auth_password_eye,
            p->privacy_password_edit, p->privacy_password_eye};
}

// The six v2c community widgets, checked the same way.
QList<QWidget *> v2c_widgets(SNMP_Connection_Widget *p)
{
    return {p->read_community_label, p->write_community_label, p->read_community_edit,
            p->read_community_eye,   p->write_community_edit,  p->write_community_eye};
}

// One character per widget, '1' when enabled: three widgets with the middle one disabled give
// "101".
QString enabled_list(const QList<QWidget *> &widgets)
{
    QString s;
    for (QWidget *w : widgets)
        s += w->isEnabled() ? '1' : '0';
    return s;
}

} // namespace

class Test_Connection_Page : public QObject
{
    Q_OBJECT

private slots:
    void start_state()
    {
        Connection_Widget page;
        QVERIFY(page.modbus_radio->isChecked());
        // Modbus is the starting mode, so the stack shows its page at index 1; the other pages are
        // pinned by position so the radio button cases below mean what they say.
        QCOMPARE(page.pages->currentIndex(), 1);
        QCOMPARE(page.pages->widget(0), static_cast<QWidget *>(page.usb_page));
        QCOMPARE(page.pages->widget(2), static_cast<QWidget *>(page.snmp_page));
        QCOMPARE(page.pages->widget(3), static_cast<QWidget *>(page.local_page));

        // Every mode starts disconnected: disconnect disabled, connect enabled.
        for (QPushButton *b : {page.usb_page->disconnect_button, page.modbus_page->disconnect_button,
                               page.snmp_page->disconnect_button,
                               page.local_page->disconnect_button}) {
            QVERIFY(!b->isEnabled());
            QCOMPARE(b->text(), QStringLiteral("Отключиться"));
        }
        for (QPushButton *b : {page.usb_page->connect_button, page.modbus_page->connect_button,
                               page.snmp_page->connect_button, page.local_page->connect_button}) {
            QVERIFY(b->isEnabled());
            QCOMPARE(b->text(), QStringLiteral("Подключиться"));
        }

        Modbus_Connection_Widget *m = page.modbus_page;
        QCOMPARE(m->port_edit->text(), QStringLiteral("502"));
        QVERIFY(!m->ip_edit->text().isEmpty());
        QCOMPARE(m->port_hint_label->text(), QStringLiteral("порт по умолчанию - 502"));

        SNMP_Connection_Widget *s = page.snmp_page;
        // The SNMP page starts with the Modbus page's address.
        QCOMPARE(s->ip_edit->text(), m->ip_edit->text());
        QCOMPARE(s->port_edit->text(), QStringLiteral("161"));
        QCOMPARE(s->version_combo->currentText(), QStringLiteral("v3"));
        QCOMPARE(s->auth_protocol_combo->currentText(), QStringLiteral("MD5"));
        QCOMPARE(s->privacy_protocol_combo->currentText(), QStringLiteral("DES"));
        QVERIFY(s->privacy_protocol_combo->isEnabled());
        // Tokens run parallel to the combo items, and an empty token pairs with the no-protocol
        // entry at index 0.
        QCOMPARE(s->version_tokens, (QStringList{"2c", "3"}));
        QCOMPARE(s->auth_protocol_tokens, (QStringList{"", "MD5", "SHA"}));
        QCOMPARE(s->privacy_protocol_tokens, (QStringList{"", "DES", "AES"}));
        // Version v3 at start: every v3 widget on, every community widget off.
        QCOMPARE(enabled_list(v3_widgets(s)), QStringLiteral("11111111111"));
        QCOMPARE(enabled_list(v2c_widgets(s)), QStringLiteral("000000"));
        for (QLineEdit *e : {s->auth_password_edit, s->privacy_password_edit,
                             s->read_community_edit, s->write_community_edit}) {
            QCOMPARE(e->echoMode(), QLineEdit::Password);
            QVERIFY(e->text().isEmpty());
            // free text: no validator, mask or length limit of our own
            QVERIFY(!e->validator());
            QVERIFY(e->inputMask().isEmpty());
            // 32767 is QLineEdit's default maximum length, so no limit was set.
            QCOMPARE(e->maxLength(), 32767);
        }
    }

    void radio_buttons_switch_sub_pages()
    {
        Connection_Widget page;
        page.show();
        // Each click must check its button and show its page; returning to USB after Modbus shows
        // that a page can be left and shown again.
        const QList<QPair<QRadioButton *, int>> cases = {
            {page.usb_radio, 0}, {page.snmp_radio, 2}, {page.local_radio, 3},
            {page.modbus_radio, 1}, {page.usb_radio, 0}};
        for (const auto &c : cases) {
            QTest::mouseClick(c.first, Qt::LeftButton);
            QVERIFY(c.first->isChecked());
            QCOMPARE(page.pages->currentIndex(), c.second);
        }
        // a running mode's disabled connect button stays as it is on another page
        page.usb_page->connect_button->setEnabled(false);
        QTest::mouseClick(page.snmp_radio, Qt::LeftButton);
        QTest::mouseClick(page.usb_radio, Qt::LeftButton);
        QVERIFY(!page.usb_page->connect_button->isEnabled());
        // Switching modes leaves every radio button usable.
        for (QRadioButton *r :
             {page.modbus_radio, page.snmp_radio, page.usb_radio, page.local_radio})
            QVERIFY(r->isEnabled());
    }

    void authentication_and_privacy()
    {
        SNMP_Connection_Widget s;
        s.auth_protocol_combo->setCurrentIndex(0); // "Нет"
        // Turning authentication off forces privacy to none and disables its selector.
        QCOMPARE(s.privacy_protocol_combo->currentIndex(), 0);
        QVERIFY(!s.privacy_protocol_combo->isEnabled());

        s.auth_protocol_combo->setCurrentIndex(1); // "MD5": privacy back, still "Нет"
        QVERIFY(s.privacy_protocol_combo->isEnabled());
        QCOMPARE(s.privacy_protocol_combo->currentIndex(), 0);

        s.privacy_protocol_combo->setCurrentIndex(2);
        s.auth_protocol_combo->setCurrentIndex(2); // "SHA" keeps the privacy choice
        QCOMPARE(s.privacy_protocol_combo->currentIndex(), 2);

        // no authentication, v3 -> v2c -> v3: privacy stays "Нет" and disabled
        s.auth_protocol_combo->setCurrentIndex(0);
        // A version round trip must not re-enable privacy while authentication is off.
        s.version_combo->setCurrentIndex(0);
        s.version_combo->setCurrentIndex(1);
        QCOMPARE(s.privacy_protocol_combo->currentIndex(), 0);
        QVERIFY(!s.privacy_protocol_combo->isEnabled());
    }

    void version_switches_fields_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("auth");
        QTest::addColumn<QString>("v3_enabled");
        QTest::addColumn<QString>("v2c_enabled");
        QTest::addColumn<bool>("privacy_enabled");
        // Each row gives the version and authentication indexes and the expected strings in
        // v3_widgets and v2c_widgets order.
        QTest::newRow("v2c") << 0 << 1 << "00000000000" << "111111" << false;
        QTest::newRow("v3 md5") << 1 << 1 << "11111111111" << "000000" << true;
        QTest::newRow("v3 no auth") << 1 << 0 << "11111111111" << "000000" << false;
        QTest::newRow("v2c no auth") << 0 << 0 << "00000000000" << "111111" << false;
    }

    void version_switches_fields()
    {
        QFETCH(int, version);
        QFETCH(int, auth);
        QFETCH(QString, v3_enabled);
        QFETCH(QString, v2c_enabled);
        QFETCH(bool, privacy_enabled);
        SNMP_Connection_Widget s;
        s.auth_protocol_combo->setCurrentIndex(auth);
        // Setting the other version first makes sure the wanted one is a change and fires the
        // signal: version 1 is reached from 0.
        s.version_combo->setCurrentIndex(1 - version);
        s.version_combo->setCurrentIndex(version);
        QCOMPARE(enabled_list(v3_widgets(&s)), v3_enabled);
        QCOMPARE(enabled_list(v2c_widgets(&s)), v2c_enabled);
        QCOMPARE(s.privacy_protocol_combo->isEnabled(), privacy_enabled);
        // the version selector, address, port and buttons are not the slot's business
        for (QWidget *w : {static_cast<QWidget *>(s.version_combo),
                           static_cast<QWidget *>(s.ip_edit), static_cast<QWidget *>(s.port_edit),
                           static_cast<QWidget *>(s.connect_button)})
            QVERIFY(w->isEnabled());
    }

    void eye_buttons_toggle_echo()
    {
        SNMP_Connection_Widget s;
        // v2c enables the community fields and their eyes.
        s.version_combo->setCurrentIndex(0); // communities usable
        const struct {
            QPushButton *eye;
            QLineEdit *field;
            bool *shown;
        } pairs[] = {{s.read_community_eye, s.read_community_edit, &s.read_community_shown},
                     {s.write_community_eye, s.write_community_edit, &s.write_community_shown},
                     {s.auth_password_eye, s.auth_password_edit, &s.auth_password_shown},
                     {s.privacy_password_eye, s.privacy_password_edit, &s.privacy_password_shown}};
        for (const auto &p : pairs) {
            // Equal cache keys show the eye carries the widget's own icon, not one loaded again.
            QCOMPARE(p.eye->icon().cacheKey(), s.hidden_eye_icon.cacheKey());
            QCOMPARE(p.eye->width(), 30);
            QCOMPARE(p.eye->styleSheet(),
                     QStringLiteral("QPushButton { border: none; background: transparent; }"));
            // Enabled by hand because the v3 eyes are disabled under v2c.
            p.eye->setEnabled(true);
            // Each click toggles the echo mode, the icon and the matching shown flag together.
            p.eye->click();
            QCOMPARE(p.field->echoMode(), QLineEdit::Normal);
            QCOMPARE(p.eye->icon().cacheKey(), s.shown_eye_icon.cacheKey());
            QVERIFY(*p.shown);
            p.eye->click();
            QCOMPARE(p.field->echoMode(), QLineEdit::Password);
            QCOMPARE(p.eye->icon().cacheKey(), s.hidden_eye_icon.cacheKey());
            QVERIFY(!*p.shown);
        }
        // the other fields are untouched by one eye
        s.read_community_eye->click();
        QCOMPARE(s.write_community_edit->echoMode(), QLineEdit::Password);
        // a disabled field keeps its echo and flag
        s.version_combo->setCurrentIndex(1);
        // The click above left the read field shown, so Normal here proves that disabling kept it.
        QCOMPARE(s.read_community_edit->echoMode(), QLineEdit::Normal);
        QVERIFY(s.read_community_shown);
    }

    void eye_pictures_load()
    {
        SNMP_Connection_Widget s;
        // A null pixmap means the icon's image did not load.
        QVERIFY(!s.hidden_eye_icon.pixmap(20, 20).isNull());
        QVERIFY(!s.shown_eye_icon.pixmap(20, 20).isNull());
    }

    void field_checks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("address_ok");
        QTest::addColumn<bool>("port_ok");
        // Addresses may be IPv4, host names or IPv6; a blank, a control character or a leading
        // dash anywhere in these rows is refused.
        QTest::newRow("ipv4") << "192.168.1.10" << true << false;
        QTest::newRow("host name") << "plc-7.local" << true << false;
        QTest::newRow("ipv6") << "::1" << true << false;
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("leading dash") << "-oProxyCommand=x" << false << false;
        QTest::newRow("blank inside") << "10.0.0.1 -c public" << false << false;
        QTest::newRow("leading blank") << " 10.0.0.1" << false << false;
        QTest::newRow("tab") << "10.0.0.1\t" << false << false;
        QTest::newRow("newline") << "host\nx" << false << false;
        // Ports must be plain ASCII decimal from 1 to 65535, with no sign or leading zeros; most
        // of these texts still pass the address check, while "-1" fails it on its leading dash.
        QTest::newRow("port 1") << "1" << true << true;
        QTest::newRow("port 502") << "502" << true << true;
        QTest::newRow("port 65535") << "65535" << true << true;
        QTest::newRow("port 0") << "0" << true << false;
        QTest::newRow("port 65536") << "65536" << true << false;
        QTest::newRow("port 99999") << "99999" << true << false;
        QTest::newRow("port 000502") << "000502" << true << false;
        QTest::newRow("port signed") << "+502" << true << false;
        QTest::newRow("port negative") << "-1" << false << false;
        QTest::newRow("port letters") << "5o2" << true << false;
        QTest::newRow("port blank") << "502 " << false << false;
        // Non-ASCII digits are refused as a port but pass as an address.
        QTest::newRow("port arabic digits") << QString::fromUtf8("٥٠٢") << true << false;
    }

    void field_checks()
    {
        QFETCH(QString, text);
        QFETCH(bool, address_ok);
        QFETCH(bool, port_ok);
        // Both checks run on every row, so each text is judged both as an address and as a port.
        QCOMPARE(Connection_Field_Check::address_ok(text), address_ok);
        QCOMPARE(Connection_Field_Check::port_ok(text), port_ok);
    }
};

QTEST_MAIN(Test_Connection_Page)
#include "test_connection_page.moc"
