#include "journal/Battery_Tests_Settings.h"

#include <QPushButton>
#include <QVBoxLayout>

Battery_Tests_Settings::Battery_Tests_Settings(QWidget *parent) : QWidget(parent)
{
    revert_button = new QPushButton(QStringLiteral("Отменить"));
    revert_button->setEnabled(false);
    QVBoxLayout *layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(revert_button, 0, Qt::AlignLeft);
}

Battery_Tests_Settings::~Battery_Tests_Settings() = default;

// the form has no editors: nothing is filled, the record keeps what the last settings read put
// into it and no request is queued
void Battery_Tests_Settings::fill(const Settings_File_Image &) {}

void Battery_Tests_Settings::write_to_settings(Device_Settings &) const {}

void Battery_Tests_Settings::append_snmp_write_requests(const Settings_File_Image &, SNMP_Set_Request_List &) const {}
