#pragma once

#include <QWidget>

class Connection_Mode;

// Modbus TCP battery-test and equalizing-charge command: the face of the mode's command.
// Its signal comes when the mode's machine has ended; the mode runs it.
class Modbus_TCP_AB_work_object : public QWidget
{
    Q_OBJECT
public:
    Modbus_TCP_AB_work_object(Connection_Mode *mode, QWidget *parent = nullptr);
    ~Modbus_TCP_AB_work_object() override;

signals:
    void ab_work_finish();
};
