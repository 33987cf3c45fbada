// SPDX-License-Identifier: MIT
// The start and undo buttons' work for a front end that keeps one level of undo in memory (the
// main dialog): it owns `undoJournal`, the record of the last run that renamed anything.
//
// The start button does, in this order:
//   1. save the settings (the front end's own business, before anything else);
//   2. findRepeatedNewName(entries): if it finds one, ask repeatedNamesQuestion() and stop on
//      No, with nothing touched and the journal as it was;
//   3. run(entries): rename; show runRefusalMessage() when the run was refused,
//      runStoppedMessage() when it stopped, otherwise runOutcomeMessage(), and failureLines()
//      for the failures.
// The undo button: undo(), then show undoOutcomeMessage() and the failures (or
// undoRefusalMessage()). Neither changes the entries.
//
// Given a journal folder, the session also keeps the crash-safe journal file there, the same as
// veskrename-cli's, so that `veskrename-cli --undo` restores every file after the window was
// killed half-way through a run: a run holds the folder's lock and records itself (JournalWriter).
// While the journal file holds this session's run, undo works from it, records its moves there,
// and retires it only when every file is back; otherwise undo works from memory.
// An undo that cannot put every file back keeps what is still to undo, in memory and in the
// journal file, so that undo can be pressed again once the cause is gone.
#pragma once

#include <QSet>
#include <span>

#include "execute/FileSystem.h"
#include "execute/RenameRun.h"
#include "execute/RunObserver.h"
#include "execute/RunReport.h"
#include "execute/UndoJournal.h"
#include "filelist/FileEntry.h"

class RenameSession {
public:
    // Without a journal folder: memory only.
    explicit RenameSession(FileSystem& fileSystem) : fileSystem_(fileSystem) {}
    // `journalFolder`: where the journal file lives, JournalStore::defaultFolder() for the one
    // that veskrename-cli uses.
    RenameSession(FileSystem& fileSystem, QString journalFolder)
        : fileSystem_(fileSystem), journalFolder_(std::move(journalFolder)) {}

    // Renames the checked entries (in store order) whose new names differ from their present
    // names. A run that left any file moved replaces the journal; a run that moved nothing
    // (or moved everything back) leaves it as it was, so the last run that did something can
    // still be undone. With a journal folder, a run that finds the lock held or cannot write
    // its plan renames nothing and says why in `refusedBecause`.
    RunReport run(std::span<const FileEntry> entries, RunObserver* observer = nullptr);

    // Moves the files of the journal back: one level of undo. What it cannot put back stays in
    // the journal for the next undo (a file that vanished from a folder that is still there is
    // given up). With a journal folder, an undo that finds the lock held, or cannot record
    // itself in the journal that holds this session's run, moves nothing, says so in
    // `refusedBecause`, and can be tried again.
    RunReport undo(RunObserver* observer = nullptr);

    // What the journal file still holds (journalHoldings), listed when a run is refused for it.
    QStringList journalHoldings();
    // Gives up the journal file (the user agreed after seeing journalHoldings) and the undo kept
    // in memory; false with `error` when the lock or the removal fails.
    bool discardJournal(QString& error);

    // Whether undo has anything to do: the undo button's state.
    bool canUndo() const { return !undoJournal_.isEmpty(); }
    const UndoJournal& undoJournal() const { return undoJournal_; }

private:
    RunReport runWithJournal(std::span<const FileEntry> entries, RunObserver* observer);
    RunReport undoWithJournal(RunObserver* observer);
    RunReport undoFromMemory(RunObserver* observer);
    void keep(const RunReport& report, const QString& runId);
    void keepRemaining(const std::vector<UndoMove>& remaining);

    FileSystem& fileSystem_;
    QString journalFolder_;
    UndoJournal undoJournal_;
    QSet<QString> parked_;  // files of the journal that the run left under temporary names
    QString runId_;         // the id under which the journal file holds the run, if it does
};
