#pragma once

#include "parameters/Live_Block.h"

#include "parameters/Alarm_Table_Content.h"

#include <QWidget>

class Accidents_Widget;
class Live_Values_Model;
class QTabWidget;
class Rele_Widget;
class Settings_File_Image;
class Tool_Bar_Button;

// Page 2 of the main window: the active alarms and the signal relays, rebuilt from every alarm
// block with the masks of the settings as last read; the alarms navigation button takes the
// alarm colour while the alarm table lists anything.
class Accidents_And_Events_Widget : public QWidget
{
    Q_OBJECT
public:
    explicit Accidents_And_Events_Widget(QWidget *parent = nullptr);
    ~Accidents_And_Events_Widget() override;

    void bind(const Live_Values_Model *model, const Settings_File_Image *settings);

    // rows of the active-alarm table; alarms are present when it is not 0
    int active_alarm_rows() const;

    // both tables from the content, then the alarms button's colour
    void update_tables(const Alarm_Table_Content &content);

    QTabWidget *tabs = nullptr;
    Accidents_Widget *accidents_widget = nullptr;
    Rele_Widget *rele_widget = nullptr;
    // signal relays shown: the count of the settings as last read, taken with every alarm block
    int relay_count = 0;
    // the navigation button the tables colour; set by the main window
    Tool_Bar_Button *alarms_button = nullptr;

private:
    void on_block_changed(Live_Block key);
    void colour_button();

    const Live_Values_Model *model = nullptr;
    const Settings_File_Image *settings = nullptr;
    Alarm_Table_Content shown;
    bool anything_shown = false;
};
