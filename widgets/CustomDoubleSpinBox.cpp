#include "widgets/CustomDoubleSpinBox.h"

#include <QWheelEvent>

CustomDoubleSpinBox::CustomDoubleSpinBox(QWidget *parent) : QDoubleSpinBox(parent) {}

CustomDoubleSpinBox::~CustomDoubleSpinBox() = default;

void CustomDoubleSpinBox::wheelEvent(QWheelEvent *event)
{
    // passed on to the parents, so a scroll area around the box scrolls
    event->ignore();
}
