/*
 * The constructor only passes the parent to QWidget; the destructor is defaulted.
 */
#include "snmp/SNMP_Client_For_Read_Eventlog.h"

SNMP_Client_For_Read_Eventlog::SNMP_Client_For_Read_Eventlog(QWidget *parent) : QWidget(parent) {}

SNMP_Client_For_Read_Eventlog::~SNMP_Client_For_Read_Eventlog() = default;
