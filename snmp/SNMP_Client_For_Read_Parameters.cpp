/*
 * The constructor only hands the parent to QWidget; the destructor is the default one.
 */
#include "snmp/SNMP_Client_For_Read_Parameters.h"

SNMP_Client_For_Read_Parameters::SNMP_Client_For_Read_Parameters(QWidget *parent) : QWidget(parent) {}

SNMP_Client_For_Read_Parameters::~SNMP_Client_For_Read_Parameters() = default;
