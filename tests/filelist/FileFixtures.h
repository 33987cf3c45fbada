// Real files for the file-list tests: created with a given size (sparse, so huge sizes cost no
// disk) and a given last-write time.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QString>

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

}  // namespace fixtures
