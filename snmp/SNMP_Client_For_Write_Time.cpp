/*
 * The constructor only passes the parent to QWidget; the destructor is defaulted.
 */
#include "snmp/SNMP_Client_For_Write_Time.h"

SNMP_Client_For_Write_Time::SNMP_Client_For_Write_Time(QWidget *parent) : QWidget(parent) {}

SNMP_Client_For_Write_Time::~SNMP_Client_For_Write_Time() = default;
