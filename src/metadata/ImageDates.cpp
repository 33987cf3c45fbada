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
    // Only the types listed are read; any other answer of getType, including an unknown file,
    // gives false.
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
    // Keys are built once; DateTimeOriginal is tried first, and DateTimeDigitized only when the
    // first is missing or gives no stamp.
    static const Exiv2::ExifKey original("Exif.Photo.DateTimeOriginal");
    static const Exiv2::ExifKey digitized("Exif.Photo.DateTimeDigitized");
    for (const Exiv2::ExifKey* key : {&original, &digitized}) {
        const auto found = exif.findKey(*key);
        if (found == exif.end()) {
            continue;
        }
        // A stamp of 0 or less counts as no date, and the next key is tried.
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
        // XMP dates are ISO 8601 texts, hence isoDateStamp here instead of exifDateStamp.
        if (const std::int64_t stamp = isoDateStamp(found->toString()); stamp > 0) {
            return stamp;
        }
    }
    return 0;
}

// The text of the first of `keys` the photo holds, trimmed; empty when it holds none.
std::string exifText(const Exiv2::ExifData& exif, std::initializer_list<const char*> keys) {
    for (const char* name : keys) {
        const auto found = exif.findKey(Exiv2::ExifKey(name));
        // A key that exists but holds no values is skipped like a missing one.
        if (found == exif.end() || found->count() == 0) {
            continue;
        }
        std::string text = found->toString();
        // ASCII fields end in NULs and are padded with blanks by some cameras.
        text = text.substr(0, text.find('\0'));
        const auto first = text.find_first_not_of(" \t");
        if (first == std::string::npos) {
            continue;
        }
        // E.g. "  Canon  \0\0" is cut to "  Canon  ", first is 2, the last non-blank is at 6,
        // giving length 5 and "Canon". An all-blank text moves on to the next key.
        return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
    }
    return {};
}

std::string xmpText(const Exiv2::XmpData& xmp, const char* name) {
    const auto found = xmp.findKey(Exiv2::XmpKey(name));
    return found == xmp.end() ? std::string() : found->toString();
}

// The camera, lens and ISO an Exif block names.
void exifFields(const Exiv2::ExifData& exif, std::array<std::string, readerFieldCount>& fields) {
    // Every field is assigned, an empty text included, so earlier values in `fields` are
    // overwritten.
    fields[readerMake] = exifText(exif, {"Exif.Image.Make"});
    fields[readerModel] = exifText(exif, {"Exif.Image.Model"});
    fields[readerLens] = exifText(exif, {"Exif.Photo.LensModel", "Exif.Canon.LensModel"});
    // Cameras write the ISO as a number; exiv2 gives a list of one or more numbers.
    const std::string iso =
        exifText(exif, {"Exif.Photo.ISOSpeedRatings", "Exif.Image.ISOSpeedRatings"});
    // "100 100" gives "100"; without a blank, npos keeps the whole text.
    fields[readerIso] = iso.substr(0, iso.find(' '));
}

void pictureFields(const Exiv2::Image& image, std::array<std::string, readerFieldCount>& fields) {
    const Exiv2::ExifData& exif = image.exifData();
    exifFields(exif, fields);
    if (fields[readerLens].empty()) {
        // XMP's lens is used only when Exif names none.
        fields[readerLens] = xmpText(image.xmpData(), "Xmp.aux.Lens");
    }
    std::uint32_t width = image.pixelWidth();
    std::uint32_t height = image.pixelHeight();
    // When the image class gives no size, the Exif pixel dimensions are used, and only when both
    // keys hold a value.
    if (width == 0 || height == 0) {
        const auto x = exif.findKey(Exiv2::ExifKey("Exif.Photo.PixelXDimension"));
        const auto y = exif.findKey(Exiv2::ExifKey("Exif.Photo.PixelYDimension"));
        if (x != exif.end() && y != exif.end() && x->count() > 0 && y->count() > 0) {
#if EXIV2_TEST_VERSION(0, 28, 0)
            // exiv2 0.28 renamed toLong to toInt64; the version test picks the call the library
            // has.
            width = std::uint32_t(x->toInt64());
            height = std::uint32_t(y->toInt64());
#else
            width = std::uint32_t(x->toLong());
            height = std::uint32_t(y->toLong());
#endif
        }
    }
    // Sizes are written only when both are positive, so a half-known size leaves both fields as
    // they were.
    if (width > 0 && height > 0) {
        fields[readerWidth] = std::to_string(width);
        fields[readerHeight] = std::to_string(height);
    }
}

}  // namespace

void prepareExiv2() {
    static std::once_flag prepared;
    // call_once runs the setup a single time, even when several threads call at once.
    std::call_once(prepared, [] {
        // A damaged or foreign file is expected here: the library must not write to stderr.
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        // exiv2 asks for XmpParser::initialize before XMP is parsed in more than one thread.
        Exiv2::XmpParser::initialize();
#if !EXIV2_TEST_VERSION(0, 28, 0)
        // CR3 photos are read only when asked for.
        Exiv2::enableBMFF(true);
#endif
    });
}

std::int64_t dateOfExifImage(const std::string& path) {
    return readExifImage(path, true, nullptr);
}

std::int64_t readExifImage(const std::string& path, bool date,
                           std::array<std::string, readerFieldCount>* fields) {
    // getType looks at the content; answering 0 before open keeps every other exiv2 class, its
    // video parsers included, away from the file.
    if (!isPhotoType(Exiv2::ImageFactory::getType(path))) {
        return 0;
    }
    auto image = Exiv2::ImageFactory::open(path);
    if (image.get() == nullptr) {
        return 0;
    }
    // Exceptions from readMetadata are not caught here; they reach the caller.
    image->readMetadata();
    // Fields are filled before the date test, so a call with `date` false still gets them.
    if (fields != nullptr) {
        pictureFields(*image, *fields);
    }
    if (!date) {
        return 0;
    }
    if (const std::int64_t stamp = dateOfExif(image->exifData()); stamp > 0) {
        return stamp;
    }
    // XMP is consulted only when Exif gives no date.
    return dateOfXmp(image->xmpData());
}

std::int64_t dateOfTiffExif(const unsigned char* data, std::size_t size,
                            std::array<std::string, readerFieldCount>* fields) {
    Exiv2::ExifData exif;
    // The result of decode is not checked: whatever it fills in is searched, and an empty ExifData
    // gives 0.
    Exiv2::ExifParser::decode(exif, data, std::uint32_t(size));
    if (fields != nullptr) {
        exifFields(exif, *fields);
    }
    return dateOfExif(exif);
}

std::int64_t dateOfXmpPacket(const std::string& packet) {
    Exiv2::XmpData xmp;
    // A nonzero result means the packet could not be parsed; no date then.
    if (Exiv2::XmpParser::decode(xmp, packet) != 0) {
        return 0;
    }
    return dateOfXmp(xmp);
}
