// Moving files on disk for a rename run and for its undo, in two phases through temporary
// names so that files of one run can exchange names:
//   first phase:  every file to its temporary path;
//   second phase: every file that the first phase moved, from there to its target.
// Invariants: no move ever replaces an existing file; the second phase only moves files that
// its own first phase moved, so a file that already bore a temporary name is never touched; a
// file whose second-phase move fails is moved back to where it was, and only if that fails
// too does it stay under its temporary name (and the report says so).
#pragma once

#include "execute/FileSystem.h"
#include "execute/RenamePlan.h"
#include "execute/RunObserver.h"
#include "execute/RunReport.h"
#include "execute/UndoJournal.h"

// Renames the planned files: old -> new full path + ".tmp" -> new full path, in list order.
// The report's journal holds every file that this run moved and did not move back. Refused
// entries of the plan are reported as they are; none of them is touched.
RunReport executeRenames(const RenamePlan& plan, FileSystem& fileSystem,
                         RunObserver* observer = nullptr);

// Moves the files of a journal back: current path -> current path + ".tmp" -> old path, in
// the journal's order. Files that the journal does not name are never moved. The observer's
// plan and the report's failures name each file by its renamed path (`oldPath`, `path`) and its
// old path (`newPath`, `target`). When a temporary path is taken, a spare one (".tmp.1" to
// ".tmp.9") stands in, so that a file whose old name is free still goes back.
RunReport undoRenames(const UndoJournal& journal, FileSystem& fileSystem,
                      RunObserver* observer = nullptr);
