#pragma once

#include <QWidget>

class Connection_Mode;

// Modbus TCP clock set: the face of the mode's clock write.
// Its signal comes when the mode's machine has ended; the mode runs it.
class Modbus_TCP_Set_Time_object : public QWidget
{
    Q_OBJECT
public:
    Modbus_TCP_Set_Time_object(Connection_Mode *mode, QWidget *parent = nullptr);
    ~Modbus_TCP_Set_Time_object() override;

signals:
    void set_time_finish();
};
