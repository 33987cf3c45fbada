// SPDX-License-Identifier: MIT
#include "execute/PosixFileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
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

FileResult systemResult(int result) {
    return result == 0 ? FileResult() : moveError(errno);
}

// What an open with O_NOFOLLOW says about a symbolic link (ELOOP) in plain words.
FileResult openError(int error) {
    return error == ELOOP ? moveError(ELOOP, QStringLiteral("is a symbolic link"))
                          : moveError(error);
}

FileResult notRegular() {
    return moveError(EINVAL, QStringLiteral("is not a regular file"));
}

// Opens `path` without following a link or waiting on a pipe; only a regular file is kept open.
int openRegular(const QString& path, int flags, FileResult& result, struct stat& info) {
    const int fd =
        ::open(pathToBytes(path).constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        result = openError(errno);
        return -1;
    }
    if (::fstat(fd, &info) != 0) {
        result = moveError(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        result = notRegular();
        ::close(fd);
        return -1;
    }
    return fd;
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

FileIdentity PosixFileSystem::identify(const QString& path) {
    FileIdentity identity;
    const QByteArray name = pathToBytes(path);
    struct stat info;
    if (::lstat(name.constData(), &info) != 0) {
        return identity;
    }
    using Kind = FileIdentity::Kind;
    identity.kind = S_ISREG(info.st_mode)   ? Kind::File
                    : S_ISLNK(info.st_mode) ? Kind::Link
                    : S_ISDIR(info.st_mode) ? Kind::Folder
                                            : Kind::Other;
    identity.device = quint64(info.st_dev);
    identity.inode = quint64(info.st_ino);
    identity.size = qint64(info.st_size);
    identity.modified = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    identity.names = quint64(info.st_nlink);
    const auto known = inodeLasts_.constFind(identity.device);
    if (known != inodeLasts_.constEnd()) {
        identity.inodeLasts = known.value();
        return identity;
    }
    // The disk's kind, asked through the folder (statfs would follow a link).
    const qsizetype slash = name.lastIndexOf('/');
    struct statfs disk;
    if (::statfs(slash > 0 ? name.left(slash).constData() : "/", &disk) == 0) {
        constexpr unsigned long fat = 0x4d44;
        constexpr unsigned long exfat = 0x2011bab0;
        constexpr unsigned long fuse = 0x65735546;
        const auto type = static_cast<unsigned long>(disk.f_type);
        identity.inodeLasts = type != fat && type != exfat && type != fuse;
        inodeLasts_.insert(identity.device, identity.inodeLasts);
    }
    return identity;
}

bool PosixFileSystem::exists(const QString& path) {
    struct stat info;
    return ::lstat(pathToBytes(path).constData(), &info) == 0;
}

OpenedFile PosixFileSystem::createFile(const QString& path) {
    OpenedFile file;
    // O_EXCL with O_CREAT never follows a link: anything at the path, a link too, is EEXIST.
    file.handle = ::open(pathToBytes(path).constData(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (file.handle < 0) {
        file.result = openError(errno);
    }
    return file;
}

OpenedFile PosixFileSystem::openToAppend(const QString& path) {
    OpenedFile file;
    struct stat info;
    file.handle = openRegular(path, O_WRONLY | O_APPEND, file.result, info);
    return file;
}

FileResult PosixFileSystem::write(int handle, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(handle, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return moveError(errno);
        }
        data += written;
        left -= written;
    }
    return {};
}

FileResult PosixFileSystem::sync(int handle) {
    return systemResult(::fdatasync(handle));
}

FileResult PosixFileSystem::truncate(int handle, qint64 size) {
    return systemResult(::ftruncate(handle, off_t(size)));
}

void PosixFileSystem::close(int handle) {
    ::close(handle);
}

ReadFile PosixFileSystem::readFile(const QString& path, qint64 maxBytes) {
    ReadFile file;
    struct stat info;
    const int fd = openRegular(path, O_RDONLY, file.result, info);
    if (fd < 0) {
        return file;
    }
    if (info.st_size > maxBytes) {
        ::close(fd);
        file.result = moveError(EFBIG);
        return file;
    }
    file.data.resize(qsizetype(info.st_size));
    qsizetype done = 0;
    while (done < file.data.size()) {
        const ssize_t got = ::read(fd, file.data.data() + done, size_t(file.data.size() - done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            file.result = moveError(errno);
            break;
        }
        if (got == 0) {
            break;  // the file became shorter meanwhile
        }
        done += got;
    }
    file.data.truncate(done);
    ::close(fd);
    return file;
}

FileResult PosixFileSystem::replace(const QString& from, const QString& to) {
    return systemResult(::rename(pathToBytes(from).constData(), pathToBytes(to).constData()));
}

FileResult PosixFileSystem::remove(const QString& path) {
    if (::unlink(pathToBytes(path).constData()) == 0 || errno == ENOENT) {
        return {};
    }
    return moveError(errno);
}

FileResult PosixFileSystem::makeFolder(const QString& path) {
    const QByteArray bytes = pathToBytes(path);
    struct stat info;
    if (::stat(bytes.constData(), &info) == 0) {
        return S_ISDIR(info.st_mode) ? FileResult() : moveError(ENOTDIR);
    }
    // Each missing folder from the top down; a folder made meanwhile by another process is fine.
    qsizetype slash = bytes.startsWith('/') ? 1 : 0;
    while (true) {
        slash = bytes.indexOf('/', slash);
        const QByteArray part = slash < 0 ? bytes : bytes.left(slash);
        if (!part.isEmpty() && ::mkdir(part.constData(), 0700) != 0 && errno != EEXIST) {
            return moveError(errno);
        }
        if (slash < 0) {
            break;
        }
        ++slash;
    }
    if (::stat(bytes.constData(), &info) != 0) {
        return moveError(errno);
    }
    if (!S_ISDIR(info.st_mode)) {
        return moveError(ENOTDIR);
    }
    const qsizetype parent = bytes.lastIndexOf('/');
    if (parent > 0) {
        syncFolder(pathFromBytes(bytes.left(parent)));
    }
    return {};
}

FileResult PosixFileSystem::syncFolder(const QString& path) {
    const int fd = ::open(pathToBytes(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return moveError(errno);
    }
    const FileResult result = systemResult(::fsync(fd));
    ::close(fd);
    return result;
}
