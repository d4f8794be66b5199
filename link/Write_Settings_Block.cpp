/*
 * Shows a button that writes the settings register image to the controller through
 * Usb_Settings_Write. begin_apply and accept_checked_write set the write flags and monitoring
 * password the job will use. When the job ends, its outcome is kept, a report is shown, and
 * write_finish is emitted.
 */
#include "link/Write_Settings_Block.h"

#include "link/Guarded_Write_Report.h"
#include "link/Settings_Layout.h"
#include "link/Usb_Settings_Write.h"

#include <QGridLayout>
#include <QPushButton>

Write_Settings_Block::Write_Settings_Block(Usb_Link *link, QWidget *parent)
    : QWidget(parent), job(new Usb_Settings_Write(link, this))
{
    layout = new QGridLayout(this);
    write_button = new QPushButton(QStringLiteral("Записать настройки"));
    layout->addWidget(write_button, 1, 0);
    connect(write_button, &QPushButton::clicked, this, &Write_Settings_Block::write_to_KRD_slot);
    connect(job, &Usb_Settings_Write::ended, this, &Write_Settings_Block::job_ended);
}

Write_Settings_Block::~Write_Settings_Block() = default;

void Write_Settings_Block::begin_apply()
{
    // A new apply starts with no flags and no password left from the previous one.
    write_flags.clear_all();
    password.clear();
}

void Write_Settings_Block::accept_checked_write(const Settings_Write_Flags &flags,
                                                const QString &monitoring_password)
{
    write_flags = flags;
    password = monitoring_password;
}

void Write_Settings_Block::build_register_image()
{
    register_image.build(device_settings);
}

bool Write_Settings_Block::busy() const
{
    return job->running();
}

void Write_Settings_Block::write_to_KRD_slot()
{
    // A click while a write runs is ignored.
    if (job->running())
        return;
    // The image is rebuilt from device_settings whenever its size differs from the write layout's
    // register count.
    if (register_image.size() != Settings_Layout::write_register_count)
        register_image.build(device_settings);
    job->start(register_image, write_flags, password);
}

void Write_Settings_Block::job_ended(Guarded_Write_Outcome outcome)
{
    last_outcome = outcome;
    // password_refused is emitted before the report opens and before write_finish.
    if (outcome == Guarded_Write_Outcome::Refused)
        emit password_refused();
    Guarded_Write_Report::show(window(), outcome);
    emit write_finish();
}
