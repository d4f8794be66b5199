#include "settings/General_Monitoring.h"

#include <QPushButton>
#include <QVBoxLayout>

General_Monitoring::General_Monitoring(QWidget *parent) : QWidget(parent)
{
    revert_button = new QPushButton(QStringLiteral("Отменить"));
    revert_button->setEnabled(false);
    QVBoxLayout *layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(revert_button, 0, Qt::AlignLeft);
}

General_Monitoring::~General_Monitoring() = default;
