// SPDX-License-Identifier: MIT
// Renaming on disk and undo for veskrename-cli: the same run as the dialog's start button,
// watched by the journal that lets a later --undo put everything back.
#pragma once

#include "cli/CliOptions.h"
#include "filelist/FileList.h"

// Renames the list's ticked entries as their new names say. Returns the exit status.
int applyRenames(const CliOptions& options, const FileList& list);
// Undoes the last journalled run. Returns the exit status.
int undoLastRun();
// --discard-undo: lists what the journal still holds, asks (unless --yes), and removes it.
int discardUndo(bool yes);
