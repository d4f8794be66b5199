#pragma once

#include "link/Settings_File_Image.h"

#include <QString>

// The simulated controller's settings as the program holds them after a settings read: the
// scenario's registers 0x5000..0x5376 decoded into the image.
namespace Scenario_Settings {

// the standard scenario ($KRD7_SCENARIO, else sim/scenario.txt of the source tree)
Settings_File_Image image();
Settings_File_Image image(const QString &scenario_path);

// the scenario image as a settings file holds it: the magic, no secrets, no read-only values
Settings_File_Image file_image();

}
