// SPDX-License-Identifier: MIT
// Capture dates of photos, read with exiv2: from a photo file it knows (JPEG, TIFF and raws, PNG,
// WebP, CR3), or from an Exif block or an XMP packet that another reader took out of a file.
// The first date found counts, in this order: Exif DateTimeOriginal, Exif DateTimeDigitized,
// XMP's exif:DateTimeOriginal, XMP's photoshop:DateCreated.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "metadata/DateWorkerProtocol.h"

void prepareExiv2();

// The date of the photo at `path`, or 0. Only the image classes of exiv2 ever see the file; its
// video parsers never do. May throw exiv2's exceptions.
std::int64_t dateOfExifImage(const std::string& path);

// The capture date of the photo at `path` (0 without `date`), and, into `fields` when given,
// its camera's maker and model, lens, ISO and size in pixels (ReaderField), with one opening
// of the file. Throws what exiv2 throws on a damaged file.
std::int64_t readExifImage(const std::string& path, bool date,
                           std::array<std::string, readerFieldCount>* fields);

// The date in an Exif block that starts with a TIFF header, or 0.
std::int64_t dateOfTiffExif(const unsigned char* data, std::size_t size,
                            std::array<std::string, readerFieldCount>* fields = nullptr);

// The date in an XMP packet, or 0.
std::int64_t dateOfXmpPacket(const std::string& packet);
