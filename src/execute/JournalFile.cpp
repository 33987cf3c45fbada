// Writing the journal record by record, reading it back, and undo from it.
#include "execute/JournalFile.h"

#include "execute/NameCheck.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr int journalVersion = 1;
// Moves are synced in batches: a killed process keeps every record it wrote anyway, and a sync
// per move would make large runs many times slower on real disks.
constexpr int movesPerSync = 64;
const QString journalName = QStringLiteral("journal.jsonl");

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool syncFolder(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

QByteArray recordLine(const QJsonObject& record) {
    return QJsonDocument(record).toJson(QJsonDocument::Compact) + '\n';
}

QByteArray moveLine(const QString& from, const QString& to) {
    return recordLine({{"t", "move"}, {"from", from}, {"to", to}});
}

// One planned rename and where its file is according to the records read so far.
struct JournalEntry {
    QString oldPath;
    QString newPath;
    QString tmpPath;
    QString current;
    bool parkedByUndo = false;  // this undo moved it from its new name to its temporary name
};

struct ParsedJournal {
    QString problem;  // empty when the journal can be trusted
    std::vector<JournalEntry> entries;
};

// Follows one completed move; false when it is not a step that the run or an undo makes.
bool applyMove(ParsedJournal& journal, QHash<QString, qsizetype>& at, const QString& from,
               const QString& to) {
    const auto found = at.constFind(from);
    if (found == at.constEnd() || from == to || at.contains(to)) {
        return false;
    }
    const qsizetype index = found.value();
    JournalEntry& entry = journal.entries[size_t(index)];
    if (to != entry.oldPath && to != entry.newPath && to != entry.tmpPath) {
        return false;
    }
    at.remove(from);
    at.insert(to, index);
    entry.current = to;
    return true;
}

ParsedJournal parseJournal(const QByteArray& data) {
    ParsedJournal journal;
    QList<QByteArray> lines = data.split('\n');
    // A last line without its line break, or one that does not parse, was cut short by a crash:
    // that record did not happen.
    if (!lines.isEmpty() && !data.endsWith('\n')) {
        lines.removeLast();
    } else if (!lines.isEmpty()) {
        lines.removeLast();  // the empty text after the final line break
        if (!lines.isEmpty() && !QJsonDocument::fromJson(lines.last()).isObject()) {
            lines.removeLast();
        }
    }

    QHash<QString, qsizetype> at;  // current path -> entry
    qsizetype planned = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString lineNo = QString::number(i + 1);
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(lines[i], &error);
        if (!doc.isObject()) {
            journal.problem = QStringLiteral("line %1 is not a record").arg(lineNo);
            return journal;
        }
        const QJsonObject record = doc.object();
        const QString type = record.value("t").toString();
        if (i == 0) {
            if (type != "begin" || record.value("v").toInt(-1) != journalVersion ||
                record.value("n").toInteger(-1) < 0) {
                journal.problem = QStringLiteral("it does not start with a run of this version");
                return journal;
            }
            planned = record.value("n").toInteger();
            journal.entries.reserve(size_t(planned));
            continue;
        }
        if (qsizetype(journal.entries.size()) < planned) {
            const QString oldPath = record.value("old").toString();
            const QString newPath = record.value("new").toString();
            if (type != "plan" || oldPath.isEmpty() || newPath.isEmpty() || at.contains(oldPath)) {
                journal.problem = QStringLiteral("line %1 is not a planned rename").arg(lineNo);
                return journal;
            }
            at.insert(oldPath, qsizetype(journal.entries.size()));
            journal.entries.push_back({oldPath, newPath, newPath + temporarySuffix, oldPath});
            continue;
        }
        if (type == "move") {
            if (!applyMove(journal, at, record.value("from").toString(),
                           record.value("to").toString())) {
                journal.problem =
                    QStringLiteral("line %1 is a move that was not planned").arg(lineNo);
                return journal;
            }
        } else if (type != "end") {
            journal.problem = QStringLiteral("line %1 is not a record of a run").arg(lineNo);
            return journal;
        }
    }
    if (planned < 0 || qsizetype(journal.entries.size()) < planned) {
        journal.problem = QStringLiteral("its plan is incomplete");
    }
    return journal;
}

}  // namespace

