// The seam through which the rename rules compute the new names of the file list: the list owns
// entries and rows and knows nothing of the rules; the preview pass of the rules layer
// implements this and is installed into the list.
#pragma once

class FileListModel;

class NameComputer {
public:
    virtual ~NameComputer() = default;
    // Computes every entry's new name and rewrites the rows and the row index: with `resort`,
    // visiting the entries in store order and writing each into row order - 1; without, going
    // down the rows. Runs inside the list's preview pass, after its entries took the rows'
    // check states (and, with `resort`, their new order).
    virtual void ComputeNewNames(FileListModel& list, bool resort) = 0;
};
