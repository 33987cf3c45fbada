// SPDX-License-Identifier: MIT
// New names from outside the rules in veskrename-cli: --names-from FILE (or - for standard
// input) and --edit. The names are checked whole before the pass takes them; a refusal names its
// line and nothing is renamed.
#pragma once

#include <optional>
#include <vector>

#include "cli/CliOptions.h"

class FileList;

// The new names for the list's rows, in row order, from --names-from or --edit. `status` gets the
// exit status when there are none: 2 after a refusal or a failed editor, 0 when the editor
// changed nothing (said on standard error).
std::optional<std::vector<QString>> givenNamesOfRun(const CliOptions& options, const FileList& list,
                                                    int& status);
