// SPDX-License-Identifier: MIT
// The list's entries made into a rename run's plan, before any file is touched: the check for
// repeated new names, and the rename list in list order with the entries whose new names are
// refused set apart. Entries come in store order, exactly as the last preview pass left them;
// none is changed.
#pragma once

#include <QString>
#include <optional>
#include <span>

#include "execute/RenamePlan.h"
#include "filelist/FileEntry.h"

// The first new name that two checked entries share, visiting them in store order; compares
// the new names only (not folders), and includes entries whose new name is their present one.
// A front end turns a result into the question whether to go on.
std::optional<QString> findRepeatedNewName(std::span<const FileEntry> entries);

// Every checked entry whose new full path (folder + newName) differs from its full path, by
// code units, so a change of letter case counts; sorted into list order (`order`). New names are
// checked by the name rules of the disk that the last pass found under their folder
// (`marks.nameRules`): a name that disk cannot hold is refused, never sent.
RenamePlan collectRenames(std::span<const FileEntry> entries);
