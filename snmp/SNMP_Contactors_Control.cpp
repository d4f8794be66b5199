/*
 * The constructor only hands the parent to QWidget; the destructor is defaulted.
 */
#include "snmp/SNMP_Contactors_Control.h"

SNMP_Contactors_Control::SNMP_Contactors_Control(QWidget *parent) : QWidget(parent) {}

SNMP_Contactors_Control::~SNMP_Contactors_Control() = default;
