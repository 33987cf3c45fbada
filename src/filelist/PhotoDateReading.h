// SPDX-License-Identifier: MIT
// The dates photos were taken, read for a whole list before a preview pass that needs them: each
// entry's file is read once (the date is kept with the entry), on every core. A pass never reads
// a file; where no date was read it uses the modification date.
#pragma once

#include <QString>

class AddProgress;
class FileList;

// Reads the date taken of every entry that has not been read yet (takenNotRead). `progress`,
// when given, hears on the calling thread how many of them are done, first before any is read,
// and can stop the reading: the files being read then are finished, the entries read keep their
// dates, the rest stays unread. Returns whether every entry has been read.
bool readPhotoDates(FileList& list, AddProgress* progress = nullptr);

// The note on an entry whose date taken was not read (EntryMarks::photoDateUnread).
QString photoDateUnreadText();
