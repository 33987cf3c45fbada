// SPDX-License-Identifier: MIT
#include "metadata/ContentDate.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

extern "C" {
#include <libavutil/log.h>
}

#include "metadata/AsfDates.h"
#include "metadata/FileSignature.h"
#include "metadata/HeifDates.h"
#include "metadata/ImageDates.h"
#include "metadata/MusicTags.h"
#include "metadata/VideoDates.h"

namespace {

ContentDate outcomeOnly(ContentDate::Outcome outcome, int error) {
    ContentDate date;
    date.outcome = outcome;
    date.error = error;
    return date;
}

struct FileCloser {
    int fd;
    ~FileCloser() { ::close(fd); }
};

// The date (when `wants` asks for it) and the picture's fields (into `date.fields`) of a file
// of `kind`.
std::int64_t readKind(const std::string& path, int fd, FileKind kind, unsigned wants,
                      ContentDate& date) {
    const bool wantsDate = (wants & readerWantsDate) != 0;
    auto* fields = (wants & readerWantsPicture) != 0 ? &date.fields : nullptr;
    if (!wantsDate && fields == nullptr) {
        return 0;
    }
    switch (kind) {
        case FileKind::Other:
        case FileKind::Mp3:
        case FileKind::Flac:
        case FileKind::Ogg:
        case FileKind::Ape:
            return 0;
        case FileKind::ExifImage:
            return readExifImage(path, wantsDate, fields);
        case FileKind::Heif:
            return dateOfHeif(path, fields);
        case FileKind::Asf:
        case FileKind::QuickTime:
        case FileKind::Avi:
        case FileKind::Matroska: {
            // ASF's own creation date first: libavformat leaves it out.
            std::int64_t stamp = wantsDate && kind == FileKind::Asf ? dateOfAsf(fd) : 0;
            if (fields == nullptr && (stamp > 0 || !wantsDate)) {
                return stamp;
            }
            int width = 0;
            int height = 0;
            const std::int64_t fromContainer = readVideo(fd, kind, &width, &height);
            if (width > 0 && height > 0 && fields != nullptr) {
                (*fields)[readerWidth] = std::to_string(width);
                (*fields)[readerHeight] = std::to_string(height);
            }
            return !wantsDate ? 0 : stamp > 0 ? stamp : fromContainer;
        }
    }
    return 0;
}

}  // namespace

void prepareContentReaders() {
    prepareExiv2();
    prepareMusicTags();
    av_log_set_level(AV_LOG_QUIET);
}

ContentDate readContentDate(const std::string& path, unsigned wants) {
    // Not blocking: opening a named pipe would wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return outcomeOnly(ContentDate::Outcome::CannotOpen, errno);
    }
    FileCloser closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return outcomeOnly(ContentDate::Outcome::CannotOpen, errno);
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
        return outcomeOnly(ContentDate::Outcome::CannotOpen, errno);
    }
    const FileKind kind = kindOfSignature(head, std::size_t(got));
    ContentDate date;
    // A damaged file has no date or field we can read: whatever a library throws means that,
    // and what was read before it stands.
    // A file that needs more memory than the reader may take (its limit is set in
    // veskrename-readdates) is one we cannot read.
    try {
        date.stamp = readKind(path, fd, kind, wants, date);
    } catch (const std::bad_alloc&) {
        return outcomeOnly(ContentDate::Outcome::TooLarge, 0);
    } catch (...) {
        date.stamp = 0;
    }
    if ((wants & readerWantsMusic) != 0) {
        try {
            readMusicTags(path, kind, date.fields, date.gbkTags);
        } catch (const std::bad_alloc&) {
            return outcomeOnly(ContentDate::Outcome::TooLarge, 0);
        } catch (...) {
        }
    }
    if (date.stamp > 0) {
        date.outcome = ContentDate::Outcome::Found;
    }
    return date;
}
