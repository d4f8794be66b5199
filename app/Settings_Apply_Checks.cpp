/*
 * Runs a settings apply's checks in order. It first clears the write block, then runs the checks
 * that need no password, then the panel's password gate and the remaining checks. Only when
 * everything passes does the block receive this write's flags and monitoring password.
 */
#include "app/Settings_Apply_Checks.h"

#include "app/Monitoring_Pass_Input_Widget.h"
#include "app/Write_Settings_Block.h"
#include "widgets/Modal_Dialogs.h"

#include <QLineEdit>

bool Settings_Apply_Checks::run(QWidget *box_parent, Monitoring_Pass_Input_Widget *panel,
                                Write_Settings_Block *block, const Settings_Write_Inputs &inputs)
{
    block->begin_apply();
    QString refusal = Settings_Write_Check::before_password_gate(inputs);
    if (refusal.isEmpty()) {
        // A failed gate returns false here without an error box of its own.
        if (!panel->password_gate())
            return false;
        refusal = Settings_Write_Check::after_password_gate(inputs);
    }
    if (!refusal.isEmpty()) {
        Modal_Dialogs::critical(box_parent, QStringLiteral("Ошибка"), refusal);
        return false;
    }
    block->accept_checked_write(Settings_Write_Check::flags(inputs), panel->password_edit->text());
    if (Settings_Write_Check::changes_monitoring_password(inputs))
        panel->password_entered = false;
    return true;
}
