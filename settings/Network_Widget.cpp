#include "settings/Network_Widget.h"

#include <QPushButton>
#include <QVBoxLayout>

Network_Widget::Network_Widget(QWidget *parent) : QWidget(parent)
{
    revert_button = new QPushButton(QStringLiteral("Отменить"));
    revert_button->setEnabled(false);
    QVBoxLayout *layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(revert_button, 0, Qt::AlignLeft);
}

Network_Widget::~Network_Widget() = default;

// the tab has no editors: nothing is filled, the record keeps what the last settings read put
// into it and no request is queued
void Network_Widget::fill(const Settings_File_Image &) {}

void Network_Widget::write_to_settings(Device_Settings &) const {}

void Network_Widget::append_snmp_write_requests(const Settings_File_Image &, SNMP_Set_Request_List &) const {}
