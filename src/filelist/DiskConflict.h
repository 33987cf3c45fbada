// What the disk says against renaming one file: the file is gone from its path, or its target
// path is held by something else. Read with lstat, as a run moves links, not what they name.
#pragma once

#include <QString>

enum class DiskConflict : quint8 {
    None,
    SourceMissing,  // nothing at `source` any more
    TargetTaken,    // something other than the file itself is at `target`
};

// The file at `source` and the one at `target` count as the same when device and inode agree,
// so a rename that changes only letter case on a case-insensitive mount is no conflict.
DiskConflict checkOnDisk(const QString& source, const QString& target);
