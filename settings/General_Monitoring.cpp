#include "settings/General_Monitoring.h"

#include <QPushButton>
#include <QVBoxLayout>

General_Monitoring::General_Monitoring(QWidget *parent) : QWidget(parent)
{
    revert_button = new QPushButton(QStringLiteral("Отменить"));
    revert_button->setEnabled(false);
    QVBoxLayout *layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(revert_button, 0, Qt::AlignLeft);
}

General_Monitoring::~General_Monitoring() = default;

// the tab has no editors: nothing is filled, the record keeps what the last settings read put
// into it and no request is queued
void General_Monitoring::fill(const Settings_File_Image &) {}

void General_Monitoring::write_to_settings(Device_Settings &) const {}

void General_Monitoring::append_snmp_write_requests(const Settings_File_Image &, SNMP_Set_Request_List &) const {}
