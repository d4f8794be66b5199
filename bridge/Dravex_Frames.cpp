/*
 * Turns a dravex command line into ready frames. plan_command_line finds each known command word
 * and passes the arguments after it to build, which picks a builder, then collects the resulting
 * Dravex_Command values in order. Each builder parses its numbers through decimal_argument and its
 * narrowing word and byte forms, checks counts against the buffer limits, and lays out the bytes.
 * It sets read_size to the whole reply buffer and print_length to the reply bytes the command
 * expects. A failing builder returns a Built holding only a refusal text, and the first refusal
 * empties the plan; the password reader is called during planning, before main runs any command.
 */
#include "bridge/Dravex_Frames.h"

#include <cstddef>
#include <limits>

namespace {

// Limits of the 256-byte frame and reply buffers.
constexpr unsigned max_sent_bytes = 256;
// Each limit keeps a length within 255: 126 registers give a printed reply of 2*126+3 = 255 bytes.
constexpr unsigned max_read_registers = 126;
// 18 records give a printed reply of 14*18+3 = 255 bytes.
constexpr unsigned max_eventlog_records = 18;
// 36 sub-requests give a frame length byte of 7*36+3 = 255.
constexpr unsigned max_file_records = 36;
// 124 registers give byte_count 248 and a length byte of 248+7 = 255.
constexpr unsigned max_write_registers = 124;
// every reply is read into the whole buffer: a frame then comes whole, and its length byte
// tells whether it was cut short
constexpr std::uint32_t reply_buffer_size = 256;
// The bytes one "-" stands for; a guarded command then needs five fewer arguments.
constexpr std::size_t password_size = 6;

// Second byte of the file-record and register-write frames built below.
constexpr std::uint8_t read_file_record = 0x14;
constexpr std::uint8_t write_registers = 0x10;

using Args = std::vector<std::string>;
using Bytes = std::vector<std::uint8_t>;

// A builder's result: a non-empty refusal means the arguments were rejected and the command is
// empty; callers test refusal.empty() to tell the two apart.
struct Built {
    Dravex_Command command;
    std::string refusal;
};

// The same six characters isspace accepts in the C locale, without depending on the current
// locale.
bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Refusals read as "Error: <word>: <reason>", e.g. "Error: write: register count over 124".
Built refused(const std::string &word, const std::string &reason)
{
    Built built;
    built.refusal = "Error: " + word + ": " + reason;
    return built;
}

Built missing(const std::string &word)
{
    return refused(word, "missing arguments");
}

Built over(const std::string &word, const std::string &what, unsigned limit)
{
    return refused(word, what + " over " + std::to_string(limit));
}

// High byte first: 0x1234 goes in as 0x12 then 0x34.
void put_word(Bytes &frame, std::uint16_t value)
{
    frame.push_back(static_cast<std::uint8_t>(value >> 8));
    frame.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

Built command(const std::string &word, Bytes frame, Dravex_Exchange_Kind kind,
              std::uint32_t read_size, std::uint32_t print_length)
{
    Built built;
    built.command.word = word;
    built.command.frame = std::move(frame);
    built.command.kind = kind;
    built.command.read_size = read_size;
    built.command.print_length = print_length;
    return built;
}

// Arguments are frame length, function, start register and register count. The frame is exactly
// `sent` bytes: the six head bytes go first and the rest stay zero, with sent under 6 the head is
// cut to sent bytes, and with sent 0 the frame is empty.
Built build_read(const Args &a)
{
    if (a.size() < 4)
        return missing("read");
    const std::uint16_t sent = Dravex_Frames::word_argument(a[0]);
    const std::uint16_t function = Dravex_Frames::word_argument(a[1]);
    const std::uint16_t start = Dravex_Frames::word_argument(a[2]);
    const std::uint16_t count = Dravex_Frames::word_argument(a[3]);
    // The limits are checked after parsing, so 70000 has already wrapped to 4464 by word_argument
    // when it is compared.
    if (sent > max_sent_bytes)
        return over("read", "frame length", max_sent_bytes);
    if (count > max_read_registers)
        return over("read", "register count", max_read_registers);

    Bytes head;
    head.push_back(static_cast<std::uint8_t>(sent & 0xFF));
    head.push_back(static_cast<std::uint8_t>(function & 0xFF));
    put_word(head, start);
    put_word(head, count);
    Bytes frame(sent, 0);
    for (std::size_t i = 0; i < frame.size() && i < head.size(); ++i)
        frame[i] = head[i];
    // Two bytes per register plus 3, e.g. 10 registers print 23 bytes.
    const std::uint32_t reply = 2u * count + 3u;
    return command("read", std::move(frame), Dravex_Exchange_Kind::Read, reply_buffer_size, reply);
}

// Read File Record of reference type 6: N sub-requests of (file, record, length).
Bytes file_record_frame(std::uint16_t file, const Args &records, std::uint16_t length)
{
    // The length byte is 7 per sub-request plus 3 and the byte-count byte 7 per sub-request, e.g.
    // 2 records give 17 and 14; the callers' record limits keep both within a byte.
    const std::size_t n = records.size();
    Bytes frame;
    frame.push_back(static_cast<std::uint8_t>((7 * n + 3) & 0xFF));
    frame.push_back(read_file_record);
    frame.push_back(static_cast<std::uint8_t>((7 * n) & 0xFF));
    for (const std::string &record : records) {
        frame.push_back(6);
        put_word(frame, file);
        put_word(frame, Dravex_Frames::word_argument(record));
        put_word(frame, length);
    }
    return frame;
}

Built build_eventlog(const Args &a)
{
    if (a.empty())
        return missing("eventlog");
    // The first argument is the record count n and the n record numbers follow; each is read from
    // file 2 with length 6.
    const std::uint16_t n = Dravex_Frames::word_argument(a[0]);
    if (n > max_eventlog_records)
        return over("eventlog", "record count", max_eventlog_records);
    // Tested after the limit, so a count over 18 is refused as over the limit even when too few
    // numbers follow.
    if (a.size() < 1u + n)
        return missing("eventlog");
    Bytes frame = file_record_frame(2, Args(a.begin() + 1, a.begin() + 1 + n), 6);
    // E.g. 3 records print 14*3+3 = 45 bytes.
    const std::uint32_t reply = 14u * n + 3u;
    return command("eventlog", std::move(frame), Dravex_Exchange_Kind::Read, reply_buffer_size, reply);
}

// Like eventlog, but the file number comes first, and the record length and printed length are
// fixed by the caller (point_one and tests).
Built build_test_file(const std::string &word, const Args &a, std::uint16_t length,
                      std::uint32_t reply)
{
    if (a.size() < 2)
        return missing(word);
    const std::uint16_t file = Dravex_Frames::word_argument(a[0]);
    const std::uint16_t n = Dravex_Frames::word_argument(a[1]);
    if (n > max_file_records)
        return over(word, "record count", max_file_records);
    if (a.size() < 2u + n)
        return missing(word);
    Bytes frame = file_record_frame(file, Args(a.begin() + 2, a.begin() + 2 + n), length);
    return command(word, std::move(frame), Dravex_Exchange_Kind::Read, reply_buffer_size, reply);
}

// Takes no arguments; since open_write ends the scan, anything after it is never used.
Built build_open_write()
{
    return command("open_write", Bytes{0x06, 0x03, 0x40, 0x00, 0x00, 0x02},
                   Dravex_Exchange_Kind::Open_Write, reply_buffer_size, 7);
}

Built build_write(const Args &a)
{
    if (a.size() < 2)
        return missing("write");
    const std::uint16_t start = Dravex_Frames::word_argument(a[0]);
    const std::uint16_t count = Dravex_Frames::word_argument(a[1]);
    if (count > max_write_registers)
        return over("write", "register count", max_write_registers);
    if (a.size() < 2u + count)
        return missing("write");
    const std::uint8_t byte_count = static_cast<std::uint8_t>(2 * count);
    Bytes frame;
    // The length byte equals the frame size, 7 head bytes plus the values: 2 registers give an
    // 11-byte frame.
    frame.push_back(static_cast<std::uint8_t>(byte_count + 7));
    frame.push_back(write_registers);
    put_word(frame, start);
    put_word(frame, count);
    frame.push_back(byte_count);
    for (std::uint16_t i = 0; i < count; ++i)
        put_word(frame, Dravex_Frames::word_argument(a[2 + i]));
    return command("write", std::move(frame), Dravex_Exchange_Kind::Write, reply_buffer_size, 6);
}

// A guarded write: the fixed head, then the byte arguments, of which the six from
// `password_at` are the monitoring password. A single "-" in their place takes the password
// from the reader (standard input), so that it never shows in the process list.
Built build_guarded(const std::string &word, const Bytes &head, const Args &a,
                    std::size_t byte_args, std::size_t password_at, bool trailing_word,
                    const Dravex_Frames::Password_Reader &read_password)
{
    // Only the argument at password_at is tested, so a "-" elsewhere is parsed as a byte and gives
    // 0.
    const bool from_reader = a.size() > password_at && a[password_at] == "-";
    // With the reader, six password arguments shrink to one "-": close_write needs 10 arguments,
    // or 4 bytes, "-" and the rest, 5 in all; ab_work needs 7, or just "-" and the code.
    const std::size_t needed =
        byte_args + (trailing_word ? 1 : 0) - (from_reader ? password_size - 1 : 0);
    if (a.size() < needed)
        return missing(word);
    Dravex_Frames::Password password{};
    // Asked only after the argument count passes, so a short line never takes bytes from standard
    // input; with no reader given, the command is refused as if the read came up short.
    if (from_reader && !(read_password && read_password(password)))
        return refused(word, "the password needs 6 bytes on standard input");

    Bytes frame = head;
    std::size_t next = 0;  // the next argument
    // Fills until byte_args bytes follow the head; at password_at the six read bytes go in at once
    // and one argument, the "-", is skipped.
    while (frame.size() < head.size() + byte_args) {
        if (from_reader && frame.size() == head.size() + password_at) {
            frame.insert(frame.end(), password.begin(), password.end());
            ++next;  // the "-"
        } else {
            frame.push_back(Dravex_Frames::byte_argument(a[next++]));
        }
    }
    // The trailing value is a 16-bit word with a zero high byte, parsed as a byte: 257 becomes 1.
    if (trailing_word) {
        frame.push_back(0);
        frame.push_back(Dravex_Frames::byte_argument(a[next]));
    }
    return command(word, std::move(frame), Dravex_Exchange_Kind::Write_And_Poll, reply_buffer_size, 6);
}

// ends_program false lets later words on the same line add more commands.
struct Word_Entry {
    const char *word;
    bool ends_program;
};

const Word_Entry command_words[] = {
    {"read", true},          {"eventlog", true},      {"point_one", true},
    {"tests", true},         {"open_write", true},    {"write", true},
    {"close_write", true},   {"set_date_time", false}, {"ab_work", false},
    {"contactors_hand_change", false},
};

// Only called with a word from command_words, so whatever none of the tests match is
// contactors_hand_change.
Built build(const std::string &word, const Args &a, const Dravex_Frames::Password_Reader &reader)
{
    if (word == "read")
        return build_read(a);
    if (word == "eventlog")
        return build_eventlog(a);
    if (word == "point_one")
        return build_test_file(word, a, 0x000E, 33);
    if (word == "tests")
        return build_test_file(word, a, 0x003F, 131);
    if (word == "open_write")
        return build_open_write();
    if (word == "write")
        return build_write(a);
    if (word == "close_write") {
        // the four bytes of the open reply, the password, then the closing word 0x0001
        Built built = build_guarded(word, {0x13, 0x10, 0x40, 0x00, 0x00, 0x06, 0x0C}, a, 10, 4,
                                    false, reader);
        // The closing word is added only to an accepted frame.
        if (built.refusal.empty()) {
            built.command.frame.push_back(0x00);
            built.command.frame.push_back(0x01);
        }
        return built;
    }
    if (word == "set_date_time")
        return build_guarded(word, {0x11, 0x10, 0x41, 0x00, 0x00, 0x05, 0x0A}, a, 10, 0, false, reader);
    if (word == "ab_work")
        return build_guarded(word, {0x0F, 0x10, 0x42, 0x00, 0x00, 0x04, 0x08}, a, 6, 0, true, reader);
    return build_guarded(word, {0x0F, 0x10, 0x47, 0x00, 0x00, 0x04, 0x08}, a, 6, 0, true, reader);
}

}

namespace Dravex_Frames {

std::int32_t decimal_argument(const std::string &text)
{
    std::size_t i = 0;
    while (i < text.size() && is_blank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // accumulate the magnitude, saturating just past the 32-bit range
    constexpr std::int64_t cap = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1;
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        // Clamping at 2^31 bounds the value however many digits come, yet "-2147483648" still
        // comes out exact while "2147483648" becomes the maximum.
        if (magnitude > cap)
            magnitude = cap;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

std::uint16_t word_argument(const std::string &text)
{
    // The low 16 bits of the two's-complement value: "-1" gives 65535 and "70000" gives 4464.
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(decimal_argument(text)) & 0xFFFF);
}

std::uint8_t byte_argument(const std::string &text)
{
    // Low 8 bits: "300" gives 44 and "-1" gives 255.
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(decimal_argument(text)) & 0xFF);
}

Dravex_Plan plan_command_line(const std::vector<std::string> &args, const Password_Reader &read_password)
{
    Dravex_Plan plan;
    // Starts at 1 to skip the program name; words not in command_words, such as a command's own
    // numbers, are passed over.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const Word_Entry *entry = nullptr;
        for (const Word_Entry &candidate : command_words) {
            if (args[i] == candidate.word) {
                entry = &candidate;
                break;
            }
        }
        if (entry == nullptr)
            continue;
        // Each command is handed every argument after its word, later command words included, and
        // takes only as many as it needs.
        Built built = build(args[i], Args(args.begin() + i + 1, args.end()), read_password);
        if (!built.refusal.empty()) {
            // The first refusal discards the commands already built, so a line runs whole or not
            // at all.
            plan.commands.clear();
            plan.refusal = built.refusal;
            return plan;
        }
        plan.commands.push_back(std::move(built.command));
        if (entry->ends_program)
            break;
        // set_date_time, ab_work and contactors_hand_change: the scan goes on with the
        // argument right after the command word
    }
    return plan;
}

}
