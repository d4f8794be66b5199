#pragma once

#include "link/Settings_File_Image.h"

#include <QWidget>

class QGridLayout;
class QPushButton;
class Settings_Form_List;
class Settings_Model;

// Hidden window-side face of the settings as last read, held by the settings model: every read
// of any transport fills every settings form from the image and emits read_finish().
class Read_Settings_Block : public QWidget
{
    Q_OBJECT
public:
    Read_Settings_Block(Settings_Model *model, QWidget *parent = nullptr);
    ~Read_Settings_Block() override;

    QGridLayout *layout = nullptr;
    QPushButton *read_button = nullptr;  // "Считать настройки"
    Settings_Model *const model;
    Settings_File_Image &settings_image; // the settings as last read
    // filled from every image read; set by the main window
    const Settings_Form_List *forms = nullptr;

    // every settings form from the image, every revert button disabled
    void fill_all_widgets();

signals:
    void read_finish();
};
