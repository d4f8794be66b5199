// The general-information block as the transports hand it to the live values, inside the real
// main window: the device-information label, and an outdated protocol over USB and over Modbus
// TCP.

#include "app/CustomMessageBox.h"
#include "app/MainWindow.h"
#include "parameters/Live_Values_Model.h"
#include "parameters/Poll_Block_Table.h"
#include "support/Box_Script.h"

#include <QLabel>
#include <QtTest>

namespace {

QByteArray general_information(quint16 protocol, quint16 software, quint32 serial)
{
    QByteArray data(34, '\0');
    const auto put16 = [&data](int at, quint16 v) {
        data[at] = char(v >> 8);
        data[at + 1] = char(v & 0xFF);
    };
    put16(2, protocol);
    put16(4, software);
    put16(6, quint16(serial >> 16));
    put16(8, quint16(serial & 0xFFFF));
    put16(16, 77);
    return data;
}

// counts what the core asks of it
struct Fake_Usb_Transport : Connection_Transport
{
    int reads = 0;
    int passes = 0;
    void start_settings_read(quint64, bool) override { ++reads; }
    void start_pass(quint64) override { ++passes; }
    void cut(Cut_Point) override {}
    void stop_all() override {}
};

} // namespace

class Test_Usb_Blocks : public QObject
{
    Q_OBJECT

private slots:
    void decoder_shows_the_device_information();
    void decoder_takes_the_reply_less_its_header_from_error();
    void outdated_protocol_over_usb_waits_for_the_settings_read();
    void outdated_protocol_over_modbus_drops_the_connection();
};

void Test_Usb_Blocks::decoder_shows_the_device_information()
{
    Box_Script boxes;
    MainWindow w;
    w.live_values->take_block(Poll_Block_Table::heartbeat, general_information(501, 2011, 123456));
    QCOMPARE(w.device_info_label->text(),
             QString("Серийный номер:     123456\nВерсия ПО:               2.0.1.1\n"
                     "Версия протокола:  5.01"));
    QCOMPARE(w.live_values->general_information().newest_event_index, quint16(77));
    QVERIFY(boxes.seen.isEmpty());
}

void Test_Usb_Blocks::decoder_takes_the_reply_less_its_header_from_error()
{
    Box_Script boxes;
    MainWindow w;
    w.live_values->take_block(Poll_Block_Table::heartbeat, "OR");
    QCOMPARE(w.device_info_label->text(),
             QString("Серийный номер:     0\nВерсия ПО:               0\nВерсия протокола:  0."));
    QCOMPARE(w.live_values->general_information().register_0, quint16(0x4F52));
    QVERIFY(boxes.seen.isEmpty());
}

void Test_Usb_Blocks::outdated_protocol_over_usb_waits_for_the_settings_read()
{
    Box_Script boxes;
    MainWindow w;
    Fake_Usb_Transport transport;
    w.usb_core = new Connection_Mode_Core(&transport, 10, &w);
    w.usb_core->timing.pass_gap_ms = 1;
    w.usb_core->start();
    w.usb_core->settings_read_ended(w.usb_core->session(), Read_End::Done);
    QVERIFY(QTest::qWaitFor([&]() { return transport.passes == 1; }, 2000));
    w.live_values->take_block(Poll_Block_Table::heartbeat, general_information(500, 1, 2));
    // the pass goes on; the settings read that follows it refuses the controller
    QCOMPARE(transport.reads, 1);
    w.usb_core->pass_ended(w.usb_core->session(), Pass_End::Answered);
    QCOMPARE(transport.reads, 2);
    QVERIFY(boxes.seen.isEmpty());
    QVERIFY(w.device_info_label->text().endsWith("Версия протокола:  5.00"));
}

void Test_Usb_Blocks::outdated_protocol_over_modbus_drops_the_connection()
{
    Box_Script boxes;
    boxes.expect("Ошибка");
    MainWindow w;
    w.modbus_mode = true;
    w.live_values->take_block(Poll_Block_Table::heartbeat, general_information(1, 1, 2));
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen[0].kind, QString("dialog"));
    QCOMPARE(boxes.seen[0].text, CustomMessageBox::message_text());
    BOX_SCRIPT_CLEAN(boxes);
}

QTEST_MAIN(Test_Usb_Blocks)
#include "test_usb_blocks.moc"
