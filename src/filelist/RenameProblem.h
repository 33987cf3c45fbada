// SPDX-License-Identifier: MIT
// Why a rename cannot happen or did not, and the one line that says so. The preview marks its
// rows with these reasons and a run reports its failures with them, so both use the same texts.
#pragma once

#include <QString>

#include "filelist/FileEntry.h"
#include "filelist/NameCheck.h"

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

// Why find and replace did not do its work, in a few words; empty for FindTrouble::None.
QString findTroubleText(FindTrouble trouble);

// Why renaming the entry as the last pass named it would fail, from its marks, or empty: find
// and replace that could not do its work (on a ticked entry, renamed or not), a refused new name,
// the file gone from its path, a folder that takes no new names, an earlier file with the same new
// full path, or the target path held. The disk's answers count only once the disk checks asked.
QString problemOfEntry(const EntryMarks& marks);
// What the entry's new name does that the user may not expect though a run gives it (a hidden
// file, a name ending in a dot or a space; a date taken that is not the file's capture date),
// from its marks, or empty; two notices are joined by "；".
QString noticeOfEntry(const EntryMarks& marks);

// Why a date taken is not the file's capture date, in one line; empty for DateNotice::None.
QString dateNoticeText(DateNotice notice);
