/*
 * Forwards the mode's tests_ended() as general_information_read_finish() for one kind of tests,
 * fixed at construction; the ends of reads of other kinds are ignored.
 */
#include "modbus/Modbus_TCP_Client_For_Read_Standart_Battery_Tests.h"

#include "link/Connection_Mode.h"

// The public constructor takes the standard kind; a subclass passes its own kind through the
// protected constructor.
Modbus_TCP_Client_For_Read_Standart_Battery_Tests::Modbus_TCP_Client_For_Read_Standart_Battery_Tests(
    Connection_Mode *mode, QWidget *parent)
    : Modbus_TCP_Client_For_Read_Standart_Battery_Tests(mode, Test_Files::Kind::Standard, parent)
{
}

Modbus_TCP_Client_For_Read_Standart_Battery_Tests::Modbus_TCP_Client_For_Read_Standart_Battery_Tests(
    Connection_Mode *mode, Test_Files::Kind kind, QWidget *parent)
    : QWidget(parent)
{
    connect(mode, &Connection_Mode::tests_ended, this, [this, kind](Test_Files::Kind read) {
        if (read == kind)
            emit general_information_read_finish();
    });
}

Modbus_TCP_Client_For_Read_Standart_Battery_Tests::~Modbus_TCP_Client_For_Read_Standart_Battery_Tests() =
    default;
