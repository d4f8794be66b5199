#pragma once

#include "app/MainWindow.h"

#include <QString>
#include <functional>

// The main window as the engineer sees it after a settings read: at its default size, offline,
// the scenario's settings in every form.
class Window_Views
{
public:
    Window_Views();

    // visits every view of the window: each page, and on it each tab and each sub-page of its
    // tab widgets and stacks; name says which ("Настройки / АБ")
    void for_each_view(const std::function<void(const QString &name)> &visit);

    MainWindow window;
};
