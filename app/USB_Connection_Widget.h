#pragma once

#include <QWidget>

class QGridLayout;
class QPushButton;

// The USB sub-page of the connection page: connect and disconnect only.
class USB_Connection_Widget : public QWidget
{
    Q_OBJECT
public:
    explicit USB_Connection_Widget(QWidget *parent = nullptr);
    ~USB_Connection_Widget() override;

    QGridLayout *layout = nullptr;
    QPushButton *connect_button = nullptr;
    QPushButton *disconnect_button = nullptr;
};
