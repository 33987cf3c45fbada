// SPDX-License-Identifier: MIT
// Photos for tests, made by exiv2 itself: a blank one-pixel picture with the Exif dates asked
// for, in a real file. No photo is kept in the repository.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace testsupport {

enum class PhotoKind {
    Jpeg,
    Png,
};

// Writes a photo of `kind` to `path` (replacing any file there) with DateTimeOriginal and
// DateTimeDigitized set to the given texts ("2019:07:04 10:11:12"); an empty text leaves that
// tag out, two empty texts leave out the Exif data altogether. Returns false on failure.
bool writePhoto(const QString& path, PhotoKind kind, const QString& dateTimeOriginal,
                const QString& dateTimeDigitized = QString());

// A JPEG whose only date is the XMP property `key` ("Xmp.exif.DateTimeOriginal",
// "Xmp.photoshop.DateCreated") set to `value` ("2019-07-04T10:11:12+02:00").
bool writeXmpPhoto(const QString& path, const QString& key, const QString& value);

// A JPEG with the Exif tags `tags` ("Exif.Image.Make" = "Canon"), each a text exiv2 reads into
// the tag's own type.
bool writeExifPhoto(const QString& path, const QList<QPair<QString, QString>>& tags);

// A TIFF made to take a reader's memory: `tags` tags of IFD0, each `blockBytes` long, all
// pointing at the one block of that many bytes behind them.
QByteArray tiffWithSharedBlock(int tags, int blockBytes);

// A JPEG whose Exif block is cut off halfway: the file ends inside it.
bool writeDamagedJpeg(const QString& path);

}  // namespace testsupport
