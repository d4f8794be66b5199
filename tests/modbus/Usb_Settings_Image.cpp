/*
 * Opens the first krd7 device found and reads holding registers from 0x5000 in chunks of up to 100
 * with function 3 requests. It checks each reply's length, function and byte count, and appends
 * its register bytes to the image. A failed chunk empties the image and ends the loop, and the
 * handle is closed on both paths.
 */
#include "Usb_Settings_Image.h"

#include "platform/krd7/krd7.h"

#include <cstdint>

namespace Usb_Settings_Image {

namespace {

constexpr std::uint32_t timeout_ms = 30000;

// one Read Holding Registers of count registers from start; empty on any failure
QByteArray read_chunk(krd7_handle handle, int start, int count)
{
    const std::uint8_t frame[] = {6, 3, std::uint8_t(start >> 8), std::uint8_t(start & 0xFF),
                                  std::uint8_t(count >> 8), std::uint8_t(count & 0xFF)};
    std::uint32_t written = 0;
    if (krd7_write(handle, frame, sizeof frame, &written, timeout_ms) != KRD7_OK
        || written != sizeof frame)
        return {};
    std::uint8_t reply[256] = {};
    std::uint32_t received = 0;
    if (krd7_read(handle, reply, sizeof reply, &received, timeout_ms) != KRD7_OK)
        return {};
    // the length byte, the function, the byte count, then the registers
    if (received != std::uint32_t(2 * count + 3) || reply[1] != 3 || reply[2] != 2 * count)
        return {};
    // For 100 registers, 203 bytes must arrive, and the 200 after the three leading bytes are
    // kept.
    return QByteArray(reinterpret_cast<const char *>(reply) + 3, 2 * count);
}

} // namespace

QByteArray read()
{
    krd7_device_info device{};
    std::int32_t found = 0;
    if (krd7_find(&device, 1, &found) != KRD7_OK || found < 1)
        return {};
    krd7_handle handle{};
    if (krd7_open(&device, &handle) != KRD7_OK)
        return {};
    QByteArray image;
    // Offsets 0 to 800 give nine chunks; the last takes 87 registers, so 800 + 87 = 887 registers
    // end at 0x5376.
    for (int offset = 0; offset < 887; offset += 100) {
        const QByteArray chunk = read_chunk(handle, 0x5000 + offset, offset == 800 ? 87 : 100);
        if (chunk.isEmpty()) {
            image.clear();
            break;
        }
        image += chunk;
    }
    // Reached after success or a failed chunk, so an opened handle is always closed.
    krd7_close(handle);
    return image;
}

}
