/*
 * Builds the battery tests page as one tab widget holding the settings form and the two result
 * windows. The result windows go into frameless, resizable scroll areas. Their accessible names
 * are set after the tab widget already holds them.
 */
#include "journal/Battery_Tests_Page.h"

#include "journal/Battery_Tests_Settings.h"
#include "journal/Short_Tests_Window.h"
#include "journal/Tests_Window.h"
#include "widgets/Accessible_Names.h"

#include <QGridLayout>
#include <QScrollArea>
#include <QTabWidget>

namespace {

// a result window larger than the page scrolls
QScrollArea *scrolled(QWidget *window)
{
    QScrollArea *area = new QScrollArea;
    // A window smaller than the area is stretched to fill it, and a larger one brings up scroll
    // bars instead of being squeezed.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(window);
    return area;
}

}

Battery_Tests_Page::Battery_Tests_Page(QWidget *parent) : QWidget(parent)
{
    QGridLayout *layout = new QGridLayout;
    settings_widget = new Battery_Tests_Settings;
    tests_window = new Tests_Window;
    short_tests_window = new Short_Tests_Window;
    tab_widget = new QTabWidget;
    // The settings tab is added first so that it is tab 0, the index that settings_tab_active in
    // the page assumes.
    tab_widget->addTab(settings_widget, QStringLiteral("Настройки/Управление"));
    tab_widget->addTab(scrolled(tests_window), QStringLiteral("Стандартные батарейные тесты"));
    tab_widget->addTab(scrolled(short_tests_window), QStringLiteral("Короткие батарейные тесты"));
    layout->addWidget(tab_widget, 0, 0);
    // "Сохранить" beside each save button names it
    Accessible_Names::name_by_labels(tests_window);
    Accessible_Names::name_by_labels(short_tests_window);
    setLayout(layout);
}

Battery_Tests_Page::~Battery_Tests_Page() = default;
