#pragma once

#include <QMetaType>

// How a read of the event log, the stored tests or their control points ended.
enum class Journal_End {
    Done,      // everything asked for was read
    Failed,    // a request got no proper answer: nothing of the read is handed on
    Cancelled  // stopped on request after the request in flight
};

Q_DECLARE_METATYPE(Journal_End)
