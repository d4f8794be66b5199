#include "app/Monitoring_Pass_Input_Widget.h"

#include <QGridLayout>
#include <QPushButton>
#include <QSpacerItem>

namespace {
QPushButton *panel_button(const QString &text)
{
    QPushButton *button = new QPushButton(text);
    button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    return button;
}
}

Monitoring_Pass_Input_Widget::Monitoring_Pass_Input_Widget(QWidget *parent) : QWidget(parent)
{
    apply_button = panel_button(QStringLiteral("Применить"));
    refresh_button = panel_button(QStringLiteral("Обновить"));
    cancel_all_button = panel_button(QStringLiteral("Отменить все"));
    save_file_button = panel_button(QStringLiteral("Сохранить в файл"));
    load_file_button = panel_button(QStringLiteral("Считать из файла"));
    pdf_export_button = panel_button(QStringLiteral("Экспорт в PDF"));

    QGridLayout *left = new QGridLayout;
    left->addWidget(save_file_button, 0, 2);
    left->addWidget(load_file_button, 0, 3);
    left->addWidget(pdf_export_button, 0, 4);
    left->addItem(new QSpacerItem(20, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 5);

    QGridLayout *right = new QGridLayout;
    right->addWidget(refresh_button, 0, 0);
    right->addItem(new QSpacerItem(150, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1);
    right->addWidget(cancel_all_button, 0, 2);
    right->addWidget(apply_button, 0, 3);

    QGridLayout *outer = new QGridLayout(this);
    outer->addLayout(left, 0, 1, Qt::AlignLeft);
    outer->addLayout(right, 0, 2, Qt::AlignRight);
}

Monitoring_Pass_Input_Widget::~Monitoring_Pass_Input_Widget() = default;
