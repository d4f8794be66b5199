#include "journal/Battery_Tests_Settings.h"

#include <QPushButton>
#include <QVBoxLayout>

Battery_Tests_Settings::Battery_Tests_Settings(QWidget *parent) : QWidget(parent)
{
    revert_button = new QPushButton(QStringLiteral("Отменить"));
    revert_button->setEnabled(false);
    QVBoxLayout *layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(revert_button, 0, Qt::AlignLeft);
}

Battery_Tests_Settings::~Battery_Tests_Settings() = default;
