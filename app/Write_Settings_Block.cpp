/*
 * Hands the window references into the settings model's record, register image, write flags and
 * password, so everything set through this block changes the model's own state. An apply clears
 * them through begin_apply and fills them through accept_checked_write, and job_ended reports how
 * a write ended.
 */
#include "app/Write_Settings_Block.h"

#include "app/Guarded_Write_Report.h"
#include "link/Settings_Model.h"

Write_Settings_Block::Write_Settings_Block(Settings_Model *model, QWidget *parent)
    : QWidget(parent), model(model), register_image(model->register_image),
      device_settings(model->record), write_flags(model->write_flags), password(model->password)
{
}

Write_Settings_Block::~Write_Settings_Block() = default;

void Write_Settings_Block::begin_apply()
{
    model->forget_write();
}

void Write_Settings_Block::accept_checked_write(const Settings_Write_Flags &flags,
                                                const QString &monitoring_password)
{
    // Assigning through the references stores the flags and the password in the model itself.
    write_flags = flags;
    password = monitoring_password;
}

void Write_Settings_Block::build_register_image()
{
    model->build_register_image();
}

void Write_Settings_Block::job_ended(Guarded_Write_Outcome outcome)
{
    // On Refused, password_refused is emitted before the report is shown; write_finish always
    // comes last, after the report.
    last_outcome = outcome;
    if (outcome == Guarded_Write_Outcome::Refused)
        emit password_refused();
    Guarded_Write_Report::show(window(), outcome);
    emit write_finish();
}
