#include "execute/JournalWriter.h"

#include <unistd.h>

#include <QUuid>
#include <cerrno>
#include <cstring>

#include "execute/JournalRecords.h"

namespace {

// Moves are synced in batches: a killed process keeps every record it wrote anyway, and a sync
// per move would make large runs many times slower on real disks.
constexpr int movesPerSync = 64;

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool writeAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

}  // namespace

JournalWriter::~JournalWriter() {
    close();
}

void JournalWriter::noteError(const QString& text) {
    if (error_.isEmpty()) {
        error_ = text;
    }
}

bool JournalWriter::planned(const std::vector<PlannedRename>& renames) {
    if (appending_) {
        return true;
    }
    file_.close();
    QString error;
    if (!store_.makeFolder(error)) {
        noteError(error);
        return false;
    }
    // The plan goes to a side file first, so the journal is replaced only by a whole plan.
    file_.setFileName(store_.sidePath());
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        noteError(
            QStringLiteral("cannot write %1: %2").arg(store_.sidePath(), file_.errorString()));
        return false;
    }
    runId_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QByteArray text = journalBeginLine(qsizetype(renames.size()), runId_);
    for (const PlannedRename& rename : renames) {
        text += journalPlanLine(rename.oldPath, rename.newPath);
    }
    if (file_.write(text) != text.size() || !file_.flush() || ::fsync(file_.handle()) != 0) {
        noteError(QStringLiteral("cannot write %1: %2").arg(store_.sidePath(), systemError()));
        file_.close();
        QFile::remove(store_.sidePath());
        return false;
    }
    // The open handle belongs to the journal itself once the side file is in its place.
    if (!store_.installPlan(error)) {
        noteError(error);
        file_.close();
        return false;
    }
    unsyncedRecords_ = 0;
    return true;
}

bool JournalWriter::appendTo(const QString& path) {
    file_.close();
    file_.setFileName(path);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append)) {
        noteError(QStringLiteral("cannot write the journal %1: %2").arg(path, file_.errorString()));
        return false;
    }
    appending_ = true;
    unsyncedRecords_ = 0;
    // Marks the journal as open again: a move that this undo makes but cannot record before it
    // is killed is then looked for by the next undo.
    return appendRecord(journalUndoLine(), true);
}

bool JournalWriter::appendRecord(const QByteArray& line, bool sync) {
    if (!file_.isOpen()) {
        noteError(QStringLiteral("the journal %1 is not open").arg(store_.filePath()));
        return false;
    }
    // Written straight to the kernel so that a killed process leaves every completed record.
    if (!writeAll(file_.handle(), line)) {
        noteError(QStringLiteral("cannot write %1: %2").arg(file_.fileName(), systemError()));
        return false;
    }
    ++unsyncedRecords_;
    if (sync || unsyncedRecords_ >= movesPerSync) {
        if (::fdatasync(file_.handle()) != 0) {
            noteError(QStringLiteral("cannot sync %1: %2").arg(file_.fileName(), systemError()));
            return false;
        }
        unsyncedRecords_ = 0;
    }
    return true;
}

void JournalWriter::moved(const QString& from, const QString& to) {
    appendRecord(journalMoveLine(from, to), false);
}

bool JournalWriter::finish(int renamed, bool leftFilesMoved) {
    const bool ok = appendRecord(journalEndLine(renamed), true);
    file_.close();
    store_.settle(leftFilesMoved);
    return ok && error_.isEmpty();
}

void JournalWriter::close() {
    if (file_.isOpen()) {
        if (unsyncedRecords_ > 0 && ::fdatasync(file_.handle()) != 0) {
            noteError(QStringLiteral("cannot sync %1: %2").arg(file_.fileName(), systemError()));
        }
        file_.close();
    }
}
