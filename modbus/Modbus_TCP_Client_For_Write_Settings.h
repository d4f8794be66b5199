#pragma once

#include <QWidget>

// Modbus TCP settings write.
class Modbus_TCP_Client_For_Write_Settings : public QWidget
{
    Q_OBJECT
public:
    explicit Modbus_TCP_Client_For_Write_Settings(QWidget *parent = nullptr);
    ~Modbus_TCP_Client_For_Write_Settings() override;
};
