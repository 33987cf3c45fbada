// SPDX-License-Identifier: MIT
// Small trees of real files for tests, described as "path=content" texts with optional dates;
// FileTree.h's describeTree reads them back in the same form.
#pragma once

#include <QString>
#include <QStringList>

namespace testsupport {

// Creates each file below `root`, with its folders: "sub/a.txt=abc" holds "abc" (size 3).
// "sub/a.txt=abc@2024-03-05 14:15:02" also sets its last-write time, in local time;
// without "@", files get 2024-03-05 14:15:02. Returns false on any failure.
bool makeFiles(const QString& root, const QStringList& files);

}  // namespace testsupport
