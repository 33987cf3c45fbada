// SPDX-License-Identifier: MIT
#include "metadata/FileSignature.h"

#include <cstring>
#include <string_view>

namespace {

// True only when the buffer holds `at` plus the magic's bytes, so a short head is never read past
// `size`; e.g. size 10 with "WEBP" at 8 needs 12 bytes and gives false.
bool startsWith(const unsigned char* head, std::size_t size, std::string_view magic,
                std::size_t at = 0) {
    return size >= at + magic.size() && std::memcmp(head + at, magic.data(), magic.size()) == 0;
}

// Brands of ISO media files that hold still images (HEIF, HEIC, AVIF and their sequences).
bool isImageBrand(std::string_view brand) {
    // An exact four-byte match is needed; a brand not listed here, such as "isom", makes the
    // caller answer QuickTime instead.
    for (const std::string_view image :
         {"heic", "heix", "heim", "heis", "hevc", "hevx", "mif1", "mif2", "msf1", "avif", "avis"}) {
        if (brand == image) {
            return true;
        }
    }
    return false;
}

}  // namespace

FileKind kindOfSignature(const unsigned char* head, std::size_t size) {
    using namespace std::string_view_literals;
    // RIFF alone does not make a photo: WebP must stand at offset 8, because RIFF also starts the
    // AVI files tested just below.
    if (startsWith(head, size, "\xFF\xD8\xFF"sv) || startsWith(head, size, "II*\0"sv) ||
        startsWith(head, size, "MM\0*"sv) || startsWith(head, size, "IIRO"sv) ||
        startsWith(head, size, "IIRS"sv) || startsWith(head, size, "MMOR"sv) ||
        startsWith(head, size, "IIU\0"sv) || startsWith(head, size, "\x89PNG\r\n\x1A\n"sv) ||
        startsWith(head, size, "FUJIFILMCCD-RAW"sv) ||
        startsWith(head, size, "II\x1A\0\0\0HEAPCCDR"sv) ||
        (startsWith(head, size, "RIFF"sv) && startsWith(head, size, "WEBP"sv, 8))) {
        return FileKind::ExifImage;
    }
    if (startsWith(head, size, "RIFF"sv) && startsWith(head, size, "AVI "sv, 8)) {
        return FileKind::Avi;
    }
    if (startsWith(head, size, "\x1A\x45\xDF\xA3"sv)) {
        return FileKind::Matroska;
    }
    if (startsWith(head, size, "\x30\x26\xB2\x75\x8E\x66\xCF\x11"sv)) {
        return FileKind::Asf;
    }
    // In an ISO media file the first four bytes are the box size and "ftyp" follows; `size >= 12`
    // makes sure the four brand bytes at 8 to 11 are inside the buffer.
    if (startsWith(head, size, "ftyp"sv, 4) && size >= 12) {
        const std::string_view brand(reinterpret_cast<const char*>(head) + 8, 4);
        if (brand == "crx ") {
            return FileKind::ExifImage;  // Canon's CR3 raw photos: exiv2 reads their Exif
        }
        return isImageBrand(brand) ? FileKind::Heif : FileKind::QuickTime;
    }
    if (startsWith(head, size, "ID3"sv) ||
        (size >= 2 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0 && (head[1] & 0x06) == 0x02)) {
        return FileKind::Mp3;  // ID3v2, or an MPEG frame of layer III
    }
    if (startsWith(head, size, "fLaC"sv)) {
        return FileKind::Flac;
    }
    if (startsWith(head, size, "OggS"sv)) {
        return FileKind::Ogg;
    }
    if (startsWith(head, size, "MAC "sv)) {
        return FileKind::Ape;
    }
    // QuickTime files of old cameras start with their atoms, without a file type.
    for (const std::string_view atom : {"moov"sv, "mdat"sv, "wide"sv, "free"sv, "skip"sv}) {
        // The atom type sits after the four size bytes. This runs after the "ftyp" test, so only
        // files without a file type box get here.
        if (startsWith(head, size, atom, 4)) {
            return FileKind::QuickTime;
        }
    }
    // Also the answer for an empty or too short head.
    return FileKind::Other;
}
