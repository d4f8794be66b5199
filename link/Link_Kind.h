#pragma once

#include <QMetaType>

// The way the program reaches the controller: what a connection runs over, and where what a
// reader delivered was read.
enum class Link_Kind { None, Usb, Modbus_Tcp, Snmp, Offline };

Q_DECLARE_METATYPE(Link_Kind)
