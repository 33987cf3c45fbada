// SPDX-License-Identifier: MIT
// Where each file of a journal is when the journal's last phase may have moved files whose
// records never reached the disk (a power cut; a killed process keeps what it wrote). In a phase
// every file moves at most once, from where the phase found it to its destination, so a file
// whose move is not recorded is at one of two places:
//   - where exactly one of them holds something, there;
//   - where neither does, nowhere: it has vanished;
//   - where both do, at its destination exactly when another file of the run has moved into the
//     place it left (while the run holds the lock, nothing else takes a place of the run; a file
//     whose place is taken by something else did not move). Files that would each have moved into
//     the place of the next, round in a circle, did not move: the run never moves such a circle.
#pragma once

#include <QString>
#include <vector>

#include "execute/FileSystem.h"
#include "execute/JournalRecords.h"
#include "execute/RunObserver.h"

struct JournalPlacing {
    QString problem;  // two files would be at one place: the disk changed behind the run
    // The moves that happened without their records (from, to), in the order they happened.
    std::vector<PlannedRename> unrecorded;
    std::vector<size_t> vanished;  // entries whose files are at neither place
    // Entries whose files the records put where another file of the run arrived without a
    // record: they had vanished from there.
    std::vector<size_t> displaced;
};

// Puts every file of an unclosed journal whose move in the last phase is not recorded where the
// disk shows it, in the entries' `current`. A closed journal is left as it is.
JournalPlacing placeFiles(ParsedJournal& journal, FileSystem& fileSystem);
