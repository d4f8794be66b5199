#pragma once

#include <QWidget>

class QTableWidget;

// Tab "Аварии" of the alarm page: the active alarms of level 1 and level 2.
class Accidents_Widget : public QWidget
{
    Q_OBJECT
public:
    explicit Accidents_Widget(QWidget *parent = nullptr);
    ~Accidents_Widget() override;

    QTableWidget *table = nullptr;
};
