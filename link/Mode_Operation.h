#pragma once

#include <QMetaType>
#include <QString>

#include <functional>

// How a user operation ended, as its finish tells the mode core.
enum class Operation_End {
    Done,      // it ran; the settings are read again when the operation asks for it
    Unchanged, // the controller kept everything as it was: no settings read after it
    Failed,    // it stopped at a step without a proper answer
    Cancelled  // stopped on request or by the teardown
};

// A user operation slotted between poll passes (apply, refresh, clock, commands, reads).
// start() runs it and must call the finish it is given exactly once, whatever happens; a finish
// from an older session or called twice is ignored.
struct Mode_Operation
{
    using Finish = std::function<void(Operation_End)>;

    QString name;                        // for the debug stream: the operation only
    std::function<void(Finish)> start;
    // ends the operation early when a disconnect is asked for (as far as its transport can end
    // it); it still calls finish. Empty: the operation runs to its end
    std::function<void()> cancel;
    bool cut_pass = false;               // the running pass ends after its running step
    bool reread_settings = true;         // the settings are read again before the poll resumes
    bool reread_checks_version = true;   // that read checks the protocol version first
};

Q_DECLARE_METATYPE(Operation_End)
