// SPDX-License-Identifier: MIT
// The list's sort order: ticked entries first, by the sort column in the sort direction;
// unticked entries after them, always by base name ascending. Columns as in ListColumns.h; the
// new-name column never sorts.
#pragma once

#include "filelist/EntryMap.h"
#include "filelist/FileEntry.h"
#include "filelist/ListColumns.h"

// Whether `a` goes before `b` in the list sorted by `sortColumn`.
bool EntryLess(const FileEntry& a, const FileEntry& b, int sortColumn, bool sortDescending);

// Sorts the entries, starting from store order (equal entries keep it), and numbers their
// `order` 1, 2, 3, ... in sorted order.
void SortEntries(EntryMap& entryMap, int sortColumn, bool sortDescending);
