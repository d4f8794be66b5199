/*
 * The constructor only passes the parent to QWidget and leaves test_number empty; the destructor
 * is the default one.
 */
#include "snmp/SNMP_Client_For_Read_Standart_Battery_Tests_Points.h"

SNMP_Client_For_Read_Standart_Battery_Tests_Points::
    SNMP_Client_For_Read_Standart_Battery_Tests_Points(QWidget *parent)
    : QWidget(parent)
{
}

SNMP_Client_For_Read_Standart_Battery_Tests_Points::
    ~SNMP_Client_For_Read_Standart_Battery_Tests_Points() = default;
