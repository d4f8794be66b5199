#pragma once

#include "sim/Sim_Link.h"

#include <QString>

// One fault switch: which requests it hits and what it does to them.
//
// Text form: "<link> <function> <address> <action> [<times>]"
//   link      usb, tcp or any
//   function  a function code (decimal or 0x hex) or *
//   address   start register (functions 3, 4, 16) or file number (function 20): a value,
//             a range lo-hi, or *
//   action    silent           the request is lost: not processed, no answer
//             slow:<ms>        processed at once, answered <ms> later
//             exception:<code> not processed, answered with this exception code
//             wrong_echo       processed, answered for another start or count
//             short[:<bytes>]  processed, the reply PDU cut to <bytes> (default: half)
//             header_only      processed, only the header of the reply goes out (Modbus TCP:
//                              the 7-byte MBAP header of the whole reply; USB: its length byte)
//                              and the connection stays open
//             close            not processed, the connection is closed
//   times     how many matching requests it hits before it goes away (default: all)
class Fault_Rule
{
public:
    enum class Link_Match { usb, tcp, any };
    enum class Action { silent, slow, exception, wrong_echo, short_reply, header_only, close };

    static bool parse(const QString &text, Fault_Rule *rule, QString *error);
    QString text() const;

    bool matches(Sim_Link link, int function, int address) const;
    // same link, function and address: a new rule replaces the old one
    bool same_target(const Fault_Rule &other) const;

    Link_Match link = Link_Match::any;
    int function = -1;        // -1: any
    int address_low = -1;     // -1: any
    int address_high = -1;
    Action action = Action::silent;
    int parameter = 0;        // ms, exception code or kept bytes (0: half)
    int remaining = -1;       // -1: unlimited
};
