#pragma once

// Size limits of one link. A USB frame carries its length in one byte (at most 255 bytes,
// so a reply PDU of at most 254 bytes), and the device takes a frame padded after its request;
// Modbus TCP keeps the protocol's 253-byte PDU, and its header gives the request's exact size,
// so a byte more than the function needs makes the request malformed.
struct Link_Limits
{
    int max_read_registers = 125;
    int max_write_registers = 123;
    int max_reply_pdu = 253;
    bool exact_request = true;

    static Link_Limits usb() { return {126, 124, 254, false}; }
    static Link_Limits tcp() { return {125, 123, 253, true}; }
};
