// SPDX-License-Identifier: MIT
// What a rename run is given: the renames in list order, and the files whose new names were
// refused before any file was touched (they are reported with the run's failures).
#pragma once

#include <vector>

#include "execute/RunObserver.h"
#include "execute/RunReport.h"

struct RenamePlan {
    std::vector<PlannedRename> renames;  // old full path -> new full path, in list order
    std::vector<RenameFailure> refused;  // entries whose new name cannot be a file name
};
