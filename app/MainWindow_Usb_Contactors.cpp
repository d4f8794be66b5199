// MainWindow: the contactor hand change over USB. A hand-control switch emits click_signal()
// before it flips itself: refused here, the switch is flipped once in advance so that it ends
// where it was. Confirmed, the change waits for the running pass and sends the contactors'
// positions as the controller last reported them with only the pressed one changed.

#include "app/MainWindow.h"

#include "app/Monitoring_Pass_Input_Widget.h"
#include "link/Guarded_Write_Report.h"
#include "link/Usb_Link.h"
#include "parameters/Custom_Check_Box.h"
#include "parameters/General_Parameters_Tab.h"
#include "parameters/Live_Values_Model.h"
#include "parameters/Parameters_Page.h"
#include "widgets/Modal_Dialogs.h"

#include <QLineEdit>
#include <QTimer>

#include <memory>

void MainWindow::contactors_hand_change_slot()
{
    General_Parameters_Tab *tab = parameters_page->general_tab;
    Custom_Check_Box *box = qobject_cast<Custom_Check_Box *>(sender());
    const int k = tab->hand_control_boxes.indexOf(box);
    if (k < 0)
        return;
    // the switch flips itself after this slot: flipped here first, it stays as it was
    const auto refuse = [box]() { box->setChecked(!box->isChecked()); };
    const bool close = !box->isChecked();
    if (!usb_operation_allowed() || tab->hand_change_pending
        || !live_values->values().contactors.valid) {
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
    if (!settings_panel->password_gate() || !usb_operation_allowed()) {
        refuse();
        return;
    }
    hand_change_contactor = k;
    hand_change_close = close;
    tab->hand_change_pending = true;
    usb_set_pages_enabled(false);
    Mode_Operation change;
    change.name = QStringLiteral("contactor hand change");
    change.start = [this](const Mode_Operation::Finish &finish) {
        contactors_hand_change_start(finish);
    };
    if (!usb_core->request_operation(change)) {
        tab->hand_change_pending = false;
        usb_set_pages_enabled(true);
        refuse();
    }
}

void MainWindow::contactors_hand_change_start(const Mode_Operation::Finish &finish)
{
    // the controller's positions as last read, only the pressed contactor changed
    quint16 mask = live_values->values().contactors.closed_mask();
    const quint16 bit = quint16(1u << hand_change_contactor);
    mask = hand_change_close ? quint16(mask | bit) : quint16(mask & ~bit);

    // the change ends once: by its answer or by giving up, whichever comes first
    auto ended = std::make_shared<bool>(false);
    auto ticket = std::make_shared<quint64>(0);
    QTimer *give_up = new QTimer(this);
    give_up->setSingleShot(true);
    const auto end = [this, ended, give_up, finish](Guarded_Write_Outcome outcome) {
        if (*ended)
            return;
        *ended = true;
        give_up->stop();
        give_up->deleteLater();
        contactors_hand_change_end();
        if (outcome == Guarded_Write_Outcome::Refused) {
            settings_panel->password_entered = false;
            Guarded_Write_Report::show(this, outcome);
        } else if (outcome == Guarded_Write_Outcome::Lost) {
            Modal_Dialogs::critical(this, QStringLiteral("Ошибка"),
                                    QStringLiteral("Данные на записаны\nНет ответа от устройства"));
        }
        finish();
    };
    connect(give_up, &QTimer::timeout, this, [this, end, ticket]() {
        // the run is left to end by itself; its answer reaches nobody
        usb_link->cancel(*ticket);
        end(Guarded_Write_Outcome::Lost);
    });
    *ticket = usb_link->send(
        Usb_Request::contactors_hand_change(settings_panel->password_edit->text(), mask), this,
        [end](const Usb_Verdict &verdict) { end(Guarded_Write_Report::outcome_of(verdict)); });
    give_up->start(contactor_answer_timeout_ms);
}

void MainWindow::contactors_hand_change_end()
{
    parameters_page->general_tab->hand_change_pending = false;
    hand_change_contactor = -1;
}
