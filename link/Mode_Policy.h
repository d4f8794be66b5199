#pragma once

#include "link/Link_Kind.h"
#include "link/Register_Request.h"

// What sets one register transport's connection mode apart from another's.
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

    static Mode_Policy usb() { return Mode_Policy(); }

    // a walk that got no answer has waited out the tools' own time-out and retries: the first
    // pass without an answer ends the session
    static Mode_Policy snmp()
    {
        Mode_Policy p;
        p.kind = Link_Kind::Snmp;
        p.missed_poll_limit = 0;
        return p;
    }
};
