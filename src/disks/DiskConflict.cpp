// SPDX-License-Identifier: MIT
#include "disks/DiskConflict.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "names/PathBytes.h"

DiskConflict checkOnDisk(const QString& source, const QString& target) {
    struct stat sourceInfo {};
    if (::lstat(pathToBytes(source).constData(), &sourceInfo) != 0) {
        // A folder that cannot be read says nothing about the file; the run will tell.
        return errno == ENOENT || errno == ENOTDIR ? DiskConflict::SourceMissing
                                                   : DiskConflict::None;
    }
    struct stat targetInfo {};
    if (::lstat(pathToBytes(target).constData(), &targetInfo) != 0) {
        return DiskConflict::None;
    }
    const bool sameFile =
        targetInfo.st_dev == sourceInfo.st_dev && targetInfo.st_ino == sourceInfo.st_ino;
    return sameFile ? DiskConflict::None : DiskConflict::TargetTaken;
}

DiskConflict checkFolderWritable(const QString& folder) {
    // Renaming makes and removes names in the folder: write and search permission, asked for
    // the effective user as the rename will be.
    if (::faccessat(AT_FDCWD, pathToBytes(folder).constData(), W_OK | X_OK, AT_EACCESS) == 0) {
        return DiskConflict::None;
    }
    switch (errno) {
        case EACCES:
            return DiskConflict::FolderNoPermission;
        case EROFS:
            return DiskConflict::FolderReadOnly;
        default:
            return DiskConflict::None;
    }
}
