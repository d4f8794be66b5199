// MainWindow: "Сохранить в файл" and "Считать из файла" of the settings dock. A saved file is the
// record the forms collect into, without its secrets; a loaded file fills the forms while the
// settings as last read stay the reference for reverts and for what an apply compares.

#include "app/MainWindow.h"

#include "app/Settings_File_Box.h"
#include "app/Read_Settings_Block.h"
#include "link/Settings_File.h"
#include "link/Settings_File_Image.h"
#include "app/Write_Settings_Block.h"
#include "parameters/Live_Values_Model.h"
#include "settings/Accident_Masks_Widget.h"
#include "settings/Settings_Page.h"
#include "settings/Time_Widget.h"
#include "widgets/File_Dialogs.h"

#include <QDateTimeEdit>
#include <QDir>

void MainWindow::save_settings_to_file_slot()
{
    if (!snmp_settings_file_rights(false) || !settings_addresses_accepted())
        return;
    const QString proposed = Settings_File::default_name(
        live_values->general_information().serial_number,
        time_widget->controller_clock->text());
    const QString path = File_Dialogs::save_path(this, QStringLiteral("Сохранить настройки"),
                                                 proposed, Settings_File::filter());
    if (path.isEmpty())
        return;
    settings_forms.collect(write_settings_block->device_settings);
    Settings_File_Box::show(this, Settings_File::save(path, write_settings_block->device_settings));
}

void MainWindow::load_settings_from_file_slot()
{
    if (!snmp_settings_file_rights(true))
        return;
    const QString path = File_Dialogs::open_path(this, QStringLiteral("Загрузить настройки"),
                                                 QDir::currentPath(), Settings_File::filter());
    if (path.isEmpty())
        return;
    Settings_File_Image loaded;
    const Settings_File_Result result = Settings_File::load(path, loaded);
    if (!result.ok) {
        // the image and the forms stay as they were
        Settings_File_Box::show(this, result);
        return;
    }
    if (offline_mode) {
        // no controller to compare with: the file is the settings worked on, fields without an
        // editor included, and what the revert buttons return to
        read_settings_block->settings_image = loaded;
        write_settings_block->device_settings.take_from_image(loaded);
        read_settings_block->fill_all_widgets();
        return;
    }
    const Settings_File_Image kept = Settings_File::reference_copy(read_settings_block->settings_image);
    read_settings_block->settings_image = loaded;
    read_settings_block->fill_all_widgets();
    read_settings_block->settings_image = kept;
    // the masks go on comparing with the controller's, so an SNMP apply sends what differs
    settings_page->events_widget->load_accident_masks(kept);
}
