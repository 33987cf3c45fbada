// SPDX-License-Identifier: MIT
// The real file system: renameat2 with RENAME_NOREPLACE, and link + unlink for a regular file
// where a file system refuses that flag. A file is never copied and deleted. The journal's files
// are opened with O_NOFOLLOW, created with O_EXCL and mode 0600, and read only when regular.
#pragma once

#include <QHash>

#include "execute/FileSystem.h"

class PosixFileSystem : public FileSystem {
public:
    enum class Method {
        Automatic,   // renameat2 with RENAME_NOREPLACE; link + unlink where the flag is refused
        LinkUnlink,  // always link + unlink (what the fallback does; lets tests reach it)
    };

    explicit PosixFileSystem(Method method = Method::Automatic) : method_(method) {}

    MoveResult moveNoReplace(const QString& from, const QString& to) override;
    bool exists(const QString& path) override;
    FileIdentity identify(const QString& path) override;

    OpenedFile createFile(const QString& path) override;
    OpenedFile openToAppend(const QString& path) override;
    FileResult write(int handle, const QByteArray& bytes) override;
    FileResult sync(int handle) override;
    FileResult truncate(int handle, qint64 size) override;
    void close(int handle) override;
    ReadFile readFile(const QString& path, qint64 maxBytes) override;
    FileResult replace(const QString& from, const QString& to) override;
    FileResult remove(const QString& path) override;
    FileResult makeFolder(const QString& path) override;
    FileResult syncFolder(const QString& path) override;

private:
    Method method_;
    QHash<quint64, bool> inodeLasts_;  // by device: asked once per disk
};
