// The start and undo buttons' work for a front end that keeps one level of undo in memory (the
// main dialog): it owns `undoJournal`, the record of the last run that renamed anything.
//
// The start button does, in this order:
//   1. save the settings (the front end's own business, before anything else);
//   2. findRepeatedNewName(entries): if it finds one, ask repeatedNamesQuestion() and stop on
//      No, with nothing touched and the journal as it was;
//   3. run(entries): rename; show runCompletedMessage() when successCount > 0, and the failures.
// The undo button: undo(), then show undoCompletedMessage() and the failures.
// Neither changes the entries.
#pragma once

#include <span>

#include "execute/FileSystem.h"
#include "execute/RunObserver.h"
#include "execute/RunReport.h"
#include "execute/UndoJournal.h"
#include "filelist/FileEntry.h"

class RenameSession {
public:
    explicit RenameSession(FileSystem& fileSystem) : fileSystem_(fileSystem) {}

    // Renames the checked entries (in store order) whose new names differ from their present
    // names. A run that left any file moved replaces the journal; a run that moved nothing
    // (or moved everything back) leaves it as it was, so the last run that did something can
    // still be undone.
    RunReport run(std::span<const FileEntry> entries, RunObserver* observer = nullptr);

    // Moves the files of the journal back and empties it: one level of undo.
    RunReport undo(RunObserver* observer = nullptr);

    // Whether undo has anything to do: the undo button's state.
    bool canUndo() const { return !undoJournal_.isEmpty(); }
    const UndoJournal& undoJournal() const { return undoJournal_; }

private:
    FileSystem& fileSystem_;
    UndoJournal undoJournal_;
};
