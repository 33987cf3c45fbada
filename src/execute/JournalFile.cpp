// Writing the journal record by record, and undo from it.
#include "execute/JournalFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "execute/JournalRecords.h"
#include "execute/NameCheck.h"

namespace {

// Moves are synced in batches: a killed process keeps every record it wrote anyway, and a sync
// per move would make large runs many times slower on real disks.
constexpr int movesPerSync = 64;
const QString journalName = QStringLiteral("journal.jsonl");

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Our own files only: replacing an older copy is what is wanted here.
bool renameOver(const QString& from, const QString& to) {
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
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

bool syncFolder(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Whether a file of the journal is not back under its old name.
bool leftAFileMoved(const ParsedJournal& journal) {
    return std::any_of(journal.entries.begin(), journal.entries.end(),
                       [](const JournalEntry& entry) { return entry.current != entry.oldPath; });
}

// The same for the journal at `path`; a journal that cannot be read counts as one that did.
bool mayHaveMoved(const QString& path) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        return true;
    }
    const ParsedJournal journal = parseJournal(in.readAll());
    return !journal.problem.isEmpty() || leftAFileMoved(journal);
}

// A planned rename during undo: whether this undo moved it to its temporary name.
struct UndoEntry : JournalEntry {
    bool parkedByUndo = false;
};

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

QString JournalFile::earlierPath() const {
    return filePath() + QStringLiteral(".earlier");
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
    QByteArray text = journalBeginLine(qsizetype(renames.size()));
    for (const PlannedRename& rename : renames) {
        text += journalPlanLine(rename.oldPath, rename.newPath);
    }
    const bool written =
        file.write(text) == text.size() && file.flush() && ::fsync(file.handle()) == 0;
    // The journal of the run before stays aside until this run has moved something. A journal
    // that moved nothing (its run was killed early) is not worth keeping over one that did.
    const bool setAside = written && QFile::exists(filePath()) &&
                          (!QFile::exists(earlierPath()) || mayHaveMoved(filePath()));
    const bool keptEarlier = setAside && renameOver(filePath(), earlierPath());
    if (!written || (setAside && !keptEarlier) || !renameOver(sidePath, filePath())) {
        noteWriteError(QStringLiteral("cannot write %1: %2").arg(filePath(), systemError()));
        file.close();
        QFile::remove(sidePath);
        if (keptEarlier) {
            renameOver(earlierPath(), filePath());
        }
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
    if (!writeAll(file.handle(), line)) {
        noteWriteError(QStringLiteral("cannot write %1: %2").arg(filePath(), systemError()));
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
    appendRecord(journalMoveLine(from, to), false);
}

bool JournalFile::finish(int renamed, bool leftFilesMoved) {
    const bool ok = appendRecord(journalEndLine(renamed), true);
    file.close();
    if (leftFilesMoved) {
        QFile::remove(earlierPath());
    } else if (QFile::exists(earlierPath())) {
        // Nothing to undo from this run: the run before it can still be undone.
        renameOver(earlierPath(), filePath());
    } else {
        QFile::remove(filePath());
    }
    syncFolder(folder);
    return ok && writeError.isEmpty();
}

namespace {

struct FailedMove {
    UndoEntry* entry;
    MoveResult result;
};

// Runs one phase's move on every entry, in order. A path may be held by another file of the
// journal that leaves it later in the same phase, so moves refused for a taken target are tried
// again as long as the previous round moved something. Returns the moves that failed.
template <typename Move>
std::vector<FailedMove> movePhase(std::vector<UndoEntry*> entries, Move move) {
    std::vector<FailedMove> failed;
    while (!entries.empty()) {
        std::vector<UndoEntry*> retry;
        std::vector<FailedMove> waiting;
        bool progress = false;
        for (UndoEntry* entry : entries) {
            const MoveResult result = move(entry);
            if (result.ok()) {
                progress = true;
            } else if (result.error == EEXIST) {
                retry.push_back(entry);
                waiting.push_back({entry, result});
            } else {
                failed.push_back({entry, result});
            }
        }
        if (!progress) {
            failed.insert(failed.end(), waiting.begin(), waiting.end());
            break;
        }
        entries = std::move(retry);
    }
    return failed;
}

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

namespace {

// Reads the journal at `path`; fills `result` and returns nothing when it cannot be used.
std::optional<ParsedJournal> readJournal(const QString& path, JournalUndoResult& result) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        result.status = JournalStatus::Damaged;
        result.message =
            QStringLiteral("cannot read the journal %1: %2").arg(path, in.errorString());
        return std::nullopt;
    }
    ParsedJournal journal = parseJournal(in.readAll());
    if (!journal.problem.isEmpty()) {
        result.status = JournalStatus::Damaged;
        result.message = QStringLiteral("the journal %1 is damaged: %2").arg(path, journal.problem);
        return std::nullopt;
    }
    return journal;
}

// Where the file of `entry`, recorded at `entry.current`, may have gone in the one move that a
// process killed between a move and its record left out; empty when nowhere fits. Each of a
// run's or an undo's steps is allowed; a path that another file of the journal holds is not.
QString unrecordedMoveTarget(const JournalEntry& entry, const QHash<QString, qsizetype>& held,
                             FileSystem& fileSystem) {
    QStringList next;
    if (entry.current == entry.tmpPath && entry.tmpPath != entry.oldPath) {
        next = {entry.oldPath, entry.newPath};  // a taken new name leads to the move back
    } else if (entry.current == entry.oldPath) {
        next = {entry.oldPath == entry.tmpPath ? entry.newPath : entry.tmpPath};
    } else {
        next = {entry.tmpPath};  // from its new name only undo moves it on
    }
    for (const QString& path : next) {
        if (!held.contains(path) && fileSystem.exists(path)) {
            return path;
        }
    }
    return QString();
}

struct UnrecordedMove {
    size_t entry;
    QString from;
    QString to;
};

// A process killed right after a move, before it could record it, leaves exactly one file away
// from where its journal says; only a journal that was not closed can miss a move. The move is
// taken as done when exactly one file fits it; more than one means records were lost, and
// `ambiguous` is set.
std::optional<UnrecordedMove> findUnrecordedMove(const ParsedJournal& journal,
                                                 FileSystem& fileSystem, bool& ambiguous) {
    ambiguous = false;
    if (journal.closed) {
        return std::nullopt;
    }
    QHash<QString, qsizetype> held;
    for (size_t i = 0; i < journal.entries.size(); ++i) {
        held.insert(journal.entries[i].current, qsizetype(i));
    }
    std::optional<UnrecordedMove> found;
    for (size_t i = 0; i < journal.entries.size(); ++i) {
        const JournalEntry& entry = journal.entries[i];
        if (fileSystem.exists(entry.current)) {
            continue;
        }
        QString target = unrecordedMoveTarget(entry, held, fileSystem);
        if (target.isEmpty()) {
            continue;
        }
        if (found) {
            ambiguous = true;
            return std::nullopt;
        }
        found = UnrecordedMove{i, entry.current, std::move(target)};
    }
    return found;
}

}  // namespace

JournalUndoResult JournalFile::undo(FileSystem& fileSystem) {
    JournalUndoResult result;
    file.close();
    // The journal of a run that moved nothing (it was killed before its first move) gives way
    // to the journal of the run before it, which is still the run to undo.
    QString path;
    std::optional<ParsedJournal> journal;
    std::optional<UnrecordedMove> unrecorded;
    for (const QString& candidate : {filePath(), earlierPath()}) {
        if (!QFile::exists(candidate)) {
            continue;
        }
        std::optional<ParsedJournal> read = readJournal(candidate, result);
        if (!read) {
            return result;
        }
        bool ambiguous = false;
        std::optional<UnrecordedMove> missed = findUnrecordedMove(*read, fileSystem, ambiguous);
        if (ambiguous) {
            result.status = JournalStatus::Damaged;
            result.message =
                QStringLiteral("the journal %1 is damaged: it misses the moves of several files")
                    .arg(candidate);
            return result;
        }
        if (missed) {
            read->entries[missed->entry].current = missed->to;
        }
        path = candidate;
        journal = std::move(read);
        unrecorded = std::move(missed);
        if (leftAFileMoved(*journal)) {
            break;
        }
    }
    if (!journal) {
        result.status = JournalStatus::Missing;
        result.message =
            QStringLiteral("there is no rename run to undo (%1 does not exist)").arg(filePath());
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
    if (unrecorded) {
        appendRecord(journalMoveLine(unrecorded->from, unrecorded->to), true);
    }

    // The dialog's undo visits its journal in code-unit order of the new paths.
    auto journalOrder = [](const UndoEntry* a, const UndoEntry* b) {
        return a->newPath < b->newPath;
    };
    std::vector<UndoEntry*> renamed;
    std::vector<UndoEntry> entries;
    entries.reserve(journal->entries.size());
    for (JournalEntry& entry : journal->entries) {
        entries.push_back({std::move(entry)});
    }
    for (UndoEntry& entry : entries) {
        if (entry.current == entry.newPath) {
            renamed.push_back(&entry);
        }
    }
    std::stable_sort(renamed.begin(), renamed.end(), journalOrder);

    const std::vector<FailedMove> parkFailures = movePhase(renamed, [&](UndoEntry* entry) {
        MoveResult moved = fileSystem.moveNoReplace(entry->newPath, entry->tmpPath);
        if (moved.ok()) {
            appendRecord(journalMoveLine(entry->newPath, entry->tmpPath), false);
            entry->current = entry->tmpPath;
            entry->parkedByUndo = true;
            // A file whose old name was its temporary name is home already.
            if (entry->tmpPath == entry->oldPath) {
                ++result.restored;
            }
        }
        return moved;
    });
    for (const FailedMove& failed : parkFailures) {
        const UndoEntry* entry = failed.entry;
        const RenameProblem problem = problemOf(failed.result, true);
        result.failures.push_back(
            {entry->newPath, entry->oldPath,
             problem == RenameProblem::SourceMissing ? QString() : entry->newPath, problem,
             NameRefusal::None, failed.result.errorText});
    }

    // Files under their temporary names: parked by the first phase, or left there by a run that
    // was killed between its phases. The journal proves that they are ours.
    std::vector<UndoEntry*> parked;
    for (UndoEntry& entry : entries) {
        if (entry.current == entry.tmpPath && entry.tmpPath != entry.oldPath) {
            parked.push_back(&entry);
        }
    }
    std::stable_sort(parked.begin(), parked.end(), journalOrder);

    const std::vector<FailedMove> returnFailures = movePhase(parked, [&](UndoEntry* entry) {
        MoveResult moved = fileSystem.moveNoReplace(entry->tmpPath, entry->oldPath);
        if (moved.ok()) {
            appendRecord(journalMoveLine(entry->tmpPath, entry->oldPath), false);
            entry->current = entry->oldPath;
            ++result.restored;
        }
        return moved;
    });
    for (const FailedMove& failed : returnFailures) {
        UndoEntry* entry = failed.entry;
        const RenameProblem problem = problemOf(failed.result, false);
        const QString foundAt = entry->parkedByUndo ? entry->newPath : entry->tmpPath;
        // Do not leave a file that this undo parked under the temporary name.
        if (problem != RenameProblem::SourceMissing && entry->parkedByUndo &&
            fileSystem.moveNoReplace(entry->tmpPath, entry->newPath).ok()) {
            appendRecord(journalMoveLine(entry->tmpPath, entry->newPath), false);
            entry->current = entry->newPath;
        }
        result.failures.push_back(
            {foundAt, entry->oldPath,
             problem == RenameProblem::SourceMissing ? QString() : entry->current, problem,
             NameRefusal::None, failed.result.errorText});
    }
    std::stable_sort(
        result.failures.begin(), result.failures.end(),
        [](const RenameFailure& a, const RenameFailure& b) { return a.path < b.path; });

    file.close();
    if (!QFile::remove(path)) {
        noteWriteError(QStringLiteral("cannot remove the journal %1").arg(path));
    }
    // One level of undo: whichever journal was not used is done with too.
    QFile::remove(filePath());
    QFile::remove(earlierPath());
    syncFolder(folder);
    return result;
}
