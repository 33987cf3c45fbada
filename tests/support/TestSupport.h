// SPDX-License-Identifier: MIT
// Helpers shared by the test programs.
#pragma once

#include <QString>

namespace testsupport {

// Writes `bytes` bytes to `path`, creating the file; returns false on failure.
bool writeFile(const QString& path, qint64 bytes = 0);

}  // namespace testsupport
