// SPDX-License-Identifier: MIT
// Helpers for tests that rename real files: writing files with known contents, reading a whole
// folder back, and building list entries for paths without the file list.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <vector>

#include "filelist/FileEntry.h"

namespace testsupport {

// Writes `content` to `path`, creating missing folders; returns false on failure.
bool writeText(const QString& path, const QByteArray& content);

// Every file below `root` (hidden ones too), relative path -> content.
QMap<QString, QByteArray> readTree(const QString& root);

// The tree below `root` as "relative path=content" lines in path order. Tests give each file
// the name it was created under as content, so the lines show where every file went.
QStringList describeTree(const QString& root);

// An entry for `fullPath` as the file list would hold it, with the given new name and list
// position.
FileEntry entryFor(const QString& fullPath, const QString& newName, qint32 order,
                   bool checked = true);

// Ticked entries for "old>new" texts (old relative to `root`, new a name), in store order (path
// order), their list positions following the order of the texts.
std::vector<FileEntry> entriesFor(const QString& root, const QStringList& renames);

}  // namespace testsupport
