#pragma once

#include <QWidget>

// Modbus TCP battery-test and equalizing-charge command.
class Modbus_TCP_AB_work_object : public QWidget
{
    Q_OBJECT
public:
    explicit Modbus_TCP_AB_work_object(QWidget *parent = nullptr);
    ~Modbus_TCP_AB_work_object() override;
};
