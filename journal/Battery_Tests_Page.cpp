#include "journal/Battery_Tests_Page.h"

#include "journal/Battery_Tests_Settings.h"

#include <QGridLayout>
#include <QTabWidget>

Battery_Tests_Page::Battery_Tests_Page(QWidget *parent) : QWidget(parent)
{
    QGridLayout *layout = new QGridLayout;
    settings_widget = new Battery_Tests_Settings;
    tab_widget = new QTabWidget;
    tab_widget->addTab(settings_widget, QStringLiteral("Настройки/Управление"));
    layout->addWidget(tab_widget, 0, 0);
    setLayout(layout);
}

Battery_Tests_Page::~Battery_Tests_Page() = default;
