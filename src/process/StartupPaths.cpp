// SPDX-License-Identifier: MIT
#include "process/StartupPaths.h"

#include <QDir>

QStringList startupPathsFromArguments(const QStringList& arguments) {
    QStringList paths;
    // Only the first "-f" counts; without one, the result is empty.
    const qsizetype at = arguments.indexOf(QStringLiteral("-f"));
    if (at < 0) {
        return paths;
    }
    for (const QString& argument : arguments.sliced(at + 1)) {
        if (!argument.isEmpty()) {
            paths.append(argument);
        }
    }
    return paths;
}

QString absoluteCleanPath(const QString& path, const QString& currentFolder) {
    QString clean = QDir::cleanPath(QDir(currentFolder).absoluteFilePath(path));
    // The parent of the root is the root; cleanPath keeps such leading "/.." parts.
    while (clean.startsWith(QStringLiteral("/../"))) {
        clean.remove(0, 3);
    }
    // A bare "/.." has no trailing slash, so the loop misses it.
    if (clean == QStringLiteral("/..")) {
        clean = QStringLiteral("/");
    }
    return clean;
}
