// The real file system: renameat2 with RENAME_NOREPLACE, and link + unlink for a regular file
// where a file system refuses that flag. A file is never copied and deleted.
#pragma once

#include "execute/FileSystem.h"

class PosixFileSystem final : public FileSystem {
public:
    enum class Method {
        Automatic,   // renameat2 with RENAME_NOREPLACE; link + unlink where the flag is refused
        LinkUnlink,  // always link + unlink (what the fallback does; lets tests reach it)
    };

    explicit PosixFileSystem(Method method = Method::Automatic) : method_(method) {}

    MoveResult moveNoReplace(const QString& from, const QString& to) override;
    bool exists(const QString& path) override;

private:
    Method method_;
};
