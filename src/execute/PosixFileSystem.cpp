#include "execute/PosixFileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>

#include "filelist/PathBytes.h"

namespace {

// A hard link cannot replace anything, so link then unlink is a no-replace move; it only
// suits what can be hard-linked and is not a folder.
MoveResult linkThenUnlink(const QByteArray& from, const QByteArray& to) {
    struct stat info;
    if (::lstat(from.constData(), &info) != 0) {
        return moveError(errno);
    }
    if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) {
        return moveError(EINVAL);
    }
    if (::link(from.constData(), to.constData()) != 0) {
        return moveError(errno);
    }
    if (::unlink(from.constData()) != 0) {
        const int error = errno;
        // Leave the file under its one old name rather than under two.
        ::unlink(to.constData());
        return moveError(error);
    }
    return {};
}

}  // namespace

MoveResult PosixFileSystem::moveNoReplace(const QString& from, const QString& to) {
    const QByteArray fromName = pathToBytes(from);
    const QByteArray toName = pathToBytes(to);
    if (method_ == Method::Automatic) {
        if (::renameat2(AT_FDCWD, fromName.constData(), AT_FDCWD, toName.constData(),
                        RENAME_NOREPLACE) == 0) {
            return {};
        }
        const int error = errno;
        // EINVAL: this file system does not know the flag; ENOSYS: the kernel lacks the call.
        if (error != EINVAL && error != ENOSYS) {
            return moveError(error);
        }
    }
    return linkThenUnlink(fromName, toName);
}

bool PosixFileSystem::exists(const QString& path) {
    struct stat info;
    return ::lstat(pathToBytes(path).constData(), &info) == 0;
}
