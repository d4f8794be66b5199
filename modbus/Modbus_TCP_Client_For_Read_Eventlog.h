#pragma once

#include <QWidget>

class Connection_Mode;

// Modbus TCP event log read: the face of the mode's event log read.
// Its signal comes when the mode's machine has ended; the mode runs it.
class Modbus_TCP_Client_For_Read_Eventlog : public QWidget
{
    Q_OBJECT
public:
    Modbus_TCP_Client_For_Read_Eventlog(Connection_Mode *mode, QWidget *parent = nullptr);
    ~Modbus_TCP_Client_For_Read_Eventlog() override;

signals:
    void all_read_finish();
};
