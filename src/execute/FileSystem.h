// The seam through which rename runs touch the disk. Every move refuses to replace an existing
// file; a test double can make chosen moves fail.
#pragma once

#include <QString>

// What a move did: error 0 on success, otherwise the errno value and the system's text for it.
struct MoveResult {
    int error = 0;
    QString errorText;

    bool ok() const { return error == 0; }
};

// The MoveResult for an errno value, with the system's text for it.
MoveResult moveError(int error);

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // Renames `from` to `to` (both full paths) without ever replacing an existing `to`: fails
    // with EEXIST when `to` exists, and with EXDEV across file systems (nothing is copied).
    virtual MoveResult moveNoReplace(const QString& from, const QString& to) = 0;
    // Whether something (file, folder or symbolic link, not followed) exists at `path`.
    virtual bool exists(const QString& path) = 0;
};
