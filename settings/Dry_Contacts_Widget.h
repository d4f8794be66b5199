#pragma once

#include <QWidget>

class QPushButton;

// Settings tab "Сухие контакты".
class Dry_Contacts_Widget : public QWidget
{
    Q_OBJECT
public:
    explicit Dry_Contacts_Widget(QWidget *parent = nullptr);
    ~Dry_Contacts_Widget() override;

    QPushButton *revert_button = nullptr; // "Отменить"
};
