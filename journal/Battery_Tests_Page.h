#pragma once

#include <QWidget>

class Battery_Tests_Settings;
class QTabWidget;
class Short_Tests_Window;
class Tests_Window;

// Page 4 of the main window: the battery-test settings and commands, the four latest standard
// tests with their control points and the four latest short tests, one tab each. The two result
// tabs scroll: four result boxes are wider than the window at its default size.
class Battery_Tests_Page : public QWidget
{
    Q_OBJECT
public:
    explicit Battery_Tests_Page(QWidget *parent = nullptr);
    ~Battery_Tests_Page() override;

    Battery_Tests_Settings *settings_widget = nullptr;
    Tests_Window *tests_window = nullptr;
    Short_Tests_Window *short_tests_window = nullptr;
    QTabWidget *tab_widget = nullptr;
    // true while the settings tab (tab 0) is the current tab; the settings dock follows it
    bool settings_tab_active = true;
};
