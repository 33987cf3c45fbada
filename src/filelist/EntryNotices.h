// SPDX-License-Identifier: MIT
// What a row of the list says beside its new name: why renaming the entry would fail, from the
// marks the last pass and the disk checks left, and what the new name does that the user may
// not expect.
#pragma once

#include <QString>

#include "disks/RenameProblem.h"
#include "filelist/FileEntry.h"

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
