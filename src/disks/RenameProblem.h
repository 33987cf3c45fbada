// SPDX-License-Identifier: MIT
// Why a rename cannot happen or did not, and the one line that says so. The preview marks its
// rows with these reasons (filelist/EntryNotices.h) and a run reports its failures with them, so
// both use the same texts.
#pragma once

#include <QString>

#include "disks/NameCheck.h"

enum class RenameProblem {
    InvalidName,     // refused before any file was touched; the refusal says why
    SourceMissing,   // nothing under the file's path any more
    TemporaryTaken,  // something already bore the temporary path; it was left alone
    SameNewName,     // an earlier file of the run took the same new full path
    TargetExists,    // the target path was taken; the file was moved back
    SystemError,     // the system refused the move; its own text says why
    Stopped,         // the run stopped before this file's move (the journal could not record)
};

// The reason in one line, without the file's path. `refusal` is used for InvalidName,
// `errorText` (the system's text) for SystemError.
QString problemText(RenameProblem problem, NameRefusal refusal = NameRefusal::None,
                    const QString& errorText = QString());
