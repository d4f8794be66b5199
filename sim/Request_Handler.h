#pragma once

#include "sim/Controller_Data.h"
#include "sim/Link_Limits.h"

#include <QByteArray>

// The controller's side of the Modbus exchange: one request PDU (function code first) in,
// one reply PDU out, plus the change of state. No transport, no faults.
//
//  function 4   input registers of the live blocks (the clock in registers 5 and 6)
//  function 3   the settings read image (0x5000, 887) and the session open (0x4000 x2)
//  function 16  the write image (0x3000, 881; staged) and the guarded groups:
//               0x4000 x6 close of the settings write, 0x4100 x5 clock,
//               0x4200 x4 battery-test and charge command, 0x4700 x4 contactor hand control
//  function 20  Read File Record, reference type 6
class Request_Handler
{
public:
    static constexpr int open_group = 0x4000;
    static constexpr int clock_group = 0x4100;
    static constexpr int battery_group = 0x4200;
    static constexpr int contactor_group = 0x4700;

    explicit Request_Handler(Controller_Data &data);

    // empty result: no answer at all (an empty request)
    QByteArray process(const QByteArray &request, const Link_Limits &limits);

    static QByteArray exception(quint8 function, quint8 code);

private:
    QByteArray read_registers(const QByteArray &request, const Link_Limits &limits);
    QByteArray write_registers(const QByteArray &request, const Link_Limits &limits);
    QByteArray read_records(const QByteArray &request, const Link_Limits &limits);

    bool password_matches(const QByteArray &data) const;
    quint16 input_value(int address) const;

    Controller_Data &data;
};
