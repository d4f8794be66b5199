/*
 * Builds a top-left grid with the connect button above the disconnect button; callers reach both
 * through the public members to wire them.
 */
#include "app/Connect_Buttons_Page.h"

#include <QGridLayout>
#include <QPushButton>

Connect_Buttons_Page::Connect_Buttons_Page(QWidget *parent) : QWidget(parent)
{
    layout = new QGridLayout(this);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect_button = new QPushButton(QStringLiteral("Подключиться"));
    disconnect_button = new QPushButton(QStringLiteral("Отключиться"));
    // Nothing is connected yet, so only connecting is offered at first.
    disconnect_button->setEnabled(false);
    layout->addWidget(connect_button, 0, 0);
    layout->addWidget(disconnect_button, 1, 0);
}

Connect_Buttons_Page::~Connect_Buttons_Page() = default;
