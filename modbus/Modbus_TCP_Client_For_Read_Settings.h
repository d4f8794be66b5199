#pragma once

#include <QWidget>

// Modbus TCP protocol-version check and settings read.
class Modbus_TCP_Client_For_Read_Settings : public QWidget
{
    Q_OBJECT
public:
    explicit Modbus_TCP_Client_For_Read_Settings(QWidget *parent = nullptr);
    ~Modbus_TCP_Client_For_Read_Settings() override;
};
