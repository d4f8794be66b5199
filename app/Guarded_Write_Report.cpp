/*
 * Switches over every Guarded_Write_Outcome with no default branch, so a value without a case
 * shows no box at all.
 */
#include "app/Guarded_Write_Report.h"

#include "widgets/Modal_Dialogs.h"

void Guarded_Write_Report::show(QWidget *parent, Guarded_Write_Outcome outcome)
{
    switch (outcome) {
    // Accepted returns with no box.
    case Guarded_Write_Outcome::Accepted:
        return;
    case Guarded_Write_Outcome::Refused:
        Modal_Dialogs::critical(parent, QStringLiteral("Ошибка"),
                                QStringLiteral("Данные на записаны\n"
                                               "Убедитесь что пароль мониторинга введен верно"));
        return;
    case Guarded_Write_Outcome::Lost:
        Modal_Dialogs::critical(parent, QStringLiteral("Ошибка"),
                                QStringLiteral("Нет соединения с контроллером"));
        return;
    }
}
