/*
 * Saves and loads settings files and turns each outcome into a Settings_File_Result that the
 * caller shows, or does not show, as a message box. A save builds the file record first and writes
 * it through QSaveFile, so the file at the path is replaced only when the commit succeeds. A load
 * checks that the path is a regular file and reads at most one byte more than a settings file
 * holds. It checks the length and the magic through a separate Settings_File_Image, and copies
 * into the caller's image only once everything passes. reference_copy() gives the image with
 * secrets and read-only values zeroed.
 */
#include "link/Settings_File.h"

#include "link/Device_Settings.h"
#include "link/Settings_File_Image.h"
#include "link/Settings_Layout.h"
#include "reports/Export_File_Name.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Used for both outcomes of a save: critical stays false, so an information box shows either text.
Settings_File_Result saved(bool ok)
{
    Settings_File_Result r;
    r.ok = ok;
    r.title = QStringLiteral("Сохранение настроек");
    r.text = ok ? QStringLiteral("Файл успешно сохранен") : QStringLiteral("Не удалось сохранить настройки");
    return r;
}

// ok stays false, so the caller's image was not taken.
Settings_File_Result refused(const QString &text)
{
    Settings_File_Result r;
    r.critical = true;
    r.title = QStringLiteral("Ошибка");
    r.text = text;
    return r;
}

}

QString Settings_File::default_name(quint32 serial_number, const QString &clock_text)
{
    return Export_File_Name::make(serial_number, Export_File_Name::settings_kind(), clock_text);
}

Settings_File_Result Settings_File::save(const QString &path, const Device_Settings &settings)
{
    const QByteArray record = Settings_File_Image::file_record(settings).bytes();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qDebug() << "Не удалось открыть файл";
        return saved(false);
    }
    // A short write or a failed commit discards the temporary file, leaving any older file in
    // place.
    if (file.write(record) != record.size() || !file.commit()) {
        qDebug() << "Не удалось записать структуру в файл";
        file.cancelWriting();
        return saved(false);
    }
    return saved(true);
}

Settings_File_Result Settings_File::load(const QString &path, Settings_File_Image &image)
{
    // a regular file only: opening a named pipe waits for a writer, a device may never end
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        qDebug() << "Не удалось открыть файл";
        return refused(QStringLiteral("Не удалось открыть файл"));
    }
    // one byte more than a settings file holds tells a longer file
    const QByteArray bytes = file.read(Settings_Layout::file_image_size + 1);
    const bool read_failed = file.error() != QFileDevice::NoError;
    file.close();
    if (read_failed) {
        qDebug() << "Не удалось прочитать структуру из файла";
        return refused(QStringLiteral("Не удалось открыть файл"));
    }
    if (bytes.size() != Settings_Layout::file_image_size) {
        qDebug() << "Не удалось прочитать структуру из файла";
        return refused(QStringLiteral("Открыт неверный файл"));
    }
    // The caller's image is assigned only after load_file_bytes() succeeds.
    Settings_File_Image loaded;
    if (!loaded.load_file_bytes(bytes))
        return refused(QStringLiteral("Открыт неверный файл"));
    image = loaded;
    // The text stays empty, so a successful load shows no box.
    Settings_File_Result r;
    r.ok = true;
    return r;
}

Settings_File_Image Settings_File::reference_copy(const Settings_File_Image &image)
{
    Settings_File_Image copy = image;
    copy.clear_secrets();
    copy.clear_read_only_values();
    return copy;
}
