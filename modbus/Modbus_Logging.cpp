/*
 * Installs a category filter, once. It first calls the filter it replaced, then disables every
 * message type of each category whose name starts with qt.modbus.
 */
#include "modbus/Modbus_Logging.h"

#include <QLoggingCategory>

#include <cstring>
#include <mutex>

namespace {

QLoggingCategory::CategoryFilter rules_filter = nullptr;

void modbus_off(QLoggingCategory *category)
{
    if (rules_filter)
        rules_filter(category);
    if (std::strncmp(category->categoryName(), "qt.modbus", 9) != 0)
        return;
    for (QtMsgType type : {QtDebugMsg, QtInfoMsg, QtWarningMsg, QtCriticalMsg})
        category->setEnabled(type, false);
}

} // namespace

void Modbus_Logging::force_off()
{
    static std::once_flag installed;
    std::call_once(installed, [] { rules_filter = QLoggingCategory::installFilter(modbus_off); });
}
