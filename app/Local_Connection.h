#pragma once

#include <QWidget>

class QGridLayout;
class QPushButton;

// The Offline ("Автономно") sub-page of the connection page: connect and disconnect only.
class Local_Connection : public QWidget
{
    Q_OBJECT
public:
    explicit Local_Connection(QWidget *parent = nullptr);
    ~Local_Connection() override;

    QGridLayout *layout = nullptr;
    QPushButton *connect_button = nullptr;
    QPushButton *disconnect_button = nullptr;
};
