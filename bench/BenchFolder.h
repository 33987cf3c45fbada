// SPDX-License-Identifier: MIT
// Where the benchmarks make their files: in memory (/dev/shm) where there is one, so that the
// disk does not time itself, else in the temporary folder.
#pragma once

#include <QDir>
#include <QString>

// A QTemporaryDir template named `name`-XXXXXX in that folder.
inline QString benchFolderTemplate(const QString& name) {
    const QString parent =
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    return parent + u'/' + name + QStringLiteral("-XXXXXX");
}

// A folder on a real disk, for what syncs cost there: $VESK_BENCH_DISK_DIR, by default /var/tmp
// (check with `df -T` that it is not tmpfs).
inline QString diskBenchFolder() {
    const QString chosen = qEnvironmentVariable("VESK_BENCH_DISK_DIR");
    return chosen.isEmpty() ? QStringLiteral("/var/tmp") : chosen;
}
