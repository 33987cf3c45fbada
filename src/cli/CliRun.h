// SPDX-License-Identifier: MIT
// What veskrename-cli does with its command line: preview, rename or undo, printing the
// results on standard output and what went wrong on standard error.
#pragma once

#include "cli/CliOptions.h"

// The exit statuses of the program.
enum CliExitStatus : int {
    ExitDone = 0,        // every planned rename was done, or a preview was shown
    ExitSomeFailed = 1,  // some renames (or restorations) failed
    ExitBadUsage = 2,    // a bad option or value, or no journal to undo
    ExitDeclined = 3,    // repeated new names, and going on was declined
};

// Does what the parsed command line asks. Returns the exit status.
int runCli(const CliParseResult& parsed);

// Whether the command line may list many files: a folder to scan, or paths on standard input.
bool mayListManyFiles(const CliParseResult& parsed);
