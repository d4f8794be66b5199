#pragma once

#include <QWidget>

// Modbus TCP clock write.
class Modbus_TCP_Set_Time_object : public QWidget
{
    Q_OBJECT
public:
    explicit Modbus_TCP_Set_Time_object(QWidget *parent = nullptr);
    ~Modbus_TCP_Set_Time_object() override;
};
