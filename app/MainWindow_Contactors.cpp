// MainWindow: the contactor hand change, in any connection mode. A hand-control switch emits
// click_signal() before it flips itself: refused here, the switch is flipped once in advance so
// that it ends where it was. Confirmed, the change waits for the running pass and sends the
// contactors' positions as the controller last reported them with only the pressed one changed.

#include "app/MainWindow.h"

#include "app/Monitoring_Pass_Input_Widget.h"
#include "parameters/Custom_Check_Box.h"
#include "parameters/General_Parameters_Tab.h"
#include "parameters/Live_Values_Model.h"
#include "parameters/Parameters_Page.h"
#include "widgets/Modal_Dialogs.h"

#include <QLineEdit>

void MainWindow::contactors_hand_change_slot()
{
    contactors_hand_change(active_mode(), sender());
}

void MainWindow::contactors_hand_change(Connection_Mode *mode, QObject *sender_box)
{
    General_Parameters_Tab *tab = parameters_page->general_tab;
    Custom_Check_Box *box = qobject_cast<Custom_Check_Box *>(sender_box);
    const int k = tab->hand_control_boxes.indexOf(box);
    if (k < 0)
        return;
    // the switch flips itself after this slot: flipped here first, it stays as it was
    const auto refuse = [box]() { box->setChecked(!box->isChecked()); };
    const bool close = !box->isChecked();
    if (!mode || !mode->operation_allowed() || tab->hand_change_pending
        || !live_values->values().contactors.valid
        || !mode->supports(Connection_Mode::Operation::Contactor_Change)) {
        refuse();
        return;
    }
    if (!Modal_Dialogs::ask(this, QStringLiteral("Ручное управление контакторами"),
                            QStringLiteral("Вы уверены, что хотите отключить (включить) контактор? "
                                           "Отключение контактора приведет к отключению нагрузки "
                                           "и возможно потере связи. Продолжить?"),
                            QStringLiteral("Да"), QStringLiteral("Нет"),
                            QMessageBox::Information)) {
        refuse();
        return;
    }
    // the dialogs ran event loops: the mode may have ended or a pass moved the switch meanwhile
    if ((mode->policy.monitoring_password && !settings_panel->password_gate())
        || !mode->operation_allowed() || !write_ready(mode)) {
        refuse();
        return;
    }
    tab->hand_change_pending = true;
    if (!mode->contactor_change(monitoring_password(mode), k, close)) {
        tab->hand_change_pending = false;
        refuse();
    }
}

void MainWindow::contactors_hand_change_end()
{
    parameters_page->general_tab->hand_change_pending = false;
}
