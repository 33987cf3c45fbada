// The seam through which the rename rules name the entries of the file list: the list owns
// entries, rows and the loop over them and knows nothing of the rules; the preview pass of the
// rules layer implements this and is installed into the list.
#pragma once

#include <QString>

struct FileEntry;

class NameComputer {
public:
    virtual ~NameComputer() = default;
    // Called once at the start of every name computation, before any newName: the place to
    // split masks, read the clock and compile patterns once per pass.
    virtual void beginPass(bool resort) = 0;
    // Whether newName must be asked row by row from the top. A computation whose failure
    // changes the names of the rows after it (a find and replace that ends the pass early)
    // needs row order; any other is asked in memory order, which is faster in long lists.
    virtual bool namesInRowOrder() const = 0;
    // The new name of `entry`, whose counter index in this pass is `counterIndex`. Asked once
    // per entry per pass, after the entry took its row's check state and its new `order`.
    // Unless names are asked in row order, a long list is named on several threads at once,
    // each asking for other entries: newName must then keep no state that the calls share.
    virtual QString newName(const FileEntry& entry, qint32 counterIndex) = 0;
};
