// SPDX-License-Identifier: MIT
// The disk's part of the marks: whether a renamed entry's file is still at its path, whether its
// folder takes new names (asked once per folder) and whether its target path is free. Asked only
// for the rows that someone shows (the rows on screen, or every row of a report), once per pass:
// the answers stand in the entries' marks until the next pass clears them (or
// forgetDiskAnswers), and reading the marks never touches the disk.
#pragma once

class FileList;

// Rows first..last, both included; empty when first > last.
struct RowRange {
    int first = 0;
    int last = -1;
    bool isEmpty() const { return first > last; }
};

// Asks the disk about the ticked, renamed rows first..last (cut to the list) that this pass has
// not asked about yet. A target held by a file of the list that this run moves away counts as
// free (names that swap). Returns the rows whose marks changed.
RowRange checkRowsOnDisk(FileList& list, int first, int last);

// The same for every row, as a report of the whole list needs, asking the disk per folder
// rather than per file: each folder's names are read once, the file and its target looked up
// among them, and only a target found there is looked at (lstat) to tell the file itself from
// another. Folders on file systems that ignore letter case, or that cannot be read, are asked
// file by file. Gives the marks that checkRowsOnDisk gives.
void checkAllRowsOnDisk(FileList& list);

// Forgets what the disk said about every entry, as after a run, an undo or any other change of
// the disk: the rows are asked again when next shown.
void forgetDiskAnswers(FileList& list);
