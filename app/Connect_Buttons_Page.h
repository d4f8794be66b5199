#pragma once

#include <QWidget>

class QGridLayout;
class QPushButton;

// A connection sub-page that holds only "Подключиться" and "Отключиться" (USB, offline).
class Connect_Buttons_Page : public QWidget
{
    Q_OBJECT
public:
    explicit Connect_Buttons_Page(QWidget *parent = nullptr);
    ~Connect_Buttons_Page() override;

    QGridLayout *layout = nullptr;
    QPushButton *connect_button = nullptr;
    QPushButton *disconnect_button = nullptr;
};
