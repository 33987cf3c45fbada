// SPDX-License-Identifier: MIT
// Reading the date taken with exiv2. The library keeps process-wide state that must be set up
// before several threads use it (its XMP parser, its log level, HEIF support): done once, by
// whichever call comes first, while the others wait.
#include "filelist/PhotoDate.h"

#include <sys/stat.h>

#include <QDate>
#include <QTime>
#include <exiv2/exiv2.hpp>
#include <mutex>

#include "filelist/PathBytes.h"

namespace {

// Serialises what the XMP parser shares between threads (its namespace registry).
std::mutex xmpMutex;

void lockXmp(void*, bool lock) {
    if (lock) {
        xmpMutex.lock();
    } else {
        xmpMutex.unlock();
    }
}

void prepareExiv2() {
    static std::once_flag prepared;
    std::call_once(prepared, [] {
        // A damaged or foreign file is expected here: the library must not write to stderr.
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        // Not thread-safe itself, so before any read; a packet may come with any photo.
        Exiv2::XmpParser::initialize(lockXmp, nullptr);
#if !EXIV2_TEST_VERSION(0, 28, 0)
        // HEIF, AVIF and CR3 photos are read only when asked for.
        Exiv2::enableBMFF(true);
#endif
    });
}

int digitsAt(std::string_view text, std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return -1;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

qint64 dateTakenOf(const Exiv2::ExifData& exif) {
    static const Exiv2::ExifKey original("Exif.Photo.DateTimeOriginal");
    static const Exiv2::ExifKey digitized("Exif.Photo.DateTimeDigitized");
    for (const Exiv2::ExifKey* key : {&original, &digitized}) {
        const auto found = exif.findKey(*key);
        if (found == exif.end()) {
            continue;
        }
        if (const qint64 stamp = exifDateStamp(found->toString()); stamp > 0) {
            return stamp;
        }
    }
    return 0;
}

}  // namespace

qint64 exifDateStamp(std::string_view text) {
    // "YYYY:MM:DD HH:MM:SS": digits at fixed places; any separator between them.
    constexpr std::size_t length = 19;
    if (text.size() < length) {
        return 0;
    }
    for (const std::size_t separator : {4, 7, 10, 13, 16}) {
        if (text[separator] >= '0' && text[separator] <= '9') {
            return 0;
        }
    }
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    const int hour = digitsAt(text, 11, 2);
    const int minute = digitsAt(text, 14, 2);
    const int second = digitsAt(text, 17, 2);
    if (!QDate::isValid(year, month, day) || !QTime::isValid(hour, minute, second)) {
        return 0;
    }
    qint64 stamp = year;
    for (const int part : {month, day, hour, minute, second}) {
        stamp = stamp * 100 + part;
    }
    return stamp;
}

qint64 readPhotoDate(const QString& path) {
    const QByteArray bytes = pathToBytes(path);
    // Only regular files: opening a named pipe would wait for a writer, a device could block.
    struct stat info {};
    if (::stat(bytes.constData(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return 0;
    }
    prepareExiv2();
    try {
        auto image = Exiv2::ImageFactory::open(std::string(bytes.constData(), bytes.size()));
        if (image.get() == nullptr) {
            return 0;
        }
        image->readMetadata();
        return dateTakenOf(image->exifData());
    } catch (const std::exception&) {
        // Not an image, damaged or unreadable: the file has no date taken.
        return 0;
    } catch (...) {
        // Whatever else a damaged file makes the library throw means the same; nothing may
        // leave a reading thread.
        return 0;
    }
}
