// Builds a file entry from a path: splits it into folder, base name and extension and reads
// the file's size and last-write time with one stat call. A path that cannot be split (no "/",
// no extension, a name starting with its only dot) or that names nothing gives found == false.
#pragma once

#include "filelist/FileEntry.h"

// The initial values: not found, order 0, ticked, every text empty.
FileEntry MakeFileEntry();
// One pair of surrounding double quotes is dropped; the date text is the last-write time in
// local time, "yyyy/MM/dd hh:mm:ss"; a folder is taken like a file of size 0.
FileEntry MakeFileEntry(const QString& path);
