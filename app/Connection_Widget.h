#pragma once

#include <QWidget>

class Local_Connection;
class Modbus_Connection_Widget;
class QRadioButton;
class QStackedWidget;
class SNMP_Connection_Widget;
class USB_Connection_Widget;

// Page 0 of the main window: a row of radio buttons choosing the connection mode and, below it,
// the chosen mode's sub-page. The page connects nothing itself.
class Connection_Widget : public QWidget
{
    Q_OBJECT
public:
    explicit Connection_Widget(QWidget *parent = nullptr);
    ~Connection_Widget() override;

    QRadioButton *modbus_radio = nullptr;
    QRadioButton *snmp_radio = nullptr;
    QRadioButton *usb_radio = nullptr;
    QRadioButton *local_radio = nullptr;
    QStackedWidget *pages = nullptr;
    USB_Connection_Widget *usb_page = nullptr;
    Modbus_Connection_Widget *modbus_page = nullptr;
    SNMP_Connection_Widget *snmp_page = nullptr;
    Local_Connection *local_page = nullptr;

public slots:
    void usb_connection_slot();
    void modbus_TCP_connection_slot();
    void snmp_connection_slot();
    void local_connection_slot();
};
