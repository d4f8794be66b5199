#include "settings/Accident_Masks_Widget.h"

#include <QPushButton>
#include <QVBoxLayout>

Accident_Masks_Widget::Accident_Masks_Widget(QWidget *parent) : QWidget(parent)
{
    revert_button = new QPushButton(QStringLiteral("Отменить"));
    revert_button->setEnabled(false);
    QVBoxLayout *layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(revert_button, 0, Qt::AlignLeft);
}

Accident_Masks_Widget::~Accident_Masks_Widget() = default;
