// SPDX-License-Identifier: MIT
// The date and time a photo was taken, from the Exif data in the file: DateTimeOriginal, else
// DateTimeDigitized, as the camera wrote it (its local time). Read with exiv2, which knows JPEG,
// TIFF, PNG, WebP, HEIF and the common raw formats; the file is only read, never written.
// Safe to call on several threads at once.
#pragma once

#include <QString>
#include <string_view>

// The date taken of the file at `path` as the number yyyyMMddhhmmss (20190704101112), or 0 when
// it has none: not a regular file, unreadable, not an image that exiv2 knows, damaged, or neither
// tag holds a date. Never throws and never reports: a file without a date is no error.
qint64 readPhotoDate(const QString& path);

// An Exif date text "YYYY:MM:DD HH:MM:SS" (what follows is ignored) as yyyyMMddhhmmss; 0 when it
// is not a valid date, such as the blanks or zeros that cameras write while their clock is unset.
qint64 exifDateStamp(std::string_view text);
