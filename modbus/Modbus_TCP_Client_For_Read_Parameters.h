#pragma once

#include <QWidget>

// Modbus TCP live-parameter poll.
class Modbus_TCP_Client_For_Read_Parameters : public QWidget
{
    Q_OBJECT
public:
    explicit Modbus_TCP_Client_For_Read_Parameters(QWidget *parent = nullptr);
    ~Modbus_TCP_Client_For_Read_Parameters() override;
};
