// MainWindow: "Экспорт в PDF" of the settings dock: the settings as the pages show them now,
// printed into a PDF report.

#include "app/MainWindow.h"

#include "journal/Battery_Tests_Page.h"
#include "reports/Export_File_Name.h"
#include "reports/Settings_Report.h"
#include "reports/Settings_Report_Job.h"
#include "widgets/File_Dialogs.h"
#include "widgets/Modal_Dialogs.h"

void MainWindow::save_settings_to_pdf_slot()
{
    if (!snmp_settings_file_rights(false))
        return;
    // the name is taken before the dialog: the poll goes on behind it
    const Export_Source source = export_source();
    const QString proposed =
        Export_File_Name::make(source.serial_number, Export_File_Name::settings_kind(), source.clock_text);
    const auto text = [this]() {
        return Settings_Report::rich_text(*settings_page, *monitoring_page,
                                          *battery_tests_page->settings_widget);
    };
    // printed on a worker thread while the dialog is open; the pages as they are after it count
    Settings_Report_Job job(text());
    const QString path = File_Dialogs::save_path(this, QStringLiteral("Сохранение настроек в PDF"),
                                                 proposed, QStringLiteral("*.pdf"));
    if (path.isEmpty())
        return;
    Modal_Dialogs::information(nullptr, QStringLiteral("Сохранение настроек"),
                               job.write(text(), path)
                                   ? QStringLiteral("Файл успешно сохранен")
                                   : QStringLiteral("Не удалось сохранить настройки"));
}
