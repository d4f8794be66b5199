/* krd7 over a Unix-domain SOCK_SEQPACKET socket: one message, one frame. */
#define _POSIX_C_SOURCE 200809L

#include "platform/krd7/krd7.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

/* The four bytes that open every handle krd7_open fills; the descriptor follows in bytes 4 to 7,
   so an all-zero handle never matches and handle_fd turns it away. */
static const unsigned char handle_tag[4] = {'K', 'R', 'D', '7'};

/* Only the exact text "1" turns a switch on; unset, empty, "0" or "yes" leave it off. */
static int switch_on(const char *name)
{
    const char *value = getenv(name);
    return value != NULL && strcmp(value, "1") == 0;
}

/* Deadlines use the monotonic clock, so a change of the wall clock neither stretches nor cuts a
   time-out; 2 s and 250000000 ns give 2250 ms. */
static int64_t now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (int64_t)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

/* Keeps the socket off descriptors 0..2, so that a caller with a closed standard stream
 * never writes its output into the device link. */
static int move_above_std(int fd)
{
    if (fd > 2)
        return fd;
    /* F_DUPFD_CLOEXEC takes the lowest free descriptor from 3 up and keeps close-on-exec; the low
       one is closed either way, so a failed dup returns -1 with nothing left open. */
    int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    close(fd);
    return moved;
}

/* A time-out of the library, lowered by the environment variable `name` when that holds a
 * smaller number of ms (a switch for the tests). */
static uint32_t capped_timeout(const char *name, uint32_t timeout_ms)
{
    const char *cap = getenv(name);
    if (cap == NULL || *cap == '\0')
        return timeout_ms;
    char *end = NULL;
    long value = strtol(cap, &end, 10);
    /* Only a whole non-negative decimal number counts, and it can only lower the time-out: "20"
       against 10000 gives 20, "50000" gives 10000, "12ms" or "-5" leave 10000. */
    if (*end != '\0' || value < 0)
        return timeout_ms;
    return (unsigned long)value < timeout_ms ? (uint32_t)value : timeout_ms;
}

/* Connects to the device socket within the connect time-out. A peer that does not accept
 * (its backlog full) would block connect() for good: SO_SNDTIMEO bounds that wait, and a
 * connect() that gives up so reports EAGAIN. */
static int connect_device(const char *path)
{
    struct sockaddr_un address;
    size_t length = strlen(path);
    /* An empty path (KRD7_DEVICE unset) or one without room for the terminating zero is refused
       before any socket is made. */
    if (length == 0 || length >= sizeof(address.sun_path))
        return -1;
    memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    memcpy(address.sun_path, path, length);

    int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    fd = move_above_std(fd);
    if (fd < 0)
        return -1;
    const int64_t deadline =
        now_ms() + capped_timeout("KRD7_CONNECT_TIMEOUT_MS", KRD7_CONNECT_TIMEOUT_MS);
    for (;;) {
        int64_t left = deadline - now_ms();
        if (left <= 0)
            break;
        /* a zero SO_SNDTIMEO would mean no bound at all; left is at least 1 ms here */
        struct timeval bound = {(time_t)(left / 1000), (suseconds_t)((left % 1000) * 1000)};
        /* Each pass sets the send time-out to what is left of the one deadline, so retries after
           EINTR or EAGAIN share a single budget; 3500 ms left gives {3, 500000}. */
        if (setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof(bound)) != 0)
            break;
        if (connect(fd, (const struct sockaddr *)&address, sizeof(address)) == 0)
            return fd;
        if (errno != EINTR && errno != EAGAIN)
            break;
    }
    close(fd);
    return -1;
}

static const char *device_path(void)
{
    const char *path = getenv("KRD7_DEVICE");
    return path != NULL ? path : "";
}

/* A device counts as present when a connection succeeds; the probe is closed at once, so the
   result is 0 or 1. */
static int count_devices(void)
{
    int fd = connect_device(device_path());
    if (fd < 0)
        return 0;
    close(fd);
    return 1;
}

/* Waits for the events on fd until the deadline; 1 when they came, 0 on time-out,
 * -1 when the link broke. */
static int wait_for(int fd, short events, int64_t deadline)
{
    for (;;) {
        int64_t left = deadline - now_ms();
        /* poll takes an int of ms: a passed deadline becomes 0, which checks once without waiting,
           and a longer wait is cut to 0x7fffffff. */
        if (left < 0)
            left = 0;
        if (left > 0x7fffffff)
            left = 0x7fffffff;
        struct pollfd p = {fd, events, 0};
        int rc = poll(&p, 1, (int)left);
        if (rc < 0 && errno == EINTR)
            continue;
        if (rc < 0)
            return -1;
        if (rc == 0)
            return 0;
        /* Events other than those asked for, such as POLLHUP or POLLERR alone, count as a broken
           link. */
        if (p.revents & events)
            return 1;
        return -1;
    }
}

