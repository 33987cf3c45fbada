// Folder scan on readdir, which gives the file system's own order and, on most file systems,
// each item's type without a stat call.
#include "filelist/FolderScan.h"

#include <dirent.h>
#include <sys/stat.h>

#include <QDir>

#include "filelist/AddProgress.h"
#include "filelist/PathBytes.h"

namespace {

// The item's type as readdir would give it, for file systems that leave it unknown.
unsigned char itemType(const QByteArray& path) {
    struct stat info;
    if (::lstat(path.constData(), &info) != 0) {
        return DT_UNKNOWN;
    }
    return S_ISDIR(info.st_mode) ? DT_DIR : S_ISLNK(info.st_mode) ? DT_LNK : DT_REG;
}

bool linksToFolder(const QByteArray& path) {
    struct stat info;
    return ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// `prefix` is the folder's path ending with "/". Returns false when `progress` said stop.
bool scanInto(const QString& prefix, QStringList& files, AddProgress* progress) {
    const QByteArray encodedPrefix = pathToBytes(prefix);
    DIR* dir = ::opendir(encodedPrefix.constData());
    if (dir == nullptr) {
        return true;
    }
    bool going = true;
    while (const dirent* item = ::readdir(dir)) {
        const char* name = item->d_name;
        if (name[0] == '.') {
            continue;  // hidden, and "." and ".."
        }
        const QByteArray encodedPath = encodedPrefix + name;
        const unsigned char type =
            item->d_type == DT_UNKNOWN ? itemType(encodedPath) : item->d_type;
        if (type == DT_LNK && linksToFolder(encodedPath)) {
            continue;
        }
        const QByteArrayView nameBytes(name);
        QString path;
        path.reserve(prefix.size() + nameBytes.size());
        path.append(prefix);
        appendPathFromBytes(path, nameBytes);
        if (type == DT_DIR) {
            going = scanInto(path + u'/', files, progress);
        } else {
            files.append(path);
            going = progress == nullptr || progress->keepGoing(files.size(), 0);
        }
        if (!going) {
            break;
        }
    }
    ::closedir(dir);
    return going;
}

}  // namespace

QStringList ScanFolder(const QString& folder, AddProgress* progress) {
    QStringList files;
    if (folder.isEmpty()) {
        return files;
    }
    QString prefix = QDir::cleanPath(QDir(folder).absolutePath());
    if (!prefix.endsWith(u'/')) {
        prefix += u'/';
    }
    if (!scanInto(prefix, files, progress)) {
        files.clear();
    }
    return files;
}
