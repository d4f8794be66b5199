#pragma once

// Size limits of one link. A USB frame carries its length in one byte (at most 255 bytes,
// so a reply PDU of at most 254 bytes); Modbus TCP keeps the protocol's 253-byte PDU.
struct Link_Limits
{
    int max_read_registers = 125;
    int max_write_registers = 123;
    int max_reply_pdu = 253;

    static Link_Limits usb() { return {126, 124, 254}; }
    static Link_Limits tcp() { return {125, 123, 253}; }
};
