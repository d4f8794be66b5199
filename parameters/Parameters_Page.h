#pragma once

#include <QWidget>

class BMS_Tab;
class DZU_Tab;
class General_Parameters_Tab;
class Live_Values_Model;
class QComboBox;
class QGridLayout;
class QTabWidget;
class SKEB_Tab;
class Settings_File_Image;

// Page 1 of the main window: the live parameters, one tab per view.
class Parameters_Page : public QWidget
{
    Q_OBJECT
public:
    explicit Parameters_Page(QWidget *parent = nullptr);
    ~Parameters_Page() override;

    // every tab shows the blocks the model announces, with the settings as last read
    void bind(const Live_Values_Model *model, const Settings_File_Image *settings,
              const QComboBox *contactor_mode_combo);
    // after a settings read: the cell monitor's groups shown exactly when the settings switch it
    // on, the BMS panels hidden then (the next BMS block shows the units present otherwise)
    void follow_settings(const Settings_File_Image &settings);

    General_Parameters_Tab *general_tab = nullptr;
    DZU_Tab *dzu_tab = nullptr;
    SKEB_Tab *skeb_tab = nullptr;
    BMS_Tab *bms_tab = nullptr;
    QGridLayout *page_grid = nullptr;
    QTabWidget *tab_widget = nullptr;
};
