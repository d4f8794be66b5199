/*
 * Turns a simulator scenario file into the settings image that a USB settings read would produce.
 * The scenario's settings registers are packed into bytes and handed to the same decoder, and
 * file_image() then reshapes that image the way a settings file stores it.
 */
#include "Scenario_Settings.h"

#include "link/Settings_Read_Image.h"
#include "sim/Controller_Data.h"
#include "sim/Scenario_Loader.h"

#include <QtGlobal>

namespace Scenario_Settings {

Settings_File_Image image(const QString &scenario_path)
{
    Controller_Data data;
    QString error;
    // qFatal ends the whole test run, so no caller ever gets an image from a scenario that failed
    // to load.
    if (!Scenario_Loader::load_file(scenario_path, &data, &error))
        qFatal("scenario: %s", qPrintable(error));
    QByteArray bytes;
    for (int r = 0; r < Settings_Store::read_words; ++r) {
        const quint16 word = data.settings.read_word(r);
        // The high byte goes first: a register holding 0x1234 gives the bytes 0x12, 0x34.
        bytes.append(char(word >> 8));
        bytes.append(char(word & 0xFF));
    }
    Settings_File_Image decoded;
    Settings_Read_Image::decode(bytes, decoded);
    return decoded;
}

Settings_File_Image image()
{
    QString path = qEnvironmentVariable("KRD7_SCENARIO");
    if (path.isEmpty())
        path = QStringLiteral(KRD7_SOURCE_DIR "/sim/scenario.txt");
    return image(path);
}

Settings_File_Image file_image()
{
    Settings_File_Image file = image();
    file.set_uint32_at(0, Settings_File_Magic);
    file.clear_secrets();
    file.clear_read_only_values();
    return file;
}

}
