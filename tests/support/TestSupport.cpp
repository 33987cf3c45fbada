// SPDX-License-Identifier: MIT
#include "support/TestSupport.h"

#include <QFile>

namespace testsupport {

bool writeFile(const QString& path, qint64 bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    // Truncate empties an existing file; a larger resize then fills it with zero bytes, and 0
    // skips the resize.
    return bytes == 0 || file.resize(bytes);
}

}  // namespace testsupport
