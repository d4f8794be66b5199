/*
 * Declares the Modbus TCP connection sub-page. Its layout, labels, fields and buttons are public
 * pointers, null until the constructor creates them, so the owner reads and wires them directly.
 */
#pragma once

#include <QWidget>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// Modbus TCP sub-page of the connection page: the controller's address and port.
class Modbus_Connection_Widget : public QWidget
{
    Q_OBJECT
public:
    explicit Modbus_Connection_Widget(QWidget *parent = nullptr);
    ~Modbus_Connection_Widget() override;

    static QString default_address();

    QGridLayout *layout = nullptr;
    QLabel *ip_label = nullptr;
    QLineEdit *ip_edit = nullptr;
    QLabel *port_label = nullptr;
    QLineEdit *port_edit = nullptr;
    QLabel *port_hint_label = nullptr;
    QPushButton *connect_button = nullptr;
    QPushButton *disconnect_button = nullptr;
};
