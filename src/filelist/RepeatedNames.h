// The new full paths that an earlier entry of a run already takes. In linear time: every
// candidate's new name is hashed once into an open-addressing table; folders come as numbers.
#pragma once

#include <vector>

#include "filelist/EntryMap.h"

// For every entry with `candidate[id]` set, whether a candidate with a smaller id has the same
// folder (`folderOf`, one number per folder) and new name. Ids follow store order (the order of
// a run) when the entries are arranged in it, so the first of equal names is the one a run
// gives the name to.
std::vector<bool> repeatedNewNames(const EntryMap& entries, const std::vector<qint32>& folderOf,
                                   const std::vector<bool>& candidate);
