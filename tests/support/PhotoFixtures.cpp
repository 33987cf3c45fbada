// SPDX-License-Identifier: MIT
#include "support/PhotoFixtures.h"

#include <QFile>
#include <QtEndian>
#include <exiv2/exiv2.hpp>

namespace testsupport {

// Removes any file at the path, then has exiv2 create a new blank image of the chosen type there,
// sets the non-empty dates and writes the metadata into that file; any exception from exiv2
// becomes false.
bool writePhoto(const QString& path, PhotoKind kind, const QString& dateTimeOriginal,
                const QString& dateTimeDigitized) {
    QFile::remove(path);
    try {
        auto image = Exiv2::ImageFactory::create(
            kind == PhotoKind::Jpeg ? Exiv2::ImageType::jpeg : Exiv2::ImageType::png,
            QFile::encodeName(path).toStdString());
        // Pairs each tag key with its text so that one loop handles both dates; pointers avoid
        // copying the strings.
        const std::pair<const char*, const QString*> tags[] = {
            {"Exif.Photo.DateTimeOriginal", &dateTimeOriginal},
            {"Exif.Photo.DateTimeDigitized", &dateTimeDigitized},
        };
        for (const auto& [key, text] : tags) {
            // An empty text adds no tag, so with both texts empty the Exif data stays empty.
            if (!text->isEmpty()) {
                image->exifData()[key] = text->toStdString();
            }
        }
        image->writeMetadata();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Like writePhoto but always a JPEG, with one XMP property whose key and value go to exiv2 as
// given.
bool writeXmpPhoto(const QString& path, const QString& key, const QString& value) {
    QFile::remove(path);
    try {
        auto image = Exiv2::ImageFactory::create(Exiv2::ImageType::jpeg,
                                                 QFile::encodeName(path).toStdString());
        image->xmpData()[key.toStdString()] = value.toStdString();
        image->writeMetadata();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool writeExifPhoto(const QString& path, const QList<QPair<QString, QString>>& tags) {
    QFile::remove(path);
    try {
        auto image = Exiv2::ImageFactory::create(Exiv2::ImageType::jpeg,
                                                 QFile::encodeName(path).toStdString());
        // Tags are set in list order; a key given twice keeps its last text, since operator[]
        // returns the entry already there.
        for (const auto& [key, text] : tags) {
            image->exifData()[key.toStdString()] = text.toStdString();
        }
        image->writeMetadata();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

QByteArray tiffWithSharedBlock(int tags, int blockBytes) {
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    // Offset of the shared block, just behind the IFD: 8 header bytes, a 2-byte count, 12 bytes
    // per entry and 4 for the next-IFD offset; with 3 tags, 8 + 2 + 36 + 4 = 50.
    const quint32 dataAt = quint32(8 + 2 + 12 * tags + 4);
    tiff += QByteArray(2, '\0');
    qToLittleEndian(quint16(tags), tiff.data() + 8);
    for (int i = 0; i < tags; ++i) {
        QByteArray entry(12, '\0');
        // Each entry gets its own tag number, counted up from the base, but the same count and
        // offset, so every tag claims the whole block.
        qToLittleEndian(quint16(0xC000 + i), entry.data());
        qToLittleEndian(quint16(7), entry.data() + 2);  // UNDEFINED: bytes
        qToLittleEndian(quint32(blockBytes), entry.data() + 4);
        qToLittleEndian(dataAt, entry.data() + 8);
        tiff += entry;
    }
    tiff += QByteArray(4, '\0');  // no next IFD
    tiff += QByteArray(blockBytes, 'x');
    return tiff;
}

bool writeDamagedJpeg(const QString& path) {
    if (!writePhoto(path, PhotoKind::Jpeg, QStringLiteral("2019:07:04 10:11:12"))) {
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) {
        return false;
    }
    // Past the start of the picture, the segment header and "Exif": into the TIFF header.
    const QByteArray bytes = file.readAll();
    const qsizetype exif = bytes.indexOf("Exif");
    // Fails when "Exif" is not found (-1) or starts the file; otherwise the file is cut 12 bytes
    // past the start of that word.
    return exif > 0 && file.resize(exif + 12);
}

}  // namespace testsupport
