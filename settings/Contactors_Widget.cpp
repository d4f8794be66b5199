#include "settings/Contactors_Widget.h"

#include "app/CustomComboBox.h"

#include <QGridLayout>
#include <QPushButton>

Contactors_Widget::Contactors_Widget(QWidget *parent) : QWidget(parent)
{
    mode_combo = new CustomComboBox;
    mode_combo->addItems({QStringLiteral("Автоматический"), QStringLiteral("Ручной")});
    revert_button = new QPushButton(QStringLiteral("Отменить"));
    revert_button->setEnabled(false);

    QGridLayout *layout = new QGridLayout(this);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(mode_combo, 0, 1);
    layout->setRowStretch(1, 1);
    layout->addWidget(revert_button, 2, 0, Qt::AlignLeft);
}

Contactors_Widget::~Contactors_Widget() = default;
