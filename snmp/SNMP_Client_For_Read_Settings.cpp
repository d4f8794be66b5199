/*
 * The constructor only passes the parent to QWidget; the destructor is defaulted.
 */
#include "snmp/SNMP_Client_For_Read_Settings.h"

SNMP_Client_For_Read_Settings::SNMP_Client_For_Read_Settings(QWidget *parent) : QWidget(parent) {}

SNMP_Client_For_Read_Settings::~SNMP_Client_For_Read_Settings() = default;
