// SPDX-License-Identifier: MIT
// What a rename run or an undo did: how many files reached their target, and for every file
// that did not, where it is, where it should have gone and why it did not.
#pragma once

#include <QString>
#include <vector>

#include "disks/RenameProblem.h"
#include "execute/UndoJournal.h"

struct RenameFailure {
    QString path;    // where the file was before the run (for undo: its renamed path)
    QString target;  // where it was to go
    // Where it is now: `path`, or its temporary path if it could not go back, or empty when it
    // vanished during the run.
    QString leftAt;
    RenameProblem problem = RenameProblem::SystemError;
    NameRefusal refusal = NameRefusal::None;
    QString errorText;  // the system's text for the move that failed, when one failed
    int error = 0;      // and its errno value
    // Said instead of the problem when undo found no file it could move (where it looked and
    // what it found there), already in the user's words.
    QString detail;
};

// Why a run or an undo that keeps the journal file touched no file at all.
enum class RunRefusal {
    None,
    JournalLocked,      // another run or undo (a veskrename-cli at work) holds the journal's lock
    JournalUnwritable,  // the plan could not be written to the journal and synced
    // The journal holds a run whose files are not all back (some under temporary names, or an
    // undo that did not finish): a new run would drop it, so it waits for the undo.
    UnfinishedUndo,
};

struct RunReport {
    bool cancelled = false;  // the observer or the journal refused the plan: no file was touched
    // The journal could not record a move (or what comes before one), so the run stopped before
    // its next move; every file it had moved can still be undone, from memory and from the
    // journal file alike. Files it did not reach are failures (RenameProblem::Stopped).
    bool stopped = false;
    // A move failed because its folder is no longer the folder the run started in (a card pulled
    // out, a share gone): the run stopped there (`stopped` is set too), and the journal stays
    // open, so that no new run replaces it before the files there are back.
    bool diskGone = false;
    RunRefusal refusedBecause = RunRefusal::None;
    // What went wrong with the journal file (its path and the system's reason): why the run was
    // refused or stopped, or that the journal could not be closed or retired. Empty when the
    // journal is whole.
    QString journalError;
    int successCount = 0;  // files that reached their target
    // Those refused before anything moved first (names that cannot be file names; files gone
    // since the preview or whose temporary names something else bears), then the rest, each in
    // list order.
    std::vector<RenameFailure> failures;
    // The files this run moved and did not move back: where each is now -> where it was.
    // Empty for an undo.
    UndoJournal journal;
};
