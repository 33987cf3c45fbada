// SPDX-License-Identifier: MIT
// The files named on the window's command line, and making a path given there absolute.
#pragma once

#include <QString>
#include <QStringList>

// The paths named by the arguments (without the program's own path): every argument after the
// first one that is exactly "-f", each taken whole. The system hands the arguments over already
// split and unquoted, so blanks, quotes and "-f" inside an argument are part of its name.
// Arguments before the switch are not paths; empty arguments name nothing and are left out.
QStringList startupPathsFromArguments(const QStringList& arguments);

// `path` made absolute against `currentFolder` and cleaned (no "." or ".." parts, single "/").
QString absoluteCleanPath(const QString& path, const QString& currentFolder);
