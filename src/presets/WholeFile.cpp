// SPDX-License-Identifier: MIT
#include "presets/WholeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFileInfo>
#include <cerrno>

#include "names/PathBytes.h"

namespace {

// Loops because one write() may take fewer bytes than asked; an interrupted call (EINTR) is
// retried, and any other failure returns its errno at once.
int writeAll(int fd, const QByteArray& data) {
    qsizetype written = 0;
    while (written < data.size()) {
        const ssize_t n =
            ::write(fd, data.constData() + written, std::size_t(data.size() - written));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        written += n;
    }
    return 0;
}

}  // namespace

int writeFileWhole(const QString& path, const QByteArray& data, const QString& temporaryPath) {
    const QByteArray temporary = pathToBytes(temporaryPath);
    const QByteArray target = pathToBytes(path);
    const int fd =
        ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) {
        return errno;
    }
    int error = writeAll(fd, data);
    // The data is synced before the rename, so the name never points at a file whose contents are
    // not yet on disk.
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    // A failing close is reported only when nothing failed before it, so the errno returned is
    // always that of the first failure.
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && ::rename(temporary.constData(), target.constData()) != 0) {
        error = errno;
    }
    // Any failure reaches here before the rename has taken effect, so removing the temporary file
    // leaves the old file untouched.
    if (error != 0) {
        ::unlink(temporary.constData());
        return error;
    }
    // The rename itself lasts once the folder is synced.
    const QByteArray folder = pathToBytes(QFileInfo(path).path());
    // The file is already in place: a folder that cannot be opened or synced still counts as
    // success.
    const int folderFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return 0;
}
