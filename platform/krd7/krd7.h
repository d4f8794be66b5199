/* krd7: the KRD-7 USB device library.
 *
 * The controller is reached through the Unix-domain SOCK_SEQPACKET socket named by the
 * environment variable KRD7_DEVICE; one message carries one frame (a length byte counting
 * the whole frame, then the Modbus PDU). One device is found when that socket accepts a
 * connection, none otherwise.
 *
 * No call waits longer than its time-out: krd7_write and krd7_read take theirs as an
 * argument; krd7_find and krd7_open give a device KRD7_CONNECT_TIMEOUT_MS to accept the
 * connection and report it missing otherwise.
 *
 * Test switches (environment):
 *   KRD7_TEST_FIND_FAIL=1      every krd7_find fails
 *   KRD7_TEST_COUNT_CHANGES=1  a krd7_find that fills a list reports one device more
 *   KRD7_READ_TIMEOUT_MS=<n>   caps the time-out of krd7_read at n ms
 *   KRD7_CONNECT_TIMEOUT_MS=<n> caps the connect time-out of krd7_find and krd7_open at n ms
 */
#ifndef KRD7_H
#define KRD7_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    KRD7_OK = 0,
    KRD7_ERROR_NOT_FOUND = 1,  /* no device answers */
    KRD7_ERROR_ARGUMENT = 2,   /* null pointer, empty list or empty frame */
    KRD7_ERROR_HANDLE = 3,     /* the handle is not an open device */
    KRD7_ERROR_IO = 4,         /* the link failed or the device went away */
    KRD7_ERROR_TIMEOUT = 5     /* nothing moved within the time-out */
};

#define KRD7_DEVICE_PATH_SIZE 256

/* How long krd7_find and krd7_open wait for the device to accept the connection. */
#define KRD7_CONNECT_TIMEOUT_MS 10000

/* One entry of the device list: 260 bytes. */
typedef struct krd7_device_info {
    char path[KRD7_DEVICE_PATH_SIZE];
    uint32_t index;
} krd7_device_info;

/* Opaque 8-byte device handle, passed by value. An all-zero handle is never open. */
typedef struct krd7_handle {
    unsigned char opaque[8];
} krd7_handle;

/* With list NULL and capacity 0: counts the devices. With a list: fills at most capacity
 * entries and reports the count again. Returns KRD7_OK or KRD7_ERROR_NOT_FOUND. */
int32_t krd7_find(krd7_device_info *list, int32_t capacity, int32_t *count);

/* Opens the first device of the list and fills the handle (an invalid one on failure). */
int32_t krd7_open(const krd7_device_info *list, krd7_handle *handle);

/* Sends the n bytes of frame as one frame. KRD7_OK when it went out whole. */
int32_t krd7_write(krd7_handle handle, const uint8_t *frame, uint32_t n,
                   uint32_t *written, uint32_t timeout_ms);

/* Waits up to timeout_ms for one frame and copies at most size bytes of it into buffer.
 * When nothing comes the buffer is left untouched; a frame that comes later stays queued
 * for the next read. */
int32_t krd7_read(krd7_handle handle, uint8_t *buffer, uint32_t size,
                  uint32_t *received, uint32_t timeout_ms);

int32_t krd7_close(krd7_handle handle);

#ifdef __cplusplus
}
#endif

#endif
