// SPDX-License-Identifier: MIT
// The presets in veskrename-cli: the rules of --preset, --save-preset, and the actions
// --list-presets and --delete-preset, over the store the window uses.
#pragma once

#include <optional>

#include "cli/CliOptions.h"

// The rules of the run: those of the command line over --preset's when one is given, saved
// under --save-preset's name when that is given. Nothing, after a line on standard error, when
// the preset is unknown or the store cannot be read or written (exit status 2).
std::optional<RenameRules> rulesOfRun(const CliOptions& options);
// --list-presets: the names, one per line. Returns the exit status.
int listPresets();
// --delete-preset. Returns the exit status.
int deletePreset(const CliOptions& options);
