/*
 * Builds the relay tab: a six-column table, one column per signal relay, that starts with no rows,
 * stretches its columns across the width and takes no editing, selection or focus.
 */
#include "parameters/Rele_Widget.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QTableWidget>

Rele_Widget::Rele_Widget(QWidget *parent) : QWidget(parent)
{
    table = new QTableWidget(0, 6);
    table->setHorizontalHeaderLabels({QStringLiteral("Реле 1"), QStringLiteral("Реле 2"),
                                      QStringLiteral("Реле 3"), QStringLiteral("Реле 4"),
                                      QStringLiteral("Реле 5"), QStringLiteral("Реле 6")});
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    // The grid gives the table the whole widget.
    QGridLayout *layout = new QGridLayout(this);
    layout->addWidget(table, 0, 0);
}

Rele_Widget::~Rele_Widget() = default;
