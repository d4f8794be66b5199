#pragma once

#include <QWidget>

// Hidden owner of the USB settings write, the editable settings record and the write flags.
class Write_Settings_Block : public QWidget
{
    Q_OBJECT
public:
    explicit Write_Settings_Block(QWidget *parent = nullptr);
    ~Write_Settings_Block() override;
};
