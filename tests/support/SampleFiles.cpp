// SPDX-License-Identifier: MIT
#include "support/SampleFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testsupport {

bool makeFiles(const QString& root, const QStringList& files) {
    for (const QString& item : files) {
        // Everything before the first '=' is the path and everything after it the content, so
        // content may hold '='; without '=' the content is empty.
        const QString path = root + u'/' + item.section(u'=', 0, 0);
        QString content = item.section(u'=', 1);
        QString time = QStringLiteral("2024-03-05 14:15:02");
        // The date is whatever follows the first '@', so the content itself can hold no '@'.
        if (content.contains(u'@')) {
            time = content.section(u'@', 1);
            content = content.section(u'@', 0, 0);
        }
        const QDateTime modified =
            QDateTime::fromString(time, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        QFile file(path);
        // Stops at the first failure, leaving the files made so far; flushing before setting the
        // time keeps a later buffered write from changing it.
        if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !modified.isValid() ||
            !file.open(QIODevice::WriteOnly) || file.write(content.toUtf8()) < 0 || !file.flush() ||
            !file.setFileTime(modified, QFileDevice::FileModificationTime)) {
            return false;
        }
    }
    return true;
}

}  // namespace testsupport
