#pragma once

#include <QWidget>

class QPushButton;

// Settings tab "ДЗУ": the rectifier modules.
class DZU_Widget : public QWidget
{
    Q_OBJECT
public:
    explicit DZU_Widget(QWidget *parent = nullptr);
    ~DZU_Widget() override;

    QPushButton *revert_button = nullptr; // "Отменить"
};
