#pragma once

#include <QString>
#include <QWidget>

// SNMP read of the control points of one standard battery test.
class SNMP_Client_For_Read_Standart_Battery_Tests_Points : public QWidget
{
    Q_OBJECT
public:
    explicit SNMP_Client_For_Read_Standart_Battery_Tests_Points(QWidget *parent = nullptr);
    ~SNMP_Client_For_Read_Standart_Battery_Tests_Points() override;

    QString test_number; // "1" to "4"
};
