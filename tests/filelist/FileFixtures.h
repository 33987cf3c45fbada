// SPDX-License-Identifier: MIT
// Real files for the file-list tests: created with a given size (sparse, so huge sizes cost no
// disk) and a given last-write time.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include "support/TestSupport.h"

namespace fixtures {

inline bool setModificationTime(const QString& path, const QDateTime& time) {
    const timespec times[2] = {{time.toSecsSinceEpoch(), 0}, {time.toSecsSinceEpoch(), 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

// Creates `folder`/`name` (and missing folders on the way) with `bytes` bytes; returns its path.
inline QString makeFile(const QString& folder, const QString& name, qint64 bytes = 0,
                        const QDateTime& modified = QDateTime()) {
    const QString path = folder + u'/' + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!testsupport::writeFile(path, bytes)) {
        return {};
    }
    if (modified.isValid() && !setModificationTime(path, modified)) {
        return {};
    }
    return path;
}

// Five files under `root` that differ in every column, their names and folders natural-order
// puzzles: b/file10.txt, a10/file2.jpg, a2/File3.png (5e9 bytes), c/img.gz (3e9 bytes) and
// A3/zeta.Bmp. Empty entries for files that could not be made.
inline QStringList makeFiveFiles(const QString& root) {
    const auto day = [](int d) { return QDateTime(QDate(2020, 1, d), QTime(12, 0), Qt::UTC); };
    return {makeFile(root, "b/file10.txt", 10, day(3)), makeFile(root, "a10/file2.jpg", 9, day(5)),
            makeFile(root, "a2/File3.png", 5000000000, day(1)),
            makeFile(root, "c/img.gz", 3000000000, day(4)),
            makeFile(root, "A3/zeta.Bmp", 0, day(2))};
}

}  // namespace fixtures