JournalFile::JournalFile(QString folder) : folder(std::move(folder)) {}

JournalFile::~JournalFile() {
    if (file.isOpen()) {
        ::fdatasync(file.handle());
    }
}

QString JournalFile::defaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/veskrename");
}

QString JournalFile::filePath() const {
    return folder + u'/' + journalName;
}

void JournalFile::noteWriteError(const QString& text) {
    if (writeError.isEmpty()) {
        writeError = text;
    }
}

bool JournalFile::planned(const std::vector<PlannedRename>& renames) {
    file.close();
    const bool folderExisted = QDir(folder).exists();
    if (!QDir().mkpath(folder)) {
        noteWriteError(QStringLiteral("cannot create the folder %1").arg(folder));
        return false;
    }
    if (!folderExisted) {
        syncFolder(QFileInfo(folder).absolutePath());
    }

    // The plan goes to a side file first, so the journal is replaced only by a whole plan.
    const QString sidePath = filePath() + QStringLiteral(".new");
    file.setFileName(sidePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        noteWriteError(QStringLiteral("cannot write %1: %2").arg(sidePath, file.errorString()));
        return false;
    }
    QByteArray text =
        recordLine({{"t", "begin"}, {"v", journalVersion}, {"n", qint64(renames.size())}});
    for (const PlannedRename& rename : renames) {
        text += recordLine({{"t", "plan"}, {"old", rename.oldPath}, {"new", rename.newPath}});
    }
    const bool written =
        file.write(text) == text.size() && file.flush() && ::fsync(file.handle()) == 0;
    if (!written || ::rename(QFile::encodeName(sidePath).constData(),
                             QFile::encodeName(filePath()).constData()) != 0) {
        noteWriteError(QStringLiteral("cannot write %1: %2").arg(filePath(), systemError()));
        file.close();
        QFile::remove(sidePath);
        return false;
    }
    // The open handle now belongs to the journal itself; moves are appended to it.
    if (!syncFolder(folder)) {
        noteWriteError(QStringLiteral("cannot sync the folder %1: %2").arg(folder, systemError()));
        file.close();
        return false;
    }
    unsyncedRecords = 0;
    return true;
}

bool JournalFile::appendRecord(const QByteArray& line, bool sync) {
    if (!file.isOpen()) {
        noteWriteError(QStringLiteral("the journal %1 is not open").arg(filePath()));
        return false;
    }
    // Written straight to the kernel so that a killed process leaves every completed record.
    if (file.write(line) != line.size() || !file.flush()) {
        noteWriteError(QStringLiteral("cannot write %1: %2").arg(filePath(), file.errorString()));
        return false;
    }
    ++unsyncedRecords;
    if (sync || unsyncedRecords >= movesPerSync) {
        if (::fdatasync(file.handle()) != 0) {
            noteWriteError(QStringLiteral("cannot sync %1: %2").arg(filePath(), systemError()));
            return false;
        }
        unsyncedRecords = 0;
    }
    return true;
}

void JournalFile::moved(const QString& from, const QString& to) {
    appendRecord(moveLine(from, to), false);
}

bool JournalFile::finish(int renamed) {
    const bool ok = appendRecord(recordLine({{"t", "end"}, {"renamed", renamed}}), true);
    file.close();
    return ok && writeError.isEmpty();
}

namespace {

RenameProblem problemOf(const MoveResult& result, bool firstPhase) {
    switch (result.error) {
        case ENOENT:
            return RenameProblem::SourceMissing;
        case EEXIST:
            return firstPhase ? RenameProblem::TemporaryTaken : RenameProblem::TargetExists;
        default:
            return RenameProblem::SystemError;
    }
}

}  // namespace

