#pragma once

#include <QWidget>

// Tab "Общее" of the parameters page: the live mimic of the plant.
class General_Parameters_Tab : public QWidget
{
    Q_OBJECT
public:
    explicit General_Parameters_Tab(QWidget *parent = nullptr);
    ~General_Parameters_Tab() override;

public slots:
    // the contactors tab's control mode: 0 automatic, 1 hand control
    void contactors_hand_change_block_slot(int mode_index);
};
