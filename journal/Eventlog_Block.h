#pragma once

#include <QWidget>

// The event log page (page 3 of the main window).
class Eventlog_Block : public QWidget
{
    Q_OBJECT
public:
    explicit Eventlog_Block(QWidget *parent = nullptr);
    ~Eventlog_Block() override;
};
