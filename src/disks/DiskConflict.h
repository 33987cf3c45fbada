// SPDX-License-Identifier: MIT
// What the disk says against renaming one file: the file is gone from its path, its folder
// takes no new names, or its target path is held by something else. Read with lstat, as a run
// moves links, not what they name.
#pragma once

#include <QString>

enum class DiskConflict : quint8 {
    None,
    SourceMissing,       // nothing at `source` any more
    TargetTaken,         // something other than the file itself is at `target`
    FolderNoPermission,  // the user may not make or remove names in the file's folder
    FolderReadOnly,      // the file's folder is on a read-only file system
};

// The file at `source` and the one at `target` count as the same when device and inode agree,
// so a rename that changes only letter case on a case-insensitive mount is no conflict.
DiskConflict checkOnDisk(const QString& source, const QString& target);

// Whether the user may rename files in `folder` (ending in "/"): FolderNoPermission or
// FolderReadOnly when the system says no to writing there, None otherwise (also when it cannot
// tell: the run will say).
DiskConflict checkFolderWritable(const QString& folder);
