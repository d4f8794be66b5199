#pragma once

#include <QWidget>

class QPushButton;

// Monitoring tab "SNMP": the controller's SNMP agent.
class SNMP_Monitoring_Widget : public QWidget
{
    Q_OBJECT
public:
    explicit SNMP_Monitoring_Widget(QWidget *parent = nullptr);
    ~SNMP_Monitoring_Widget() override;

    QPushButton *revert_button = nullptr; // "Отменить"
};
