/*
 * Builds the Modbus TCP connection sub-page in one grid. It has an address field prefilled with
 * default_address(), a port field prefilled with 502, a grey italic hint, and connect and
 * disconnect buttons. Only connect starts enabled.
 */
#include "app/Modbus_Connection_Widget.h"
#include "widgets/Accessible_Names.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>

// The address placed in ip_edit when the page is built; it is static, so it can be read without a
// page.
QString Modbus_Connection_Widget::default_address()
{
    return QStringLiteral("192.168.1.10");
}

Modbus_Connection_Widget::Modbus_Connection_Widget(QWidget *parent) : QWidget(parent)
{
    layout = new QGridLayout(this);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    ip_label = new QLabel(QStringLiteral("IP-адрес"));
    ip_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ip_edit = new QLineEdit(default_address());
    ip_edit->setMaximumWidth(120);
    port_label = new QLabel(QStringLiteral("Порт"));
    port_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    port_edit = new QLineEdit(QStringLiteral("502"));
    port_edit->setMaximumWidth(50);
    port_hint_label = new QLabel(QStringLiteral("порт по умолчанию - 502"));
    port_hint_label->setStyleSheet(QStringLiteral("QLabel{color: #646464; font-style: italic}"));

    connect_button = new QPushButton(QStringLiteral("Подключиться"));
    connect_button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    disconnect_button = new QPushButton(QStringLiteral("Отключиться"));
    disconnect_button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    disconnect_button->setEnabled(false);

    layout->addWidget(ip_label, 0, 0);
    layout->addWidget(ip_edit, 0, 1);
    layout->addWidget(port_label, 0, 2);
    layout->addWidget(port_edit, 0, 3);
    layout->addWidget(port_hint_label, 0, 4);
    // The expanding spacer in column 5 takes row 0's free width, which keeps the fields packed to
    // the left.
    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 5);
    layout->addWidget(connect_button, 2, 1);
    layout->addWidget(disconnect_button, 3, 1);
    // Called last, once every label and field is in place.
    Accessible_Names::name_by_labels(this);
}

Modbus_Connection_Widget::~Modbus_Connection_Widget() = default;
