// SPDX-License-Identifier: MIT
#include "support/PhotoFixtures.h"

#include <QFile>
#include <exiv2/exiv2.hpp>

namespace testsupport {

bool writePhoto(const QString& path, PhotoKind kind, const QString& dateTimeOriginal,
                const QString& dateTimeDigitized) {
    QFile::remove(path);
    try {
        auto image = Exiv2::ImageFactory::create(
            kind == PhotoKind::Jpeg ? Exiv2::ImageType::jpeg : Exiv2::ImageType::png,
            QFile::encodeName(path).toStdString());
        const std::pair<const char*, const QString*> tags[] = {
            {"Exif.Photo.DateTimeOriginal", &dateTimeOriginal},
            {"Exif.Photo.DateTimeDigitized", &dateTimeDigitized},
        };
        for (const auto& [key, text] : tags) {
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
    return exif > 0 && file.resize(exif + 12);
}

}  // namespace testsupport
