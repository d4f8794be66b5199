#pragma once

#include <QWidget>

class QPushButton;

// Tab "Настройки/Управление" of the battery tests page: the battery-test settings and commands.
class Battery_Tests_Settings : public QWidget
{
    Q_OBJECT
public:
    explicit Battery_Tests_Settings(QWidget *parent = nullptr);
    ~Battery_Tests_Settings() override;

    QPushButton *revert_button = nullptr; // "Отменить"
    quint16 two_v_element_count = 0;      // 2 V elements per battery group

signals:
    // the element count changed: the end-voltage ranges follow it
    void two_v_elements_update();
};
