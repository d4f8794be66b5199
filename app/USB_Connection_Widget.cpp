/*
 * Puts a connect button above a disconnect button, both packed top-left on their own grid;
 * disconnect starts disabled, so only connect can be pressed at first.
 */
#include "app/USB_Connection_Widget.h"

#include <QGridLayout>
#include <QPushButton>

USB_Connection_Widget::USB_Connection_Widget(QWidget *parent) : QWidget(parent)
{
    layout = new QGridLayout(this);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect_button = new QPushButton(QStringLiteral("Подключиться"));
    disconnect_button = new QPushButton(QStringLiteral("Отключиться"));
    disconnect_button->setEnabled(false);
    layout->addWidget(connect_button, 0, 0);
    layout->addWidget(disconnect_button, 1, 0);
}

USB_Connection_Widget::~USB_Connection_Widget() = default;