JournalUndoResult JournalFile::undo(FileSystem& fileSystem) {
    JournalUndoResult result;
    file.close();
    const QString path = filePath();
    QFile in(path);
    if (!in.exists()) {
        result.status = JournalStatus::Missing;
        result.message =
            QStringLiteral("there is no rename run to undo (%1 does not exist)").arg(path);
        return result;
    }
    if (!in.open(QIODevice::ReadOnly)) {
        result.status = JournalStatus::Damaged;
        result.message =
            QStringLiteral("cannot read the journal %1: %2").arg(path, in.errorString());
        return result;
    }
    ParsedJournal journal = parseJournal(in.readAll());
    in.close();
    if (!journal.problem.isEmpty()) {
        result.status = JournalStatus::Damaged;
        result.message = QStringLiteral("the journal %1 is damaged: %2").arg(path, journal.problem);
        return result;
    }

    // Undo's own moves are journalled too, so that an undo that is killed can be run again.
    file.setFileName(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        result.status = JournalStatus::Unwritable;
        result.message =
            QStringLiteral("cannot write the journal %1: %2").arg(path, file.errorString());
        return result;
    }
    unsyncedRecords = 0;

    std::vector<JournalEntry*> pending;
    for (JournalEntry& entry : journal.entries) {
        if (entry.current != entry.oldPath) {
            pending.push_back(&entry);
        }
    }
    // The dialog's undo visits its journal in code-unit order of the new paths.
    std::stable_sort(
        pending.begin(), pending.end(),
        [](const JournalEntry* a, const JournalEntry* b) { return a->newPath < b->newPath; });

    for (JournalEntry* entry : pending) {
        if (entry->current != entry->newPath) {
            continue;
        }
        const MoveResult moved = fileSystem.moveNoReplace(entry->newPath, entry->tmpPath);
        if (!moved.ok()) {
            const RenameProblem problem = problemOf(moved, true);
            result.failures.push_back(
                {entry->newPath, entry->oldPath,
                 problem == RenameProblem::SourceMissing ? QString() : entry->newPath, problem,
                 NameRefusal::None, moved.errorText});
            continue;
        }
        appendRecord(moveLine(entry->newPath, entry->tmpPath), false);
        entry->current = entry->tmpPath;
        entry->parkedByUndo = true;
    }
    // Files under their temporary names: parked by the first phase above, or left there by a run
    // that was killed between its phases. The journal proves that they are ours.
    for (JournalEntry* entry : pending) {
        if (entry->current != entry->tmpPath) {
            continue;
        }
        const QString foundAt = entry->parkedByUndo ? entry->newPath : entry->tmpPath;
        const MoveResult moved = fileSystem.moveNoReplace(entry->tmpPath, entry->oldPath);
        if (moved.ok()) {
            appendRecord(moveLine(entry->tmpPath, entry->oldPath), false);
            entry->current = entry->oldPath;
            ++result.restored;
            continue;
        }
        // Do not leave a file that this undo parked under the temporary name.
        const RenameProblem problem = problemOf(moved, false);
        if (problem != RenameProblem::SourceMissing && entry->parkedByUndo &&
            fileSystem.moveNoReplace(entry->tmpPath, entry->newPath).ok()) {
            appendRecord(moveLine(entry->tmpPath, entry->newPath), false);
            entry->current = entry->newPath;
        }
        result.failures.push_back(
            {foundAt, entry->oldPath,
             problem == RenameProblem::SourceMissing ? QString() : entry->current, problem,
             NameRefusal::None, moved.errorText});
    }

    file.close();
    if (!QFile::remove(path)) {
        noteWriteError(QStringLiteral("cannot remove the journal %1").arg(path));
    }
    syncFolder(folder);
    return result;
}
