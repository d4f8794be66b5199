#pragma once

#include <QWidget>

class Connection_Mode;

// Modbus TCP settings write: the face of the mode's settings write.
// Its signal comes when the mode's machine has ended; the mode runs it.
class Modbus_TCP_Client_For_Write_Settings : public QWidget
{
    Q_OBJECT
public:
    Modbus_TCP_Client_For_Write_Settings(Connection_Mode *mode, QWidget *parent = nullptr);
    ~Modbus_TCP_Client_For_Write_Settings() override;

signals:
    void all_settings_write_finish_signal();
};
