// The columns of the file list, by number: the model's cells, the sort column and the
// command-line tool's tables all use these names, never bare numbers.
#pragma once

enum ListColumn : int {
    BaseNameColumn = 0,
    ExtColumn = 1,
    NewNameColumn = 2,  // never a sort column
    SizeColumn = 3,
    DateColumn = 4,
    FolderColumn = 5,
    ColumnCount = 6,
};
