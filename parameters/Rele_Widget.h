#pragma once

#include <QWidget>

class QTableWidget;

// Tab "Сигнальные реле" of the alarm page: the active alarms routed to each signal relay.
class Rele_Widget : public QWidget
{
    Q_OBJECT
public:
    explicit Rele_Widget(QWidget *parent = nullptr);
    ~Rele_Widget() override;

    QTableWidget *table = nullptr;
};
