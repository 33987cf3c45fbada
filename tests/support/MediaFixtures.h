// SPDX-License-Identifier: MIT
// Videos and HEIF photos for tests, made by the test itself: MP4 and MOV files as the few boxes
// a reader of their dates needs, AVI, Matroska and ASF headers, HEIC encoded by libheif with the
// Exif or XMP asked for. No media file is kept in the repository.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace testsupport {

// An MP4 (brand isom) or MOV (brand "qt  ") holding a movie header whose creation time is
// `createdUtc` (left 0 when invalid) and, when `appleDate` is not empty, Apple's
// com.apple.quicktime.creationdate with that text; when `trackCreatedUtc` is valid, one video
// track whose media header holds that creation time.
QByteArray quickTimeFile(bool mov, const QDateTime& createdUtc, const QByteArray& appleDate = {},
                         const QDateTime& trackCreatedUtc = {});
// An AVI header; `unfinished`: as a recorder that stopped leaves it, the movie list's size still
// 0xFFFFFFFF.
QByteArray aviFile(bool unfinished);
// A Matroska header with its DateUTC; its video track has the size given (none when 0).
QByteArray matroskaFile(const QDateTime& createdUtc, int width = 0, int height = 0);
// An ASF (WMV) header with its creation date.
QByteArray asfFile(const QDateTime& createdUtc);

enum class HeifExif {
    None,
    AtStart,      // the item's offset field 0, the TIFF header right after it
    AfterHeader,  // "Exif\0\0" before the TIFF header, the offset field pointing past it
    OffsetWrong,  // "Exif\0\0" before the TIFF header, the offset field 0 all the same
};

// Whether libheif here can encode HEIC (Debian's does, through x265).
bool canWriteHeic();
// A HEIC photo with DateTimeOriginal `exifDate` stored as `exif`, and an XMP packet with
// photoshop:DateCreated `xmpDate` when that is not empty.
bool writeHeic(const QString& path, HeifExif exif, const QString& exifDate,
               const QString& xmpDate = {});

// Writes `bytes` to `path`, replacing any file there.
bool writeBytes(const QString& path, const QByteArray& bytes);

}  // namespace testsupport
