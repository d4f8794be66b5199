#pragma once

#include <QWidget>

class Read_Parameters_Block;

// Modbus TCP live-parameter poll: the face of the mode's poll pass.
// Its signal comes when the mode's machine has ended; the mode runs it.
class Modbus_TCP_Client_For_Read_Parameters : public QWidget
{
    Q_OBJECT
public:
    Modbus_TCP_Client_For_Read_Parameters(Read_Parameters_Block *poll, QWidget *parent = nullptr);
    ~Modbus_TCP_Client_For_Read_Parameters() override;

signals:
    void step_read_finish();
    void all_read_finish();
};
