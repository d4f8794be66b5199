#pragma once

#include <QByteArray>

class Device_Settings;

// Device_Settings offsets 4..1765 as the 1762 bytes of the settings write: every field in offset
// order, each value big-endian with its own width, byte arrays byte by byte. out is replaced.
void serialize_settings(QByteArray &out, const Device_Settings &settings);
