/*
 * Maps a USB verdict onto the three guarded-write outcomes and shows the matching error box; an
 * accepted write shows nothing.
 */
#include "link/Guarded_Write_Report.h"

#include "link/Usb_Reply_Judge.h"
#include "widgets/Modal_Dialogs.h"

Guarded_Write_Outcome Guarded_Write_Report::outcome_of(const Usb_Verdict &verdict)
{
    if (verdict.good())
        return Guarded_Write_Outcome::Accepted;
    // Only an explicit refusal points to the password; every other failed verdict, whatever its
    // outcome, counts as a lost connection.
    if (verdict.outcome == Usb_Verdict::Outcome::Refused)
        return Guarded_Write_Outcome::Refused;
    return Guarded_Write_Outcome::Lost;
}

void Guarded_Write_Report::show(QWidget *parent, Guarded_Write_Outcome outcome)
{
    // Each case returns, so at most one box is shown per call.
    switch (outcome) {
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
