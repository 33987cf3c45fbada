// SPDX-License-Identifier: MIT
#include "filelist/MakeFileEntry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>

#include "names/NaturalOrder.h"
#include "names/PathBytes.h"

namespace {

qint64 localDateStamp(time_t seconds) {
    struct tm local {};
    if (localtime_r(&seconds, &local) == nullptr) {
        return 0;
    }
    qint64 stamp = local.tm_year + 1900;
    for (const int part :
         {local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec}) {
        stamp = stamp * 100 + part;
    }
    return stamp;
}

// Why a path whose name has no usable dot is not an entry.
EntryProblem undottedProblem(const QString& path) {
    struct stat info {};
    if (::lstat(pathToBytes(path).constData(), &info) != 0) {
        return EntryProblem::NoSuchFile;
    }
    return S_ISDIR(info.st_mode) ? EntryProblem::FolderWithoutDot : EntryProblem::NoExtension;
}

bool isQuoted(QStringView text) {
    return !text.isEmpty() && (text.front() == u'"' || text.back() == u'"');
}

bool namesSomething(const QString& path) {
    struct stat info {};
    return ::lstat(pathToBytes(path).constData(), &info) == 0;
}

}  // namespace

static_assert(AT_FDCWD == -100, "FolderCache starts without a handle");

FolderCache::~FolderCache() {
    if (handle_ != AT_FDCWD) {
        ::close(handle_);
    }
}

void FolderCache::use(QStringView folder) {
    if (folder_ == folder) {
        return;
    }
    folder_ = folder.toString();
    key_ = naturalKey(folder_);
    if (handle_ != AT_FDCWD) {
        ::close(handle_);
    }
    handle_ = ::open(pathToBytes(folder_).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (handle_ < 0) {
        handle_ = AT_FDCWD;
    }
}

FileEntry MakeFileEntry() {
    return FileEntry{};
}

FileEntry MakeFileEntry(const QString& path) {
    FolderCache cache;
    return MakeFileEntry(path, cache);
}

FileEntry MakeFileEntry(const QString& path, FolderCache& cache, EntryProblem* problem,
                        KnownNameKey known) {
    FileEntry entry;
    EntryProblem ignored = EntryProblem::None;
    EntryProblem& why = problem != nullptr ? *problem : ignored;
    why = EntryProblem::NoSuchFile;
    QStringView text(path);
    // Quotes around a pasted path are dropped, but a name on this system may itself begin or
    // end with a quote: a path that names something as it stands is taken as it stands.
    if (isQuoted(text) && !namesSomething(path)) {
        if (text.front() == u'"') {
            text = text.sliced(1);
        }
        if (!text.isEmpty() && text.back() == u'"') {
            text.chop(1);
        }
    }
    if (text.isEmpty()) {
        return entry;
    }
    // A file directly in "/" is valid: its folder is "/".
    const qsizetype slash = text.lastIndexOf(u'/');
    if (slash < 0) {
        return entry;
    }
    const QStringView name = text.sliced(slash + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString whole = text.size() == path.size() ? path : text.toString();
    if (dot <= 0) {
        why = undottedProblem(whole);
        return entry;
    }

    cache.use(text.first(slash + 1));
    const bool inFolder = cache.handle() != AT_FDCWD;
    const QStringView target = inFolder ? name : QStringView(whole);
    // Most names are plain ASCII: those are passed to the system from the stack.
    char asciiName[256];
    QByteArray encoded;
    const char* targetBytes = asciiName;
    if (target.size() < qsizetype(sizeof asciiName) &&
        std::all_of(target.begin(), target.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        std::transform(target.begin(), target.end(), asciiName,
                       [](QChar c) { return char(c.unicode()); });
        asciiName[target.size()] = '\0';
    } else {
        encoded = pathToBytes(target);
        targetBytes = encoded.constData();
    }
    struct stat info {};
    // A dangling symbolic link is still a name on disk that can be renamed.
    if (::fstatat(cache.handle(), targetBytes, &info, 0) != 0 &&
        ::fstatat(cache.handle(), targetBytes, &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return entry;
    }
    entry.dateStamp = localDateStamp(info.st_mtim.tv_sec);
    if (entry.dateStamp == 0) {
        return entry;
    }
    entry.fullPath = whole;
    entry.size = S_ISDIR(info.st_mode) ? 0 : quint64(info.st_size);
    entry.folder = cache.folder();
    entry.folderNaturalKey = cache.key();
    entry.baseName = name.first(dot).toString();
    const SharedExts::Ext& ext = cache.sharedExt(name.sliced(dot + 1));
    entry.ext = ext.text;

    // A key found with the path is the key of this name only when no quote was taken off.
    if (!known.key.isEmpty() && text.size() == path.size()) {
        entry.baseKeyLength = known.baseLength;
        entry.nameNaturalKey = known.key.toByteArray();
    } else {
        // The key of the base name and then the key of the dot and the extension, which is the
        // key of the whole name, made in a scratch text of the thread and then copied at its
        // exact size.
        thread_local QByteArray nameKey;
        nameKey.resize(0);
        appendNaturalKey(entry.baseName, nameKey);
        entry.baseKeyLength = qint32(nameKey.size());
        nameKey.append(ext.dotKey);
        entry.nameNaturalKey = QByteArray(nameKey.constData(), nameKey.size());
    }
    entry.found = true;
    why = EntryProblem::None;
    return entry;
}
