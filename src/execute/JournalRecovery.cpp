#include "execute/JournalRecovery.h"

#include <QFile>
#include <QHash>
#include <algorithm>
#include <optional>

#include "execute/JournalRecords.h"
#include "execute/JournalWriter.h"

namespace {

// Reads the journal at `path`; sets `run`'s status and message when it cannot be used.
std::optional<ParsedJournal> readJournal(const QString& path, RecoveredRun& run) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        run.status = JournalStatus::Damaged;
        run.message = QStringLiteral("cannot read the journal %1: %2").arg(path, in.errorString());
        return std::nullopt;
    }
    ParsedJournal journal = parseJournal(in.readAll());
    if (!journal.problem.isEmpty()) {
        run.status = JournalStatus::Damaged;
        run.message = QStringLiteral("the journal %1 is damaged: %2").arg(path, journal.problem);
        return std::nullopt;
    }
    return journal;
}

bool leftAFileMoved(const ParsedJournal& journal) {
    return std::any_of(journal.entries.begin(), journal.entries.end(),
                       [](const JournalEntry& entry) { return entry.current != entry.oldPath; });
}

// Where the file of `entry`, recorded at `entry.current`, may have gone in the one move that a
// process killed between a move and its record left out; empty when nowhere fits. Each step of a
// run or of an undo is allowed; a path that another file of the journal holds is not.
QString unrecordedMoveTarget(const JournalEntry& entry, const QHash<QString, qsizetype>& held,
                             FileSystem& fileSystem) {
    QStringList next;
    if (entry.current == entry.oldPath) {
        // The run's first phase; a file whose old name was its temporary name goes on directly.
        next = {entry.oldPath == entry.tmpPath ? entry.newPath : entry.tmpPath};
    } else if (entry.current == entry.newPath) {
        // Undo's first phase, to the temporary path or a spare one.
        next = {entry.tmpPath};
        for (int number = 1; number <= spareTemporaryCount; ++number) {
            next.append(spareTemporaryPath(entry.newPath, number));
        }
    } else {
        // From a temporary path: home (a move back, or undo), or on to the new name.
        next = {entry.oldPath, entry.newPath};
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
        found = UnrecordedMove{i, std::move(target)};
    }
    return found;
}

// Every file away from its old name, as undo's moves; a file that is neither under its old nor
// under its new name lies under a temporary name of the run or of an undo.
std::vector<UndoMove> movesToUndo(const ParsedJournal& journal) {
    std::vector<UndoMove> moves;
    for (const JournalEntry& entry : journal.entries) {
        if (entry.current != entry.oldPath) {
            moves.push_back(UndoMove{entry.current, entry.oldPath, entry.current != entry.newPath});
        }
    }
    std::sort(moves.begin(), moves.end(),
              [](const UndoMove& a, const UndoMove& b) { return a.from < b.from; });
    return moves;
}

}  // namespace

RecoveredRun recoverLastRun(const JournalStore& store, FileSystem& fileSystem) {
    RecoveredRun run;
    std::optional<ParsedJournal> journal;
    for (const QString& candidate : {store.filePath(), store.earlierPath()}) {
        if (!QFile::exists(candidate)) {
            continue;
        }
        std::optional<ParsedJournal> read = readJournal(candidate, run);
        if (!read) {
            return run;
        }
        bool ambiguous = false;
        const std::optional<UnrecordedMove> missed =
            findUnrecordedMove(*read, fileSystem, ambiguous);
        if (ambiguous) {
            run.status = JournalStatus::Damaged;
            run.message =
                QStringLiteral("the journal %1 is damaged: it misses the moves of several files")
                    .arg(candidate);
            return run;
        }
        run.unrecorded.reset();
        if (missed) {
            JournalEntry& entry = read->entries[missed->entry];
            run.unrecorded = PlannedRename{entry.current, missed->to};
            entry.current = missed->to;
        }
        run.path = candidate;
        journal = std::move(read);
        if (leftAFileMoved(*journal)) {
            break;
        }
    }
    if (!journal) {
        run.status = JournalStatus::Missing;
        run.message = QStringLiteral("there is no rename run to undo (%1 does not exist)")
                          .arg(store.filePath());
        return run;
    }
    run.runId = journal->runId;
    run.moves = movesToUndo(*journal);
    return run;
}

JournalUndoResult undoFromJournal(const JournalStore& store, FileSystem& fileSystem,
                                  RunObserver* observer) {
    JournalUndoResult result;
    const RecoveredRun run = recoverLastRun(store, fileSystem);
    if (run.status != JournalStatus::Ok) {
        result.status = run.status;
        result.message = run.message;
        return result;
    }

    // Undo's own moves are journalled too, so that an undo that is killed can be run again.
    JournalWriter writer(store);
    if (!writer.appendTo(run.path)) {
        result.status = JournalStatus::Unwritable;
        result.message = writer.errorText();
        return result;
    }
    if (run.unrecorded) {
        writer.moved(run.unrecorded->oldPath, run.unrecorded->newPath);
    }
    RecordedRunObserver both(writer, observer);
    result.report = undoMoves(run.moves, fileSystem, &both);
    writer.close();
    result.report.journalError = writer.errorText();
    QString error;
    if (!store.retire(error) && result.report.journalError.isEmpty()) {
        result.report.journalError = error;
    }
    return result;
}
