#include "parameters/Custom_Check_Box.h"

#include <QMouseEvent>

Custom_Check_Box::Custom_Check_Box(QWidget *parent) : QCheckBox(parent) {}

Custom_Check_Box::~Custom_Check_Box() = default;

void Custom_Check_Box::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    emit click_signal();
    setChecked(!isChecked());
}
