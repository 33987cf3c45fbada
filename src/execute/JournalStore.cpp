// Replacing and retiring the journal's files; every change of a name is synced with the folder.
#include "execute/JournalStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "execute/JournalRecords.h"

namespace {

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Our own files only: replacing an older copy is what is wanted here.
bool renameOver(const QString& from, const QString& to) {
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool syncFolderAt(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Whether the journal at `path` may have left a file away from its old name; a journal that
// cannot be read counts as one that did.
bool mayHaveMoved(const QString& path) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        return true;
    }
    const ParsedJournal journal = parseJournal(in.readAll());
    return !journal.problem.isEmpty() ||
           std::any_of(journal.entries.begin(), journal.entries.end(),
                       [](const JournalEntry& entry) { return entry.current != entry.oldPath; });
}

}  // namespace

QString JournalStore::defaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/veskrename");
}

QString JournalStore::filePath() const {
    return folder_ + QStringLiteral("/journal.jsonl");
}

QString JournalStore::earlierPath() const {
    return filePath() + QStringLiteral(".earlier");
}

QString JournalStore::sidePath() const {
    return filePath() + QStringLiteral(".new");
}

QString JournalStore::lockPath() const {
    return folder_ + QStringLiteral("/journal.lock");
}

bool JournalStore::makeFolder(QString& error) const {
    if (QDir(folder_).exists()) {
        return true;
    }
    if (!QDir().mkpath(folder_)) {
        error = QStringLiteral("cannot create the folder %1").arg(folder_);
        return false;
    }
    syncFolderAt(QFileInfo(folder_).absolutePath());
    return true;
}

bool JournalStore::installPlan(QString& error) const {
    // A journal that moved nothing (its run was killed early) is not worth keeping over an
    // earlier one that did.
    const bool setAside =
        QFile::exists(filePath()) && (!QFile::exists(earlierPath()) || mayHaveMoved(filePath()));
    const bool keptEarlier = setAside && renameOver(filePath(), earlierPath());
    if ((setAside && !keptEarlier) || !renameOver(sidePath(), filePath())) {
        error = QStringLiteral("cannot write %1: %2").arg(filePath(), systemError());
        QFile::remove(sidePath());
        if (keptEarlier) {
            renameOver(earlierPath(), filePath());
        }
        return false;
    }
    if (!syncFolder()) {
        error = QStringLiteral("cannot sync the folder %1: %2").arg(folder_, systemError());
        return false;
    }
    return true;
}

void JournalStore::settle(bool leftFilesMoved) const {
    if (leftFilesMoved) {
        QFile::remove(earlierPath());
    } else if (QFile::exists(earlierPath())) {
        // Nothing to undo from this run: the run before it can still be undone.
        renameOver(earlierPath(), filePath());
    } else {
        QFile::remove(filePath());
    }
    syncFolder();
}

bool JournalStore::retire(QString& error) const {
    QFile::remove(filePath());
    QFile::remove(earlierPath());
    syncFolder();
    for (const QString& path : {filePath(), earlierPath()}) {
        if (QFile::exists(path)) {
            error = QStringLiteral("cannot remove the journal %1").arg(path);
            return false;
        }
    }
    return true;
}

bool JournalStore::syncFolder() const {
    return syncFolderAt(folder_);
}
