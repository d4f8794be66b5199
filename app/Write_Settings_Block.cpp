#include "app/Write_Settings_Block.h"

#include "app/Guarded_Write_Report.h"
#include "link/Settings_Layout.h"
#include "link/Settings_Model.h"
#include "link/Settings_Write.h"

#include <QGridLayout>
#include <QPushButton>

#include <memory>

Write_Settings_Block::Write_Settings_Block(Settings_Model *model, QWidget *parent)
    : QWidget(parent), model(model), register_image(model->register_image),
      device_settings(model->record), write_flags(model->write_flags), password(model->password)
{
    layout = new QGridLayout(this);
    write_button = new QPushButton(QStringLiteral("Записать настройки"));
    layout->addWidget(write_button, 1, 0);
    connect(write_button, &QPushButton::clicked, this, &Write_Settings_Block::write_to_KRD_slot);
}

Write_Settings_Block::~Write_Settings_Block() = default;

void Write_Settings_Block::begin_apply()
{
    model->forget_write();
}

void Write_Settings_Block::accept_checked_write(const Settings_Write_Flags &flags,
                                                const QString &monitoring_password)
{
    write_flags = flags;
    password = monitoring_password;
}

void Write_Settings_Block::build_register_image()
{
    model->build_register_image();
}

bool Write_Settings_Block::busy() const
{
    return job && job->running();
}

void Write_Settings_Block::write_to_KRD_slot()
{
    if (!job || job->running())
        return;
    if (register_image.size() != Settings_Layout::write_register_count)
        model->build_register_image();
    auto link = std::make_shared<QMetaObject::Connection>();
    *link = connect(job, &Settings_Write::ended, this, [this, link](Guarded_Write_Outcome outcome) {
        disconnect(*link);
        job_ended(outcome);
    });
    job->start(register_image, write_flags, password);
}

void Write_Settings_Block::job_ended(Guarded_Write_Outcome outcome)
{
    last_outcome = outcome;
    if (outcome == Guarded_Write_Outcome::Refused)
        emit password_refused();
    Guarded_Write_Report::show(window(), outcome);
    emit write_finish();
}
