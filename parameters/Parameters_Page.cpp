#include "parameters/Parameters_Page.h"

#include "parameters/General_Parameters_Tab.h"

#include <QGridLayout>
#include <QTabWidget>

Parameters_Page::Parameters_Page(QWidget *parent) : QWidget(parent)
{
    page_grid = new QGridLayout;
    general_tab = new General_Parameters_Tab;
    tab_widget = new QTabWidget;
    tab_widget->addTab(general_tab, QStringLiteral("Общее"));
    page_grid->addWidget(tab_widget, 0, 0);
    setLayout(page_grid);
}

Parameters_Page::~Parameters_Page() = default;
