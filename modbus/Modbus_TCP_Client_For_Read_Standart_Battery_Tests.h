#pragma once

#include "journal/Test_Files.h"

#include <QWidget>

class Connection_Mode;

// Modbus TCP read of the standard battery-test records: the face of the mode's test read.
// Its signal comes when the mode's read of its kind of tests has ended; the mode runs it.
class Modbus_TCP_Client_For_Read_Standart_Battery_Tests : public QWidget
{
    Q_OBJECT
public:
    Modbus_TCP_Client_For_Read_Standart_Battery_Tests(Connection_Mode *mode,
                                                      QWidget *parent = nullptr);
    ~Modbus_TCP_Client_For_Read_Standart_Battery_Tests() override;

signals:
    void general_information_read_finish();

protected:
    Modbus_TCP_Client_For_Read_Standart_Battery_Tests(Connection_Mode *mode, Test_Files::Kind kind,
                                                      QWidget *parent);
};
