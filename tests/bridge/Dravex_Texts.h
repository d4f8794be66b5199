#pragma once

#include <QByteArray>

// dravex's own texts, byte for byte; the Cyrillic letters in Windows-1251.
namespace Dravex_Texts {

inline const QByteArray usb_not_found("Error: USB NOT FOUND");
// "Error: USB КРД-7 NOT FOUND"
inline const QByteArray krd7_not_found("Error: USB \xCA\xD0\xC4-7 NOT FOUND");
inline const QByteArray error("ERROR");
// "Ошибка при записи в консоль.\n"
inline const QByteArray write_failed_line(
    "\xCE\xF8\xE8\xE1\xEA\xE0 \xEF\xF0\xE8 \xE7\xE0\xEF\xE8\xF1\xE8 \xE2 \xEA\xEE\xED\xF1\xEE\xEB\xFC.\n");

}