static int handle_fd(krd7_handle handle)
{
    if (memcmp(handle.opaque, handle_tag, sizeof(handle_tag)) != 0)
        return -1;
    int32_t fd;
    memcpy(&fd, handle.opaque + 4, sizeof(fd));
    /* Descriptors 0 to 2 never come out of krd7_open, as move_above_std keeps each opened socket
       above them. */
    return fd > 2 ? fd : -1;
}

int32_t krd7_find(krd7_device_info *list, int32_t capacity, int32_t *count)
{
    if (count == NULL)
        return KRD7_ERROR_ARGUMENT;
    if (switch_on("KRD7_TEST_FIND_FAIL"))
        return KRD7_ERROR_NOT_FOUND;

    int found = count_devices();
    if (found == 0)
        return KRD7_ERROR_NOT_FOUND;
    /* With the switch set, a filling call reports one device more than a counting call, so the
       caller sees the count change between the two. */
    if (list != NULL && switch_on("KRD7_TEST_COUNT_CHANGES"))
        ++found;

    if (list != NULL) {
        /* Fills min(capacity, found) entries; a capacity of 0 or less fills none while count still
           reports all found. */
        for (int32_t i = 0; i < capacity && i < found; ++i) {
            memset(&list[i], 0, sizeof(list[i]));
            /* After the memset, copying at most size - 1 bytes keeps the last byte zero, so a
               longer path is cut but terminated. */
            strncpy(list[i].path, device_path(), sizeof(list[i].path) - 1);
            list[i].index = (uint32_t)i;
        }
    }
    *count = found;
    return KRD7_OK;
}

int32_t krd7_open(const krd7_device_info *list, krd7_handle *handle)
{
    if (handle == NULL)
        return KRD7_ERROR_ARGUMENT;
    /* Cleared before any check, so every failure leaves an all-zero handle that handle_fd rejects. */
    memset(handle, 0, sizeof(*handle));
    if (list == NULL)
        return KRD7_ERROR_ARGUMENT;

    char path[KRD7_DEVICE_PATH_SIZE];
    memcpy(path, list[0].path, sizeof(path));
    path[sizeof(path) - 1] = '\0';
    int fd = connect_device(path);
    if (fd < 0)
        return KRD7_ERROR_NOT_FOUND;

    int32_t value = fd;
    memcpy(handle->opaque, handle_tag, sizeof(handle_tag));
    memcpy(handle->opaque + 4, &value, sizeof(value));
    return KRD7_OK;
}

int32_t krd7_write(krd7_handle handle, const uint8_t *frame, uint32_t n,
                   uint32_t *written, uint32_t timeout_ms)
{
    if (written != NULL)
        *written = 0;
    int fd = handle_fd(handle);
    if (fd < 0)
        return KRD7_ERROR_HANDLE;
    if (frame == NULL || n == 0)
        return KRD7_ERROR_ARGUMENT;

    int ready = wait_for(fd, POLLOUT, now_ms() + timeout_ms);
    if (ready == 0)
        return KRD7_ERROR_TIMEOUT;
    if (ready < 0)
        return KRD7_ERROR_IO;
    ssize_t sent;
    do {
        /* MSG_NOSIGNAL turns a vanished peer into an EPIPE error instead of SIGPIPE; MSG_DONTWAIT
           keeps send from blocking past the poll above. */
        sent = send(fd, frame, n, MSG_NOSIGNAL | MSG_DONTWAIT);
    } while (sent < 0 && errno == EINTR);
    /* A seqpacket message goes out whole or not at all, so an error or any count other than n is a
       link failure. */
    if (sent != (ssize_t)n)
        return KRD7_ERROR_IO;
    if (written != NULL)
        *written = n;
    return KRD7_OK;
}

int32_t krd7_read(krd7_handle handle, uint8_t *buffer, uint32_t size,
                  uint32_t *received, uint32_t timeout_ms)
{
    if (received != NULL)
        *received = 0;
    int fd = handle_fd(handle);
    if (fd < 0)
        return KRD7_ERROR_HANDLE;
    if (buffer == NULL || size == 0)
        return KRD7_ERROR_ARGUMENT;

    int ready = wait_for(fd, POLLIN, now_ms() + capped_timeout("KRD7_READ_TIMEOUT_MS", timeout_ms));
    if (ready == 0)
        return KRD7_ERROR_TIMEOUT;
    if (ready < 0)
        return KRD7_ERROR_IO;
    ssize_t got;
    do {
        /* On a seqpacket socket a frame longer than size fills the buffer and its rest is
           discarded, not kept for the next read. */
        got = recv(fd, buffer, size, MSG_DONTWAIT);
    } while (got < 0 && errno == EINTR);
    /* Readable by poll but nothing to take yet counts as a time-out, with the buffer untouched. */
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return KRD7_ERROR_TIMEOUT;
    if (got <= 0)
        return KRD7_ERROR_IO;
    if (received != NULL)
        *received = (uint32_t)got;
    return KRD7_OK;
}

int32_t krd7_close(krd7_handle handle)
{
    int fd = handle_fd(handle);
    if (fd < 0)
        return KRD7_ERROR_HANDLE;
    return close(fd) == 0 ? KRD7_OK : KRD7_ERROR_IO;
}
