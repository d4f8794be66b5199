/*
 * Maps each battery command to the message shown once the controller has accepted it.
 */
#include "journal/AB_Work_Command.h"

QString AB_Work_Texts::accepted_text(AB_Work_Command command)
{
    switch (command) {
    case AB_Work_Command::Stop_Standard_Test:
        return QStringLiteral("Стандартный батарейный тест прерван");
    case AB_Work_Command::Start_Standard_Test:
        return QStringLiteral("Стандартный батарейный тест запущен");
    case AB_Work_Command::Stop_Equalizing_Charge:
        return QStringLiteral("Выравнивающий заряд прерван");
    case AB_Work_Command::Start_Equalizing_Charge:
        return QStringLiteral("Выравнивающий заряд запущен");
    case AB_Work_Command::Stop_Short_Test:
        return QStringLiteral("Короткий батарейный тест прерван");
    case AB_Work_Command::Start_Short_Test:
        return QStringLiteral("Короткий батарейный тест запущен");
    }
    // Reached only for a value outside the six enumerators, which gets an empty text.
    return QString();
}
