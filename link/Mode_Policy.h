#pragma once

#include "link/Link_Kind.h"
#include "link/Register_Request.h"

// What sets one transport's connection mode apart from another's.
struct Mode_Policy
{
    Link_Kind kind = Link_Kind::Usb;
    // passes missed in a row that the link still bears; one more ends the session
    int missed_poll_limit = 10;
    // registers of a control-point test record
    int point_registers = Register_Request::point_record_registers;
    // a battery command or a contactor change unanswered after this long is lost (0: the
    // link's own bound)
    int command_give_up_ms = 11000;
    // a step of the settings write unanswered after this long is lost (0: the link's own bound)
    int settings_write_give_up_ms = 0;
    // the pause between two steps of every chain and between two passes; the link's own pause
    // before each request comes on top
    int step_gap_ms = 10;
    // the exchange counter counts the chunk reads of the long live blocks
    bool count_chunk_reads = true;
    // a session ended by a link that stopped answering is told with the no-answer box
    bool report_link_lost = false;
    // after a settings write, clock set or battery command has been answered, the settings are
    // read again this much later
    int guarded_write_settle_ms = 0;
    // writes and commands carry the monitoring password: it is asked for, and the clock and the
    // commands are confirmed, before they go out
    bool monitoring_password = true;
    // a settings write sets each changed setting on its own (the set requests the forms build
    // against the settings as last read) instead of writing the register image: an apply is
    // asked for only when something changed, with no write flags
    bool settings_write_by_object = false;
    // the settings read that "Обновить" asks for checks the protocol version first
    bool refresh_checks_version = true;

    // the Modbus TCP mode's settling time, read as a mode is built (a test may shorten it)
    static inline int modbus_tcp_settle_ms = 500;

    static Mode_Policy usb() { return Mode_Policy(); }

    // every request has a connection of its own and a 10 ms pause before it (the link's); the
    // first pass without an answer ends the session, with the no-answer box
    static Mode_Policy modbus_tcp()
    {
        Mode_Policy p;
        p.kind = Link_Kind::Modbus_Tcp;
        p.missed_poll_limit = 0;
        p.point_registers = 13;
        p.command_give_up_ms = 0;
        p.settings_write_give_up_ms = 45000;
        p.step_gap_ms = 0;
        p.count_chunk_reads = false;
        p.report_link_lost = true;
        p.guarded_write_settle_ms = modbus_tcp_settle_ms;
        p.refresh_checks_version = false;
        return p;
    }

    // a walk that got no answer has waited out the tools' own time-out and retries: the first
    // pass without an answer ends the session
    static Mode_Policy snmp()
    {
        Mode_Policy p;
        p.kind = Link_Kind::Snmp;
        p.missed_poll_limit = 0;
        p.report_link_lost = true;
        // the write community or the v3 credentials of the connection page authorise a write
        p.monitoring_password = false;
        p.settings_write_by_object = true;
        return p;
    }
};
