#include "bridge/Dravex_Exchange.h"

#include "bridge/Dravex_Console.h"
#include "platform/krd7/krd7.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

constexpr std::uint32_t library_timeout_ms = 10000;
constexpr std::int64_t poll_pause_ms = 500;
constexpr std::int64_t poll_bound_ms = 10000;
// the list reserves 260 entries of 260 bytes for every device counted
constexpr std::int32_t list_entries_per_device = 260;

const char usb_not_found[] = "Error: USB NOT FOUND";
// "Error: USB КРД-7 NOT FOUND" with the Cyrillic letters in Windows-1251
const char krd7_not_found[] = "Error: USB \xCA\xD0\xC4-7 NOT FOUND";
// a failed exchange: the frame did not go out, or the reply came cut short
const char exchange_error[] = "ERROR";

using Clock = std::chrono::steady_clock;

std::int64_t ms_until(Clock::time_point deadline)
{
    const auto left = deadline - Clock::now();
    return std::max<std::int64_t>(
        0, std::chrono::duration_cast<std::chrono::milliseconds>(left).count());
}

// A frame that holds fewer bytes than its length byte announces was cut on the way; printed
// padded with zeros it would pass for data. No frame at all (a silent device) is no cut.
bool cut_short(const std::vector<std::uint8_t> &reply, std::uint32_t received)
{
    return received > 0 && received < reply[0];
}

}

Dravex_Exchange::Dravex_Exchange(Dravex_Console &console)
    : console_(console)
{
}

bool Dravex_Exchange::run(const Dravex_Command &command)
{
    std::int32_t count = 0;
    if (krd7_find(nullptr, 0, &count) != KRD7_OK || count < 0) {
        console_.put(usb_not_found);
        return false;
    }
    const std::int32_t first_count = count;
    std::vector<krd7_device_info> list(static_cast<std::size_t>(first_count) * list_entries_per_device);
    if (krd7_find(list.data(), first_count, &count) != KRD7_OK || count != first_count) {
        console_.put(krd7_not_found);
        return false;
    }
    krd7_handle handle{};
    krd7_open(list.empty() ? nullptr : list.data(), &handle);

    // a fresh reply buffer per command, so that no earlier reply passes for this one
    std::vector<std::uint8_t> reply(256, 0);
    const auto *frame = command.frame.data();
    const auto frame_size = static_cast<std::uint32_t>(command.frame.size());
    std::uint32_t written = 0;
    std::uint32_t received = 0;

    switch (command.kind) {
    case Dravex_Exchange_Kind::Read: {
        const std::int32_t sent = krd7_write(handle, frame, frame_size, &written, library_timeout_ms);
        krd7_read(handle, reply.data(), command.read_size, &received, library_timeout_ms);
        krd7_close(handle);
        if (sent == KRD7_OK)
            print(reply, received, command.print_length);
        else
            console_.put(exchange_error);
        break;
    }
    case Dravex_Exchange_Kind::Open_Write:
        krd7_write(handle, frame, frame_size, &written, library_timeout_ms);
        krd7_read(handle, reply.data(), command.read_size, &received, library_timeout_ms);
        print(reply, received, command.print_length);
        krd7_close(handle);
        break;
    case Dravex_Exchange_Kind::Write:
        krd7_write(handle, frame, frame_size, &written, library_timeout_ms);
        krd7_read(handle, reply.data(), command.read_size, &received, library_timeout_ms);
        krd7_close(handle);
        print(reply, received, command.print_length);
        break;
    case Dravex_Exchange_Kind::Write_And_Poll: {
        krd7_write(handle, frame, frame_size, &written, library_timeout_ms);
        // poll for the reply, but wait no longer than the bound in all
        const auto deadline = Clock::now() + std::chrono::milliseconds(poll_bound_ms);
        std::uint32_t got = 0;  // size of the last frame that came
        for (;;) {
            std::this_thread::sleep_for(
                std::chrono::milliseconds(std::min(poll_pause_ms, ms_until(deadline))));
            const auto timeout = static_cast<std::uint32_t>(
                std::min<std::int64_t>(library_timeout_ms, ms_until(deadline)));
            krd7_read(handle, reply.data(), command.read_size, &received, timeout);
            if (received > 0)
                got = received;
            if (reply[0] != 0 || ms_until(deadline) == 0)
                break;
        }
        print(reply, got, command.print_length);
        krd7_close(handle);
        break;
    }
    }
    return true;
}

void Dravex_Exchange::print(const std::vector<std::uint8_t> &reply, std::uint32_t received,
                            std::uint32_t length)
{
    if (cut_short(reply, received))
        console_.put(exchange_error);
    else
        console_.put(reply.data(), length);
}
