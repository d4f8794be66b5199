#pragma once

#include <QByteArray>

// The simulated controller's settings as a USB client reads them: holding registers
// 0x5000..0x5376 in nine chunks, over the device socket that KRD7_DEVICE names, with the krd7
// library in this process (no dravex run per chunk).
namespace Usb_Settings_Image {

// the 887 registers' bytes; empty on any failure
QByteArray read();

}
