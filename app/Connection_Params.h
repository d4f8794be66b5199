#pragma once

#include <QString>

// Last addresses and ports typed on the connection page.
struct Connection_Params {
    QString modbus_address;
    QString modbus_port;
    QString snmp_address;
    QString snmp_port;
};
