#pragma once

#include <QtGlobal>

// Function and exception codes the simulated controller speaks.
namespace Modbus_Codes {

constexpr quint8 read_holding_registers = 3;
constexpr quint8 read_input_registers = 4;
constexpr quint8 write_multiple_registers = 16;
constexpr quint8 read_file_record = 20;

constexpr quint8 exception_flag = 0x80;

constexpr quint8 illegal_function = 0x01;      // function not served
constexpr quint8 illegal_data_address = 0x02;  // register, group, file or record outside the map
constexpr quint8 illegal_data_value = 0x03;    // malformed request: counts, byte counts, sizes
constexpr quint8 write_refused = 0x04;         // guarded write refused: password, session key, value

constexpr quint8 file_reference_type = 6;

} // namespace Modbus_Codes
