// What a rename run or an undo did: how many files reached their target, and for every file
// that did not, where it is, where it should have gone and why it did not.
#pragma once

#include <QString>
#include <vector>

#include "execute/NameCheck.h"
#include "execute/UndoJournal.h"

enum class RenameProblem {
    InvalidName,     // refused before any file was touched; `refusal` says why
    SourceMissing,   // nothing under the file's path any more
    TemporaryTaken,  // something already bore the temporary path; it was left alone
    SameNewName,     // an earlier file of the run took the same new full path
    TargetExists,    // the target path was taken; the file was moved back
    SystemError,     // the system refused the move; `errorText` says why
};

struct RenameFailure {
    QString path;    // where the file was before the run (for undo: its renamed path)
    QString target;  // where it was to go
    // Where it is now: `path`, or its temporary path if it could not go back, or empty when it
    // vanished during the run.
    QString leftAt;
    RenameProblem problem = RenameProblem::SystemError;
    NameRefusal refusal = NameRefusal::None;
    QString errorText;  // the system's text for the move that failed, when one failed
};

struct RunReport {
    bool cancelled = false;               // the observer refused the plan: no file was touched
    int successCount = 0;                 // files that reached their target
    std::vector<RenameFailure> failures;  // refusals first, then the rest, each in list order
    // The files this run moved and did not move back: where each is now -> where it was.
    // Empty for an undo.
    UndoJournal journal;
};
