#include "parameters/Accidents_And_Events_Widget.h"

#include "parameters/Accidents_Widget.h"

#include <QGridLayout>
#include <QTabWidget>
#include <QTableWidget>

Accidents_And_Events_Widget::Accidents_And_Events_Widget(QWidget *parent) : QWidget(parent)
{
    accidents_widget = new Accidents_Widget;
    tabs = new QTabWidget;
    tabs->addTab(accidents_widget, QStringLiteral("Аварии"));
    QGridLayout *layout = new QGridLayout(this);
    layout->addWidget(tabs, 0, 0);
}

Accidents_And_Events_Widget::~Accidents_And_Events_Widget() = default;

int Accidents_And_Events_Widget::active_alarm_rows() const
{
    return accidents_widget->table->rowCount();
}
