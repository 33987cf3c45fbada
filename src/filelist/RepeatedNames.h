// SPDX-License-Identifier: MIT
// The new full paths that an earlier entry of a run already takes. In linear time: every
// candidate's new full path is hashed once, by the caller while the name is at hand, and filed
// in an open-addressing table; folders come as numbers.
#pragma once

#include <vector>

#include "filelist/EntryMap.h"

// What `candidate[id]` holds: not a candidate, a candidate, or a candidate in a folder that
// ignores letter case (where "A.jpg" and "a.JPG" are one path).
inline constexpr char notCandidate = 0;
inline constexpr char candidateName = 1;
inline constexpr char candidateIgnoringCase = 2;

// The hash of the new full path made of `newName` in the folder numbered `folder`; of its letters
// case-folded with `ignoresCase`.
quint32 newPathHash(const QString& newName, qint32 folder, bool ignoresCase = false);

// For every entry with `candidate[id]` set, whether a candidate with a smaller id has the same
// folder (by `folderNumber`) and new name, compared without regard to letter case in folders
// that ignore it. `pathHashes[id]` is newPathHash of each candidate.
// Ids follow store order (the order of a run) when the entries are arranged in it, so the first
// of equal names is the one a run gives the name to.
std::vector<bool> repeatedNewNames(const EntryMap& entries, const std::vector<char>& candidate,
                                   const std::vector<quint32>& pathHashes);
