// SPDX-License-Identifier: MIT
// The system calls that a no-replace move is made of, behind a small interface so that tests can
// stand in for a file system that refuses some of them (as FUSE drivers for camera cards and
// network shares do). Every call answers 0 on success, otherwise the errno value.
#pragma once

#include <sys/stat.h>

class MoveCalls {
public:
    virtual ~MoveCalls() = default;
    // renameat2 with RENAME_NOREPLACE.
    virtual int renameNoReplace(const char* from, const char* to) = 0;
    virtual int link(const char* from, const char* to) = 0;
    virtual int unlink(const char* path) = 0;
    // Plain rename, which replaces whatever `to` names.
    virtual int rename(const char* from, const char* to) = 0;
    virtual int lstat(const char* path, struct stat& info) = 0;
    // Whether the folder `folder` lists a name equal to `name` but for letter case; true when it
    // cannot be read.
    virtual bool folderLists(const char* folder, const char* name) = 0;
};

// The calls themselves.
class SystemMoveCalls final : public MoveCalls {
public:
    int renameNoReplace(const char* from, const char* to) override;
    int link(const char* from, const char* to) override;
    int unlink(const char* path) override;
    int rename(const char* from, const char* to) override;
    int lstat(const char* path, struct stat& info) override;
    bool folderLists(const char* folder, const char* name) override;
};
