/*
 * Declares a QWidget subclass with only a parent constructor and destructor.
 */
#pragma once

#include <QWidget>

// SNMP contactor hand control.
class SNMP_Contactors_Control : public QWidget
{
    Q_OBJECT
public:
    explicit SNMP_Contactors_Control(QWidget *parent = nullptr);
    ~SNMP_Contactors_Control() override;
};
