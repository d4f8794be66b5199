/*
 * The constructor does nothing beyond passing the parent to QWidget; the destructor is defaulted.
 */
#include "snmp/SNMP_Client_For_Read_Short_Battery_Tests.h"

SNMP_Client_For_Read_Short_Battery_Tests::SNMP_Client_For_Read_Short_Battery_Tests(QWidget *parent) : QWidget(parent) {}

SNMP_Client_For_Read_Short_Battery_Tests::~SNMP_Client_For_Read_Short_Battery_Tests() = default;
