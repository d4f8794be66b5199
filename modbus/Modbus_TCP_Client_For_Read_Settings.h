#pragma once

#include <QWidget>

class Settings_Read;

// Modbus TCP protocol-version check and settings read: the face of the mode's settings read.
// Its signal comes when the mode's machine has ended; the mode runs it.
class Modbus_TCP_Client_For_Read_Settings : public QWidget
{
    Q_OBJECT
public:
    Modbus_TCP_Client_For_Read_Settings(Settings_Read *settings_read, QWidget *parent = nullptr);
    ~Modbus_TCP_Client_For_Read_Settings() override;

signals:
    void segment_read_finish();
    void settings_read_finish();
};
