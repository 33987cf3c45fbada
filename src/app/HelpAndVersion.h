// SPDX-License-Identifier: MIT
// veskrename --help and --version: answered on standard output before any window or display is
// touched, so both work on a machine without a display (help2man reads them at build time).
#pragma once

#include <optional>

// When an argument before the first "-f" asks for the help (-h, --help) or the version (-V,
// --version), prints it on standard output and gives the exit status; otherwise nothing, and
// the window starts. Arguments after "-f" are file names, never options.
std::optional<int> answerHelpOrVersion(int argc, char* argv[]);
