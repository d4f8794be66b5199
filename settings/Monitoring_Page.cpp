/*
 * Puts the general and SNMP monitoring forms on two tabs and hands them out through forms() in a
 * fixed order; the page holds no settings of its own.
 */
#include "settings/Monitoring_Page.h"

#include "settings/General_Monitoring.h"
#include "settings/SNMP_Monitoring_Widget.h"

#include <QGridLayout>
#include <QTabWidget>

Monitoring_Page::Monitoring_Page(QWidget *parent) : QWidget(parent)
{
    general_tab = new General_Monitoring;
    snmp_tab = new SNMP_Monitoring_Widget;
    layout = new QGridLayout;
    tab_widget = new QTabWidget;
    tab_widget->addTab(general_tab, QStringLiteral("Общее"));
    tab_widget->addTab(snmp_tab, QStringLiteral("SNMP"));
    layout->addWidget(tab_widget, 0, 0);
    setLayout(layout);
}

Monitoring_Page::~Monitoring_Page() = default;

QVector<Settings_Form *> Monitoring_Page::forms() const
{
    return {general_tab,
            snmp_tab};
}
