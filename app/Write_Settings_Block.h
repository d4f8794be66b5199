#pragma once

#include "link/Device_Settings.h"
#include "link/Guarded_Write_Outcome.h"
#include "link/Settings_Register_Image.h"
#include "link/Settings_Write_Flags.h"

#include <QString>
#include <QWidget>

class Settings_Model;

// Hidden window-side face of a settings write: the editable record, the register image built
// from it, the write flags and the password of a write, all held by the settings model; the
// boxes that tell how a write ended. Only a connection mode runs the write.
class Write_Settings_Block : public QWidget
{
    Q_OBJECT
public:
    Write_Settings_Block(Settings_Model *model, QWidget *parent = nullptr);
    ~Write_Settings_Block() override;

    // start of an apply: no secret field is written and no password is held until the apply's
    // checks have all passed
    void begin_apply();
    // the checks have passed: the flags and the password of this write
    void accept_checked_write(const Settings_Write_Flags &flags, const QString &monitoring_password);
    // the register image from device_settings, once the collectors have run
    void build_register_image();

    Settings_Model *const model;
    Settings_Register_Image &register_image;
    Device_Settings &device_settings;
    Settings_Write_Flags &write_flags;
    QString &password;           // the monitoring password of this write; never logged
    Guarded_Write_Outcome last_outcome = Guarded_Write_Outcome::Lost;

signals:
    // the controller refused the monitoring password: the next guarded write asks for it again
    void password_refused();
    void write_finish();

public slots:
    // a write ended: its box, then write_finish()
    void job_ended(Guarded_Write_Outcome outcome);
};
