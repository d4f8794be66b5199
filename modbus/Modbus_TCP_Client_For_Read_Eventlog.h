#pragma once

#include <QWidget>

// Modbus TCP event log read.
class Modbus_TCP_Client_For_Read_Eventlog : public QWidget
{
    Q_OBJECT
public:
    explicit Modbus_TCP_Client_For_Read_Eventlog(QWidget *parent = nullptr);
    ~Modbus_TCP_Client_For_Read_Eventlog() override;
};
