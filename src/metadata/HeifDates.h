// SPDX-License-Identifier: MIT
// Capture dates of HEIF photos (HEIC from phones, AVIF): libheif finds the primary image's Exif
// item and XMP packet, exiv2 reads the dates in them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "metadata/DateWorkerProtocol.h"

// The date of the HEIF file at `path`, or 0; into `fields` when given, the camera, lens and ISO
// of its Exif and the primary image's size.
std::int64_t dateOfHeif(const std::string& path,
                        std::array<std::string, readerFieldCount>* fields = nullptr);

// Where the TIFF header starts in the contents of a HEIF Exif item: the item begins with the
// offset to it from the end of those four bytes, which writers fill in differently (0 with the
// TIFF header next, 6 after "Exif\0\0"); when the offset points to no TIFF header, the first one
// in the item counts. `size` when there is none.
std::size_t tiffHeaderInExifItem(const unsigned char* data, std::size_t size);
