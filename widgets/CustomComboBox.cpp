#include "widgets/CustomComboBox.h"

#include <QWheelEvent>

CustomComboBox::CustomComboBox(QWidget *parent) : QComboBox(parent) {}

CustomComboBox::~CustomComboBox() = default;

void CustomComboBox::wheelEvent(QWheelEvent *event)
{
    // passed on to the parents, so a scroll area around the box scrolls
    event->ignore();
}
