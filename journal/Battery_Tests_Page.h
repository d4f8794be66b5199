#pragma once

#include <QWidget>

class Battery_Tests_Settings;
class QTabWidget;

// Page 4 of the main window: battery-test settings and commands, and the stored test results.
class Battery_Tests_Page : public QWidget
{
    Q_OBJECT
public:
    explicit Battery_Tests_Page(QWidget *parent = nullptr);
    ~Battery_Tests_Page() override;

    Battery_Tests_Settings *settings_widget = nullptr;
    QTabWidget *tab_widget = nullptr;
    // true while the settings tab (tab 0) is the current tab; the settings dock follows it
    bool settings_tab_active = true;
};
