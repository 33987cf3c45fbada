#include "filelist/MakeFileEntry.h"

#include <sys/stat.h>

#include <QFile>
#include <cstdio>
#include <ctime>

#include "filelist/NaturalOrder.h"

namespace {

QString localDateText(time_t seconds) {
    struct tm local {};
    if (localtime_r(&seconds, &local) == nullptr) {
        return {};
    }
    char text[64];
    const int length =
        std::snprintf(text, sizeof text, "%4d/%02d/%02d %02d:%02d:%02d", local.tm_year + 1900,
                      local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return QString::fromLatin1(text, length);
}

}  // namespace

FileEntry MakeFileEntry() {
    return FileEntry{};
}

FileEntry MakeFileEntry(const QString& path) {
    FileEntry entry;
    QStringView text(path);
    if (!text.isEmpty() && text.front() == u'"') {
        text = text.sliced(1);
    }
    if (!text.isEmpty() && text.back() == u'"') {
        text.chop(1);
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
    if (dot <= 0) {
        return entry;
    }

    entry.fullPath = text.size() == path.size() ? path : text.toString();
    struct stat info {};
    const QByteArray encoded = QFile::encodeName(entry.fullPath);
    // A dangling symbolic link is still a name on disk that can be renamed.
    if (::stat(encoded.constData(), &info) != 0 && ::lstat(encoded.constData(), &info) != 0) {
        entry.fullPath.clear();
        return entry;
    }
    entry.folder = text.first(slash + 1).toString();
    entry.baseName = name.first(dot).toString();
    entry.ext = name.sliced(dot + 1).toString();
    entry.size = S_ISDIR(info.st_mode) ? 0 : quint64(info.st_size);
    entry.sizeText = QString::number(entry.size);
    entry.dateText = localDateText(info.st_mtim.tv_sec);
    if (entry.dateText.isEmpty()) {
        entry.fullPath.clear();
        return entry;
    }

    entry.naturalKey.reserve(text.size() + 16);
    appendNaturalKey(entry.folder, entry.naturalKey);
    entry.folderKeyLength = qint32(entry.naturalKey.size());
    appendNaturalKey(entry.baseName, entry.naturalKey);
    entry.baseKeyLength = qint32(entry.naturalKey.size()) - entry.folderKeyLength;
    entry.naturalKey.append(u'.');
    appendNaturalKey(entry.ext, entry.naturalKey);
    entry.found = true;
    return entry;
}
