#pragma once

#include <QWidget>

// Hidden owner of the USB live-parameter poll and the block decoders.
class Read_Parameters_Block : public QWidget
{
    Q_OBJECT
public:
    explicit Read_Parameters_Block(QWidget *parent = nullptr);
    ~Read_Parameters_Block() override;
};
