/*
 * Builds the parameters page as four tabs in a grid, passes the model and settings to each tab in
 * bind, and after each settings read switches the cell monitor view to match the settings.
 */
#include "parameters/Parameters_Page.h"

#include "parameters/BMS_One_Element.h"
#include "parameters/BMS_Tab.h"
#include "parameters/DZU_Tab.h"
#include "parameters/General_Parameters_Tab.h"
#include "parameters/Live_Settings.h"
#include "parameters/SKEB_Tab.h"

#include "widgets/Hidden_Subtree_Lock.h"

#include <QGridLayout>
#include <QTabWidget>

Parameters_Page::Parameters_Page(QWidget *parent) : QWidget(parent)
{
    page_grid = new QGridLayout;
    general_tab = new General_Parameters_Tab;
    dzu_tab = new DZU_Tab;
    skeb_tab = new SKEB_Tab;
    bms_tab = new BMS_Tab;
    tab_widget = new QTabWidget;
    // addTab gives each tab to the tab widget as a child, and setLayout below puts the whole tree
    // under this page.
    tab_widget->addTab(general_tab, QStringLiteral("Общее"));
    tab_widget->addTab(dzu_tab, QStringLiteral("ДЗУ"));
    tab_widget->addTab(skeb_tab, QStringLiteral("СКЭБ"));
    tab_widget->addTab(bms_tab, QStringLiteral("BMS"));
    // the cell walls of the battery monitors are most of the page's widgets: disabled while
    // off screen, a locked page passes over them
    Hidden_Subtree_Lock::attach(skeb_tab, skeb_tab->scroll_content);
    Hidden_Subtree_Lock::attach(bms_tab, bms_tab->scroll_content);
    page_grid->addWidget(tab_widget, 0, 0);
    setLayout(page_grid);
}

Parameters_Page::~Parameters_Page() = default;

void Parameters_Page::bind(const Live_Values_Model *model, const Settings_File_Image *settings,
                           const QComboBox *contactor_mode_combo)
{
    // Only the general tab also receives the contactor mode combo. The other three get just the
    // model and the settings.
    general_tab->bind(model, settings, contactor_mode_combo);
    dzu_tab->bind(model, settings);
    skeb_tab->bind(model, settings);
    bms_tab->bind(model, settings);
}

void Parameters_Page::follow_settings(const Settings_File_Image &settings)
{
    // Taken from bit 4 of the battery flags in the settings just read.
    const bool cell_monitor = Live_Settings::cell_monitor_on(settings);
    skeb_tab->show_monitor(cell_monitor);
    // The BMS panels are hidden only when the cell monitor is on. When it is off they stay as they
    // are until a BMS block shows them.
    if (cell_monitor)
        for (BMS_One_Element *panel : bms_tab->panels)
            panel->hide();
}
