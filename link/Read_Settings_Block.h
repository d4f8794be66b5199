#pragma once

#include <QWidget>

// Hidden owner of the USB settings read and of the settings image as last read.
class Read_Settings_Block : public QWidget
{
    Q_OBJECT
public:
    explicit Read_Settings_Block(QWidget *parent = nullptr);
    ~Read_Settings_Block() override;
};
