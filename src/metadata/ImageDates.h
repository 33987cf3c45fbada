// SPDX-License-Identifier: MIT
// Capture dates of photos, read with exiv2: from a photo file it knows (JPEG, TIFF and raws, PNG,
// WebP, CR3), or from an Exif block or an XMP packet that another reader took out of a file.
// The first date found counts, in this order: Exif DateTimeOriginal, Exif DateTimeDigitized,
// XMP's exif:DateTimeOriginal, XMP's photoshop:DateCreated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

void prepareExiv2();

// The date of the photo at `path`, or 0. Only the image classes of exiv2 ever see the file; its
// video parsers never do. May throw exiv2's exceptions.
std::int64_t dateOfExifImage(const std::string& path);

// The date in an Exif block that starts with a TIFF header, or 0.
std::int64_t dateOfTiffExif(const unsigned char* data, std::size_t size);

// The date in an XMP packet, or 0.
std::int64_t dateOfXmpPacket(const std::string& packet);
