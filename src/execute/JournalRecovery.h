// Reading the journal back after a run, also one that was killed half-way, and undoing from it.
// The journal becomes a list of moves (every file of the run that is not under its old name:
// renamed ones, those left under temporary names, and the one move that a killed process made
// without recording it), which the same undo as the window's undo button puts back.
// A damaged journal is never acted on.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "execute/FileSystem.h"
#include "execute/JournalStore.h"
#include "execute/RenameRun.h"
#include "execute/RunObserver.h"
#include "execute/RunReport.h"

enum class JournalStatus {
    Ok,
    Missing,     // no run to undo
    Damaged,     // the file exists but cannot be trusted; nothing was moved
    Unwritable,  // the journal cannot be opened to record undo's moves; nothing was moved
};

// The run that the store's journal holds, as undo needs it.
struct RecoveredRun {
    JournalStatus status = JournalStatus::Ok;
    QString message;  // why the journal cannot be used; empty when status is Ok
    QString path;     // the file that holds the run: the journal, or the earlier one
    QString runId;
    // Every file of the run away from its old name: where it is -> its old path, in code-unit
    // order of where it is, as the in-memory journal orders them.
    std::vector<UndoMove> moves;
    // The one move that a killed process made but did not record (from, to), if there was one.
    std::optional<PlannedRename> unrecorded;
};

// Reads the journal. A run that moved nothing (killed before its first move) gives way to the
// run before it, which is still the run to undo. Looks at the disk only for a run that was not
// closed, to find its one unrecorded move; more than one file away from its place is damage.
RecoveredRun recoverLastRun(const JournalStore& store, FileSystem& fileSystem);

struct JournalUndoResult {
    JournalStatus status = JournalStatus::Ok;
    QString message;   // why nothing was done; empty when status is Ok
    RunReport report;  // what undo did, as for the window's undo; journalError for a record
                       // that could not be written
};

// Puts every file of the journalled run back under its old name, never replacing a file,
// recording undo's moves in the journal as they happen; then retires the journal. The caller
// holds the store's lock. The observer hears the undo's plan, moves and progress.
JournalUndoResult undoFromJournal(const JournalStore& store, FileSystem& fileSystem,
                                  RunObserver* observer = nullptr);
