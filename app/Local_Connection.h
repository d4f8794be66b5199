#pragma once

#include "app/Connect_Buttons_Page.h"

// The Offline ("Автономно") sub-page of the connection page.
class Local_Connection : public Connect_Buttons_Page
{
    Q_OBJECT
public:
    explicit Local_Connection(QWidget *parent = nullptr) : Connect_Buttons_Page(parent) {}
};
