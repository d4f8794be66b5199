/*
 * Builds the connection page: four auto-exclusive radio buttons above a stacked widget of the USB,
 * Modbus TCP, SNMP and Offline sub-pages, and each radio's clicked signal shows its sub-page by
 * stack index. Modbus TCP is both the checked radio and the shown page at start, so the two must
 * be changed together.
 */
#include "app/Connection_Widget.h"

#include "app/Local_Connection.h"
#include "app/Modbus_Connection_Widget.h"
#include "app/SNMP_Connection_Widget.h"
#include "app/USB_Connection_Widget.h"

#include <QHBoxLayout>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

Connection_Widget::Connection_Widget(QWidget *parent) : QWidget(parent)
{
    modbus_radio = new QRadioButton(QStringLiteral("Modbus TCP"), this);
    snmp_radio = new QRadioButton(QStringLiteral("SNMP"), this);
    usb_radio = new QRadioButton(QStringLiteral("USB"), this);
    local_radio = new QRadioButton(QStringLiteral("Автономно"), this);
    modbus_radio->setChecked(true);

    QHBoxLayout *radio_row = new QHBoxLayout;
    radio_row->setSpacing(40);
    radio_row->addWidget(modbus_radio);
    radio_row->addWidget(snmp_radio);
    radio_row->addWidget(usb_radio);
    radio_row->addWidget(local_radio);
    radio_row->addStretch(1);

    // The sub-pages are made without a parent, and addWidget below reparents them to the stack;
    // the slots' indices depend on its order: 0 USB, 1 Modbus, 2 SNMP, 3 Offline.
    usb_page = new USB_Connection_Widget;
    modbus_page = new Modbus_Connection_Widget;
    snmp_page = new SNMP_Connection_Widget;
    local_page = new Local_Connection;
    pages = new QStackedWidget(this);
    pages->addWidget(usb_page);
    pages->addWidget(modbus_page);
    pages->addWidget(snmp_page);
    pages->addWidget(local_page);
    pages->setCurrentIndex(1);

    QVBoxLayout *layout = new QVBoxLayout(this);
    layout->addLayout(radio_row);
    layout->addWidget(pages, 1);

    // clicked fires only on user action, not on setChecked, so checking a radio from code does not
    // switch the page.
    connect(usb_radio, &QRadioButton::clicked, this, &Connection_Widget::usb_connection_slot);
    connect(modbus_radio, &QRadioButton::clicked, this,
            &Connection_Widget::modbus_TCP_connection_slot);
    connect(snmp_radio, &QRadioButton::clicked, this, &Connection_Widget::snmp_connection_slot);
    connect(local_radio, &QRadioButton::clicked, this, &Connection_Widget::local_connection_slot);
}

Connection_Widget::~Connection_Widget() = default;

void Connection_Widget::usb_connection_slot()
{
    pages->setCurrentIndex(0);
}

void Connection_Widget::modbus_TCP_connection_slot()
{
    pages->setCurrentIndex(1);
}

void Connection_Widget::snmp_connection_slot()
{
    pages->setCurrentIndex(2);
}

void Connection_Widget::local_connection_slot()
{
    pages->setCurrentIndex(3);
}
