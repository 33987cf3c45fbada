// SPDX-License-Identifier: MIT
// The dates photos and videos were taken, read for a whole list before a preview pass that needs
// them: each entry's file is read once (the date is kept with the entry, with where it came
// from), by the pool of reader processes (DateReaders.h). A pass never reads a file. Where the
// file holds no capture date, or cannot be read, a date in its name stands in (NameDate.h), else
// the modification date; the entry's takenFrom says which, and the pass marks it.
#pragma once

#include "metadata/DateReaders.h"

class AddProgress;
class FileList;

// Reads the date taken of every entry not read yet (TakenFrom::NotRead). `progress`, when
// given, hears on the calling thread how many of them are done, first before any is read, and
// can stop the reading: the entries answered keep their dates, the rest stays unread. Returns
// whether every entry has been read.
bool readTakenDates(FileList& list, AddProgress* progress = nullptr,
                    const DateReaderOptions& options = {});

// Whether some ticked entry's date taken is not read yet.
bool hasUnreadTakenDates(const FileList& list);
