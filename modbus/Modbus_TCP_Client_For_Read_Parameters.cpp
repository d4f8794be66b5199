/*
 * A widget that only forwards the poll block's signals: each finished step as step_read_finish(),
 * and the end of the whole read as all_read_finish().
 */
#include "modbus/Modbus_TCP_Client_For_Read_Parameters.h"

#include "parameters/Read_Parameters_Block.h"

Modbus_TCP_Client_For_Read_Parameters::Modbus_TCP_Client_For_Read_Parameters(Read_Parameters_Block *poll, QWidget *parent) : QWidget(parent)
{
    connect(poll, &Read_Parameters_Block::step_finished, this,
            &Modbus_TCP_Client_For_Read_Parameters::step_read_finish);
    connect(poll, &Read_Parameters_Block::read_all_parameters_finish, this,
            &Modbus_TCP_Client_For_Read_Parameters::all_read_finish);
}

Modbus_TCP_Client_For_Read_Parameters::~Modbus_TCP_Client_For_Read_Parameters() = default;
