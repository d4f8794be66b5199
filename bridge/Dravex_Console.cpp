/*
 * Writes raw bytes to standard output and text lines to standard error through POSIX write.
 * Partial writes are looped over, and calls interrupted by a signal are retried.
 */
#include "bridge/Dravex_Console.h"

#include <cerrno>
#include <unistd.h>

namespace {

// "Ошибка при записи в консоль." in Windows-1251
const char write_failed_line[] =
    "\xCE\xF8\xE8\xE1\xEA\xE0 \xEF\xF0\xE8 \xE7\xE0\xEF\xE8\xF1\xE8 \xE2 "
    "\xEA\xEE\xED\xF1\xEE\xEB\xFC.\n";

bool write_all(int fd, const char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t done = ::write(fd, data, size);
        // A call interrupted before writing anything is simply repeated.
        if (done < 0 && errno == EINTR)
            continue;
        // Zero bytes written while bytes remain counts as failure, so the loop cannot spin
        // forever.
        if (done <= 0)
            return false;
        data += done;
        size -= static_cast<std::size_t>(done);
    }
    return true;
}

}

void Dravex_Console::put(const void *data, std::size_t size)
{
    if (size == 0)
        return;
    // If standard output fails, one fixed line goes to standard error, and the result of that
    // second write is ignored.
    if (!write_all(STDOUT_FILENO, static_cast<const char *>(data), size))
        write_all(STDERR_FILENO, write_failed_line, sizeof(write_failed_line) - 1);
}

void Dravex_Console::put(const std::string &text)
{
    put(text.data(), text.size());
}

void Dravex_Console::error_line(const std::string &text)
{
    // The newline is appended here, and a failed write to standard error is silent.
    const std::string line = text + "\n";
    write_all(STDERR_FILENO, line.data(), line.size());
}
