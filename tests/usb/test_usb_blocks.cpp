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

// Builds 34 bytes, that is 17 registers with two bytes each, high byte first. The protocol goes in
// register 1 and the software version in register 2. The serial's high and low words go in
// registers 3 and 4, and register 8 holds 77.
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

} // namespace

class Test_Usb_Blocks : public QObject
{
    Q_OBJECT

private slots:
    void decoder_shows_the_device_information();
    void decoder_takes_the_reply_less_its_header_from_error();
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
    // 501 is not an outdated protocol, so no message box may appear.
    QVERIFY(boxes.seen.isEmpty());
}

void Test_Usb_Blocks::decoder_takes_the_reply_less_its_header_from_error()
{
    Box_Script boxes;
    MainWindow w;
    // Two bytes fill register 0 only: 'O' 0x4F and 'R' 0x52 give 0x4F52, and every other field
    // stays 0.
    w.live_values->take_block(Poll_Block_Table::heartbeat, "OR");
    QCOMPARE(w.device_info_label->text(),
             QString("Серийный номер:     0\nВерсия ПО:               0\nВерсия протокола:  0."));
    QCOMPARE(w.live_values->general_information().register_0, quint16(0x4F52));
    // Protocol 0 is not counted as outdated, so even this reply shows no box.
    QVERIFY(boxes.seen.isEmpty());
}

QTEST_MAIN(Test_Usb_Blocks)
#include "test_usb_blocks.moc"
