/*
 * Declares a QWidget subclass holding only a parent constructor and an overriding destructor.
 */
#pragma once

#include <QWidget>

// SNMP live-parameter poll.
class SNMP_Client_For_Read_Parameters : public QWidget
{
    Q_OBJECT
public:
    explicit SNMP_Client_For_Read_Parameters(QWidget *parent = nullptr);
    ~SNMP_Client_For_Read_Parameters() override;
};
