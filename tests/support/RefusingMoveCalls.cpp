// SPDX-License-Identifier: MIT
#include "support/RefusingMoveCalls.h"

#include <cerrno>

namespace testsupport {

// Counts the call first, so refused calls are counted too, then answers the set error or, when it
// is 0, the real call's result.
int RefusingMoveCalls::renameNoReplace(const char* from, const char* to) {
    ++counts_[QStringLiteral("renameat2")];
    return noReplaceError != 0 ? noReplaceError : real_.renameNoReplace(from, to);
}

int RefusingMoveCalls::link(const char* from, const char* to) {
    ++counts_[QStringLiteral("link")];
    return linkError != 0 ? linkError : real_.link(from, to);
}

int RefusingMoveCalls::unlink(const char* path) {
    ++counts_[QStringLiteral("unlink")];
    // A path not in the table gives 0 from value(), so only listed paths are refused.
    const int error = unlinkErrors.value(QByteArray(path));
    return error != 0 ? error : real_.unlink(path);
}

int RefusingMoveCalls::rename(const char* from, const char* to) {
    ++counts_[QStringLiteral("rename")];
    return real_.rename(from, to);
}

int RefusingMoveCalls::lstat(const char* path, struct stat& info) {
    ++counts_[QStringLiteral("lstat")];
    const int error = real_.lstat(path, info);
    // Only ENOENT turns into success, and only for remembered paths; other errors and found files
    // pass through unchanged.
    return error == ENOENT && remembered.contains(QByteArray(path)) ? 0 : error;
}

bool RefusingMoveCalls::folderLists(const char* folder, const char* name) {
    ++counts_[QStringLiteral("list")];
    return real_.folderLists(folder, name);
}

}  // namespace testsupport
