#pragma once

#include "app/Connect_Buttons_Page.h"

// The USB sub-page of the connection page.
class USB_Connection_Widget : public Connect_Buttons_Page
{
    Q_OBJECT
public:
    explicit USB_Connection_Widget(QWidget *parent = nullptr) : Connect_Buttons_Page(parent) {}
};
