/*
 * Disables a form's editors for an SNMP object the read did not find, and tells the caller whether
 * it was found.
 */
#include "settings/Snmp_Presence.h"

#include "snmp/Snmp_Settings_Decoder.h"

#include <QWidget>

bool Snmp_Presence::require(const Snmp_Settings_Result &found, const char *object,
                            std::initializer_list<QWidget *> widgets)
{
    if (found.has(QLatin1String(object)))
        return true;
    for (QWidget *w : widgets)
        w->setEnabled(false);
    return false;
}
