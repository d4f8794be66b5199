/*
 * Builds the alarm tab's two-column table for level 1 and level 2 alarms; it starts with no rows
 * and takes no editing, selection or focus, so it only displays what is written into it.
 */
#include "parameters/Accidents_Widget.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QTableWidget>

Accidents_Widget::Accidents_Widget(QWidget *parent) : QWidget(parent)
{
    table = new QTableWidget(0, 2);
    table->setHorizontalHeaderLabels(
        {QStringLiteral("Аварии 1й степени"), QStringLiteral("Аварии 2й степени")});
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    QGridLayout *layout = new QGridLayout(this);
    layout->addWidget(table, 0, 0);
}

Accidents_Widget::~Accidents_Widget() = default;
