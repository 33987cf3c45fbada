// SPDX-License-Identifier: MIT
#include "metadata/ContentDate.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <exception>

extern "C" {
#include <libavutil/log.h>
}

#include "metadata/FileSignature.h"
#include "metadata/HeifDates.h"
#include "metadata/ImageDates.h"
#include "metadata/VideoDates.h"

namespace {

struct FileCloser {
    int fd;
    ~FileCloser() { ::close(fd); }
};

std::int64_t dateOfKind(const std::string& path, int fd, FileKind kind) {
    switch (kind) {
        case FileKind::Other:
            return 0;
        case FileKind::ExifImage:
            return dateOfExifImage(path);
        case FileKind::Heif:
            return dateOfHeif(path);
        case FileKind::QuickTime:
        case FileKind::Avi:
        case FileKind::Matroska:
        case FileKind::Asf:
            return dateOfVideo(fd, kind);
    }
    return 0;
}

}  // namespace

void prepareContentReaders() {
    prepareExiv2();
    av_log_set_level(AV_LOG_QUIET);
}

ContentDate readContentDate(const std::string& path) {
    // Not blocking: opening a named pipe would wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return {ContentDate::Outcome::CannotOpen, 0, errno};
    }
    FileCloser closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return {ContentDate::Outcome::CannotOpen, 0, errno};
    }
    if (!S_ISREG(info.st_mode)) {
        return {};
    }
    unsigned char head[signatureBytes] = {};
    ssize_t got = 0;
    do {
        got = ::pread(fd, head, sizeof head, 0);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        return {ContentDate::Outcome::CannotOpen, 0, errno};
    }
    try {
        const std::int64_t stamp = dateOfKind(path, fd, kindOfSignature(head, std::size_t(got)));
        return stamp > 0 ? ContentDate{ContentDate::Outcome::Found, stamp, 0} : ContentDate{};
    } catch (const std::exception&) {
        // Damaged: the file has no date we can read.
        return {};
    } catch (...) {
        // Whatever else a damaged file makes a library throw means the same.
        return {};
    }
}
