/*
 * The constructor only hands the parent to QWidget; the destructor is defaulted.
 */
#include "snmp/SNMP_Write_Request_Control.h"

SNMP_Write_Request_Control::SNMP_Write_Request_Control(QWidget *parent) : QWidget(parent) {}

SNMP_Write_Request_Control::~SNMP_Write_Request_Control() = default;
