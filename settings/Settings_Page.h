#pragma once

#include <QVector>
#include <QWidget>

class AB_Widget;
class Accident_Masks_Widget;
class Contactors_Widget;
class DZU_Widget;
class Dry_Contacts_Widget;
class General_Settings_Widget;
class Load_Widget;
class Network_Widget;
class QGridLayout;
class QTabWidget;
class Settings_Form;
class Temperature_Widget;

// Page 5 of the main window: the nine settings tabs.
class Settings_Page : public QWidget
{
    Q_OBJECT
public:
    explicit Settings_Page(QWidget *parent = nullptr);
    ~Settings_Page() override;

    // the nine tabs in the order their collectors fill the record: alarm masks first, then the
    // general tab, then the rest in tab order
    QVector<Settings_Form *> forms() const;

    QTabWidget *tab_widget = nullptr;
    QGridLayout *layout = nullptr;
    General_Settings_Widget *general_widget = nullptr;
    Accident_Masks_Widget *events_widget = nullptr;
    AB_Widget *ab_widget = nullptr;
    Load_Widget *load_widget = nullptr;
    Contactors_Widget *contactors_widget = nullptr;
    DZU_Widget *dzu_widget = nullptr;
    Network_Widget *network_widget = nullptr;
    Temperature_Widget *temperature_widget = nullptr;
    Dry_Contacts_Widget *dry_contacts_widget = nullptr;
};
