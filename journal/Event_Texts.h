#pragma once

#include "journal/Event_Record.h"

#include <QString>

// The three texts the event log shows for a record: its time, its kind and its event.
class Event_Texts
{
public:
    // (time + zone x 900) seconds after 1970-01-01 UTC, the sum taken as unsigned 32 bits,
    // as "dd.MM.yyyy HH:mm:ss"; zone in quarter hours
    static QString time_text(quint32 time, qint16 zone);
    // "Начало", "Завершение", "Факт события" or empty; the settings-save groups take the kind
    // from the two low bits of kind
    static QString kind_text(const Event_Record &record);
    // the event's text; empty for a code without one
    static QString event_text(const Event_Record &record);
    // the text of a code outside the settings-save groups; empty for a code without one
    static QString code_text(quint16 code);
};
