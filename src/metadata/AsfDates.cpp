// SPDX-License-Identifier: MIT
#include "metadata/AsfDates.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "metadata/DateTexts.h"

namespace {

constexpr unsigned char headerId[16] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                        0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
constexpr unsigned char filePropertiesId[16] = {0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11,
                                                0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
// An object: its GUID and its size, the header and its own in it.
constexpr std::uint64_t objectHead = 24;
// The header object: its object head, the count of objects in it and two reserved bytes.
constexpr std::uint64_t headerHead = 30;
// Where the creation date sits in the File Properties Object: after the head, the file's GUID
// and its size.
constexpr std::uint64_t creationAt = objectHead + 16 + 8;
// More objects than any header holds: a header that claims more is damaged.
constexpr std::uint32_t mostObjects = 1024;
// Seconds from 1601-01-01 to 1970-01-01.
constexpr std::int64_t secondsBefore1970 = 11644473600;
constexpr std::int64_t earliestStamp = 19710101000000;

bool readAt(int fd, std::uint64_t at, void* buffer, std::size_t size) {
    auto* into = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(fd, into + done, size - done, off_t(at + done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        done += std::size_t(got);
    }
    return true;
}

std::uint64_t little(const unsigned char* bytes, int count) {
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = value << 8 | bytes[i];
    }
    return value;
}

}  // namespace

std::int64_t dateOfAsf(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return 0;
    }
    const auto fileSize = std::uint64_t(info.st_size);
    unsigned char head[headerHead];
    if (!readAt(fd, 0, head, sizeof head) || std::memcmp(head, headerId, 16) != 0) {
        return 0;
    }
    const std::uint64_t headerEnd = std::min(little(head + 16, 8), fileSize);
    const auto objects = std::uint32_t(little(head + 24, 4));
    std::uint64_t at = headerHead;
    for (std::uint32_t i = 0; i < objects && i < mostObjects && at + objectHead <= headerEnd; ++i) {
        unsigned char object[objectHead];
        if (!readAt(fd, at, object, sizeof object)) {
            return 0;
        }
        const std::uint64_t size = little(object + 16, 8);
        if (size < objectHead || size > headerEnd - at) {
            return 0;
        }
        if (std::memcmp(object, filePropertiesId, 16) == 0) {
            unsigned char created[8];
            if (size < creationAt + 8 || !readAt(fd, at + creationAt, created, 8)) {
                return 0;
            }
            const std::uint64_t steps = little(created, 8);
            const std::int64_t seconds = std::int64_t(steps / 10000000) - secondsBefore1970;
            if (seconds <= 0) {
                return 0;
            }
            const std::int64_t stamp = localStampOfEpoch(seconds);
            return stamp >= earliestStamp ? stamp : 0;
        }
        at += size;
    }
    return 0;
}
