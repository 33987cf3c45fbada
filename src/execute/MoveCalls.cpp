// SPDX-License-Identifier: MIT
#include "execute/MoveCalls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

int answer(int result) {
    return result == 0 ? 0 : errno;
}

}  // namespace

int SystemMoveCalls::renameNoReplace(const char* from, const char* to) {
    return answer(::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE));
}

int SystemMoveCalls::link(const char* from, const char* to) {
    return answer(::link(from, to));
}

int SystemMoveCalls::unlink(const char* path) {
    return answer(::unlink(path));
}

int SystemMoveCalls::rename(const char* from, const char* to) {
    return answer(::rename(from, to));
}

int SystemMoveCalls::lstat(const char* path, struct stat& info) {
    return answer(::lstat(path, &info));
}
