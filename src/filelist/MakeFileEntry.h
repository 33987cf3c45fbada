// SPDX-License-Identifier: MIT
// Builds a file entry from a path: splits it into folder, base name and extension and reads
// the file's size and last-write time with one stat call. A path that cannot be split (no "/",
// no extension, a name starting with its only dot) or that names nothing gives found == false.
#pragma once

#include "filelist/FileEntry.h"
#include "filelist/PathsToAdd.h"
#include "names/SharedExts.h"

// Why a path did not become an entry of the list.
enum class EntryProblem {
    None,
    NoSuchFile,        // nothing on disk has that path (or the path is empty)
    NoExtension,       // the name has no dot after its first character
    FolderWithoutDot,  // a folder whose name has no dot after its first character
    AlreadyListed,     // the list holds that path already
};

// The folder of the last entry made, with its key and an open handle: the next entry of the same
// folder shares the texts instead of making its own copies, and its file is looked up in the
// open folder rather than along the whole path again.
class FolderCache {
public:
    FolderCache() = default;
    FolderCache(const FolderCache&) = delete;
    FolderCache& operator=(const FolderCache&) = delete;
    ~FolderCache();

    // Makes `folder` (ending in "/") the cached one.
    void use(QStringView folder);
    const QString& folder() const { return folder_; }
    const QByteArray& key() const { return key_; }
    // The open folder for the *at system calls; AT_FDCWD (with whole paths) when it could not
    // be opened.
    int handle() const { return handle_; }
    // `ext` as a text shared with the earlier entries of the same extension, among the last
    // few extensions seen: a preview pass then reads one text for all of them, not one each,
    // and the extension's key is made once.
    const SharedExts::Ext& sharedExt(QStringView ext) { return exts_.shared(ext); }

private:
    SharedExts exts_;
    QString folder_;
    QByteArray key_;
    int handle_ = -100;  // AT_FDCWD
};

// The initial values: not found, order 0, ticked, every text empty.
FileEntry MakeFileEntry();
// One pair of surrounding double quotes is dropped (unless the path names something as it
// stands: file names may hold quotes); the date is the last-write time in local
// time; a folder is taken like a file of size 0.
FileEntry MakeFileEntry(const QString& path);
// The same, sharing folder texts through `cache`; when the entry is not found, `problem` (if
// given) says why. `known`, when not empty, is the key of the path's file name, taken instead of
// making it again.
FileEntry MakeFileEntry(const QString& path, FolderCache& cache, EntryProblem* problem = nullptr,
                        KnownNameKey known = {});
