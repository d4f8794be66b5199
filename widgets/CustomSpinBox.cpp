#include "widgets/CustomSpinBox.h"

#include <QWheelEvent>

CustomSpinBox::CustomSpinBox(QWidget *parent) : QSpinBox(parent) {}

CustomSpinBox::~CustomSpinBox() = default;

void CustomSpinBox::wheelEvent(QWheelEvent *event)
{
    // passed on to the parents, so a scroll area around the box scrolls
    event->ignore();
}
