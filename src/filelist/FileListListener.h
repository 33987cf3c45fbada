// SPDX-License-Identifier: MIT
// What a FileList tells whoever shows it: each change announced before it happens where a view
// must know the old rows (insertions, removals, a reset, a new arrangement), and after it
// happens. Every function does nothing by default.
#pragma once

class FileListListener {
public:
    virtual ~FileListListener() = default;

    virtual void rowsAboutToBeInserted(int /*first*/, int /*last*/) {}
    virtual void rowsInserted() {}
    virtual void rowsAboutToBeRemoved(int /*first*/, int /*last*/) {}
    virtual void rowsRemoved() {}
    virtual void listAboutToBeReset() {}
    virtual void listReset() {}
    // Rows are about to change places (a drag, or the sort of a pass); rowsRearranged follows
    // when they have, for a pass at its end.
    virtual void rowsAboutToBeRearranged() {}
    virtual void rowsRearranged() {}
    virtual void checkBoxesChanged(int /*first*/, int /*last*/) {}
    // A pass (with re-sorting or without, `resort`) wrote new names and marks into every row;
    // `rearranged`: it also moved the rows, and rowsRearranged has just been told.
    virtual void newNamesChanged(bool /*resort*/, bool /*rearranged*/) {}
    // The disk checks changed the marks of rows first..last.
    virtual void marksChanged(int /*first*/, int /*last*/) {}
    virtual void sortChanged() {}
};
