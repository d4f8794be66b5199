#pragma once

#include "link/Settings_File_Image.h"

#include <QByteArray>
#include <QWidget>

class Device_Settings;
class QGridLayout;
class QPushButton;
class Settings_Form_List;

// Hidden owner of the settings image as last read. A settings read of any transport hands it the
// checked register bytes of 0x5000..0x5376; it decodes them into the image and the editable
// record, fills every settings form and emits read_finish().
class Read_Settings_Block : public QWidget
{
    Q_OBJECT
public:
    explicit Read_Settings_Block(QWidget *parent = nullptr);
    ~Read_Settings_Block() override;

    QGridLayout *layout = nullptr;
    QPushButton *read_button = nullptr;  // "Считать настройки"
    Settings_File_Image settings_image;  // the settings as last read
    // refreshed from every image read; set by the main window
    Device_Settings *editable_record = nullptr;
    // filled from every image read; set by the main window
    const Settings_Form_List *forms = nullptr;

    // every settings form from the image, every revert button disabled
    void fill_all_widgets();

signals:
    void read_finish();

public slots:
    // the register bytes of 0x5000..0x5376 into the image, the record and the forms
    void parse_settings_image(const QByteArray &data);
};
