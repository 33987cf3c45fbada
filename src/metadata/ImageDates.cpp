// SPDX-License-Identifier: MIT
#include "metadata/ImageDates.h"

#include <exiv2/bmffimage.hpp>
#include <exiv2/exiv2.hpp>
#include <exiv2/webpimage.hpp>
#include <mutex>

#include "metadata/DateTexts.h"

namespace {

// exiv2's image classes that read photos. Its video classes (QuickTime, RIFF, Matroska, ASF)
// are missing on purpose: they hang or crash on damaged files.
bool isPhotoType(int type) {
    switch (type) {
        case Exiv2::ImageType::jpeg:
        case Exiv2::ImageType::exv:
        case Exiv2::ImageType::crw:
        case Exiv2::ImageType::tiff:
        case Exiv2::ImageType::mrw:
        case Exiv2::ImageType::png:
        case Exiv2::ImageType::cr2:
        case Exiv2::ImageType::raf:
        case Exiv2::ImageType::orf:
        case Exiv2::ImageType::rw2:
        case Exiv2::ImageType::webp:
        case Exiv2::ImageType::bmff:
            return true;
        default:
            return false;
    }
}

std::int64_t dateOfExif(const Exiv2::ExifData& exif) {
    static const Exiv2::ExifKey original("Exif.Photo.DateTimeOriginal");
    static const Exiv2::ExifKey digitized("Exif.Photo.DateTimeDigitized");
    for (const Exiv2::ExifKey* key : {&original, &digitized}) {
        const auto found = exif.findKey(*key);
        if (found == exif.end()) {
            continue;
        }
        if (const std::int64_t stamp = exifDateStamp(found->toString()); stamp > 0) {
            return stamp;
        }
    }
    return 0;
}

std::int64_t dateOfXmp(const Exiv2::XmpData& xmp) {
    static const Exiv2::XmpKey original("Xmp.exif.DateTimeOriginal");
    static const Exiv2::XmpKey created("Xmp.photoshop.DateCreated");
    for (const Exiv2::XmpKey* key : {&original, &created}) {
        const auto found = xmp.findKey(*key);
        if (found == xmp.end()) {
            continue;
        }
        if (const std::int64_t stamp = isoDateStamp(found->toString()); stamp > 0) {
            return stamp;
        }
    }
    return 0;
}

}  // namespace

void prepareExiv2() {
    static std::once_flag prepared;
    std::call_once(prepared, [] {
        // A damaged or foreign file is expected here: the library must not write to stderr.
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize();
#if !EXIV2_TEST_VERSION(0, 28, 0)
        // CR3 photos are read only when asked for.
        Exiv2::enableBMFF(true);
#endif
    });
}

std::int64_t dateOfExifImage(const std::string& path) {
    if (!isPhotoType(Exiv2::ImageFactory::getType(path))) {
        return 0;
    }
    auto image = Exiv2::ImageFactory::open(path);
    if (image.get() == nullptr) {
        return 0;
    }
    image->readMetadata();
    if (const std::int64_t stamp = dateOfExif(image->exifData()); stamp > 0) {
        return stamp;
    }
    return dateOfXmp(image->xmpData());
}

std::int64_t dateOfTiffExif(const unsigned char* data, std::size_t size) {
    Exiv2::ExifData exif;
    Exiv2::ExifParser::decode(exif, data, std::uint32_t(size));
    return dateOfExif(exif);
}

std::int64_t dateOfXmpPacket(const std::string& packet) {
    Exiv2::XmpData xmp;
    if (Exiv2::XmpParser::decode(xmp, packet) != 0) {
        return 0;
    }
    return dateOfXmp(xmp);
}
