// SPDX-License-Identifier: MIT
// The dates photos and videos were taken, read for a whole list before a preview pass that needs
// them: each entry's file is read once (the date is kept with the entry, with where it came
// from), by the pool of reader processes (DateReaders.h). A pass never reads a file. Where the
// file holds no capture date, or cannot be read, a date in its name stands in (NameDate.h), else
// the modification date; the entry's takenFrom says which, and the pass marks it.
#pragma once

#include "filelist/MediaFields.h"
#include "metadata/DateReaders.h"

class AddProgress;
class FileList;
struct RenameRules;

// What the masks want read from inside the files: the date taken, and fields (<XArtist> …).
struct ContentNeeds {
    bool dates = true;
    MediaFieldSet fields = 0;

    bool any() const { return dates || fields != 0; }
    // Whether this asks for something `other` does not.
    bool exceeds(const ContentNeeds& other) const {
        return (dates && !other.dates) || (fields & ~other.fields) != 0;
    }
};

// What the masks of `rules` want read.
ContentNeeds contentNeedsOf(const RenameRules& rules);

// Reads the date taken of every entry not read yet (TakenFrom::NotRead), and the fields of
// `needs` of every entry whose file was not asked for them yet, each file once for all of it.
// Where a file lacks a field, its text stays empty (the pass marks the row). `progress`, when
// given, hears on the calling thread how many of them are done, first before any is read, and
// can stop the reading: the entries answered keep what was read, the rest stays unread.
// Returns whether every entry has been read.
bool readTakenDates(FileList& list, AddProgress* progress = nullptr,
                    const DateReaderOptions& options = {}, ContentNeeds needs = {});

// Whether some ticked entry's date taken is not read yet.
bool hasUnreadTakenDates(const FileList& list);
// Whether some ticked entry lacks something of `needs` that was not read yet.
bool hasUnreadContents(const FileList& list, ContentNeeds needs);
