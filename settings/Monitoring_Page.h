#pragma once

#include <QVector>
#include <QWidget>

class General_Monitoring;
class QGridLayout;
class QTabWidget;
class SNMP_Monitoring_Widget;
class Settings_Form;

// Page 6 of the main window: the controller's network and SNMP agent settings.
class Monitoring_Page : public QWidget
{
    Q_OBJECT
public:
    explicit Monitoring_Page(QWidget *parent = nullptr);
    ~Monitoring_Page() override;

    // "Общее", then "SNMP": the two share the monitoring flags word (offset 1498), and "Общее"
    // is filled and collected first
    QVector<Settings_Form *> forms() const;

    General_Monitoring *general_tab = nullptr;
    SNMP_Monitoring_Widget *snmp_tab = nullptr;
    QGridLayout *layout = nullptr;
    QTabWidget *tab_widget = nullptr;
};
