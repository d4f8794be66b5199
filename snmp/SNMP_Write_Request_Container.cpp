/*
 * The constructor only passes the parent to QWidget; the destructor is defaulted.
 */
#include "snmp/SNMP_Write_Request_Container.h"

SNMP_Write_Request_Container::SNMP_Write_Request_Container(QWidget *parent) : QWidget(parent) {}

SNMP_Write_Request_Container::~SNMP_Write_Request_Container() = default;
