// SPDX-License-Identifier: MIT
// Writing a small file so that a crash at any moment leaves the old file or the new one, never
// part of one: the data goes into a temporary file in the same folder, which is synced and
// renamed over the old file, and then the folder is synced.
#pragma once

#include <QByteArray>
#include <QString>

// Writes `data` as the file at `path` through `temporaryPath` (in the same folder; written over
// when it exists). Returns 0, or the errno of the first failure; on a failure the file at `path`
// is as it was and the temporary file is gone.
int writeFileWhole(const QString& path, const QByteArray& data, const QString& temporaryPath);
