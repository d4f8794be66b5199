#include "settings/Dry_Contacts_Widget.h"

#include <QPushButton>
#include <QVBoxLayout>

Dry_Contacts_Widget::Dry_Contacts_Widget(QWidget *parent) : QWidget(parent)
{
    revert_button = new QPushButton(QStringLiteral("Отменить"));
    revert_button->setEnabled(false);
    QVBoxLayout *layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(revert_button, 0, Qt::AlignLeft);
}

Dry_Contacts_Widget::~Dry_Contacts_Widget() = default;
