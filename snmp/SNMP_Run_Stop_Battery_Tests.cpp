/*
 * The constructor only passes the parent to QWidget; the destructor is defaulted.
 */
#include "snmp/SNMP_Run_Stop_Battery_Tests.h"

SNMP_Run_Stop_Battery_Tests::SNMP_Run_Stop_Battery_Tests(QWidget *parent) : QWidget(parent) {}

SNMP_Run_Stop_Battery_Tests::~SNMP_Run_Stop_Battery_Tests() = default;
