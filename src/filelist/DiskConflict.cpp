/*
 * Asks lstat about the source, then the target: a missing source is SourceMissing, a free target
 * or the source itself under another name is None, anything else TargetTaken.
 */
#include "filelist/DiskConflict.h"

#include <sys/stat.h>

#include <cerrno>

#include "filelist/PathBytes.h"

DiskConflict checkOnDisk(const QString& source, const QString& target) {
    struct stat sourceInfo {};
    if (::lstat(pathToBytes(source).constData(), &sourceInfo) != 0) {
        // A folder that cannot be read says nothing about the file; the run will tell.
        return errno == ENOENT || errno == ENOTDIR ? DiskConflict::SourceMissing
                                                   : DiskConflict::None;
    }
    struct stat targetInfo {};
    // Any failure here, not only ENOENT, counts the target as free.
    if (::lstat(pathToBytes(target).constData(), &targetInfo) != 0) {
        return DiskConflict::None;
    }
    const bool sameFile =
        targetInfo.st_dev == sourceInfo.st_dev && targetInfo.st_ino == sourceInfo.st_ino;
    return sameFile ? DiskConflict::None : DiskConflict::TargetTaken;
}
