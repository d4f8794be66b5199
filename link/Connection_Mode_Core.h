#pragma once

#include "link/Connection_Transport.h"
#include "link/Epoch_Single_Shot.h"
#include "link/Mode_Operation.h"

#include <QObject>
#include <QQueue>
#include <QString>

#include <functional>

// One connection mode, whatever its transport: the opening settings read, poll passes one after
// the other, user operations started only at a pass boundary, and one teardown. Every late reply,
// timer and finish is checked against the session number, which changes with every connect and
// every teardown.
class Connection_Mode_Core : public QObject
{
    Q_OBJECT
public:
    enum class State {
        Idle,
        Reading_Settings,
        Polling,
        Operation_Pending,
        Operation_Running,
        Disconnect_Pending
    };
    Q_ENUM(State)

    // why a session ended
    enum class Teardown {
        Asked,       // "Отключиться", or the window closing
        Link_Lost,   // too many passes in a row got no answer
        Read_Failed, // the settings read got no proper answer
        Outdated,    // the controller's protocol version is refused
        Cut          // a settings read was cut by the end of the session
    };
    Q_ENUM(Teardown)

    struct Timing
    {
        int pass_gap_ms = 10;  // from the end of a pass to the next one
        int step_gap_ms = 10;  // from a pass end to the operation that waited for it
        // a missed pass lasts at least as long as the last answered one; before any was
        // answered, at least this long
        int first_pass_ms = 1000;
    };

    // missed_poll_limit: passes missed in a row that are still borne; one more disconnects
    Connection_Mode_Core(Connection_Transport *transport, int missed_poll_limit,
                         QObject *parent = nullptr);
    ~Connection_Mode_Core() override;

    Timing timing;
    // milliseconds on a monotonic clock (tests put their own)
    std::function<qint64()> clock_ms;

    State state() const { return current_state; }
    quint64 session() const { return current_session; }
    bool active() const { return current_state != State::Idle; }
    bool disconnect_requested() const { return current_state == State::Disconnect_Pending; }
    int missed_polls() const { return missed_in_a_row; }
    // how long the last answered pass took; -1 before the first
    qint64 last_answered_pass_ms() const { return answered_pass_ms; }
    int queued_operations() const { return queue.size(); }

    // Idle only: a new session starts with the settings read and the version check
    bool start();
    // queued; starts at the next pass boundary. False (nothing queued) when the mode is not
    // running or is ending
    bool request_operation(const Mode_Operation &operation);
    // the teardown follows the exchange that is running; queued operations never start
    void request_disconnect();
    // the next boundary reads the settings again (with the version check) before polling on
    void mark_settings_stale()
    {
        settings_stale = true;
        stale_read_checks_version = true;
    }

    // reports of the transport
    void settings_read_ended(quint64 session, Read_End end);
    void pass_ended(quint64 session, Pass_End end);

signals:
    void state_changed(Connection_Mode_Core::State state);
    void settings_read_started();
    // a settings read ended with the image read (the mode is established anew)
    void settings_read_finished();
    // the mode has ended already when these two come
    void settings_read_failed();
    void protocol_outdated();
    void pass_started();
    void pass_finished(Pass_End end);
    void missed_polls_changed(int count);
    void operation_started(const QString &name);
    void operation_finished(const QString &name, Operation_End end);
    void torn_down(Connection_Mode_Core::Teardown reason);

private:
    void set_state(State state);
    void start_settings_read();
    void schedule_pass(int hold_ms = 0);
    void start_pass();
    void start_next_operation();
    void operation_done(quint64 session, quint64 id, Operation_End end);
    // what follows a finished exchange: teardown, operation, settings read or the next pass
    void continue_at_boundary(int hold_ms = 0);
    void teardown(Teardown reason);

    Connection_Transport *transport;
    int missed_poll_limit;
    State current_state = State::Idle;
    quint64 current_session = 0;
    Epoch_Single_Shot gaps{this};   // a scheduled pass or start; moves on with every change
    Teardown ending = Teardown::Asked; // why the session ends, once it is pending
    quint64 operation_id = 0;
    bool pass_running = false;
    bool read_running = false;
    bool operation_running = false;
    bool settings_stale = false;
    // a settings read ended: a pass runs before any operation, so an operation follows the
    // live values (the clock, the newest event and test slots) of this session
    bool pass_due = false;
    bool stale_read_checks_version = true; // the next settings read checks the version first
    int missed_in_a_row = 0;
    qint64 pass_started_ms = 0;
    qint64 answered_pass_ms = -1;   // how long the last answered pass took; -1: none yet
    QQueue<Mode_Operation> queue;
    Mode_Operation running;
};
