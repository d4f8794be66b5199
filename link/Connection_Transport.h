#pragma once

#include <QMetaType>
#include <QtGlobal>

// How a settings read ended.
enum class Read_End {
    Done,     // the image was read and decoded
    Failed,   // no proper answer: nothing changed
    Outdated, // the controller's protocol version is refused
    Cut       // stopped on request after the running exchange
};

// How a poll pass ended.
enum class Pass_End {
    Answered, // every block was asked; malformed blocks were skipped
    Missed,   // a request got no answer: the rest of the pass was not asked
    Cut       // stopped on request after the running step or exchange
};

// Where a running pass or read stops when asked to end early.
enum class Cut_Point {
    After_Step,    // the running step (all requests of one block) ends first
    After_Request  // only the running request ends first
};

// One transport as the connection-mode core drives it. Every call starts at most one exchange
// chain; its end is reported back to the core with the session the call was made in, so the core
// can drop what arrives from an older session.
class Connection_Transport
{
public:
    virtual ~Connection_Transport() = default;

    // version check (when asked), then the whole settings image;
    // ends in Connection_Mode_Core::settings_read_ended
    virtual void start_settings_read(quint64 session, bool version_check) = 0;
    // one pass over every live block; ends in Connection_Mode_Core::pass_ended
    virtual void start_pass(quint64 session) = 0;
    // the running pass or settings read ends at the cut point and reports Cut
    virtual void cut(Cut_Point point) = 0;
    // teardown: whatever is still running or queued reaches nobody
    virtual void stop_all() = 0;
};

Q_DECLARE_METATYPE(Read_End)
Q_DECLARE_METATYPE(Pass_End)
