// The list of files named on the command line after "-f": the command-line text is split into
// raw tokens (ParseFileArgs), whose surrounding quotes are then dropped (SetStartupPaths).
// Front ends rebuild the text from their argument vector and make each path absolute.
#pragma once

#include <QString>
#include <QStringList>

// The raw tokens after the first "-f" (the character right after the switch is skipped).
// Blanks split tokens outside quotes; a quote character stays in its token, and a closing
// quote ends the token.
QStringList ParseFileArgs(const QString& commandLine);

// The paths of the raw tokens: one leading and one trailing double quote removed, empty
// tokens left out.
QStringList SetStartupPaths(const QStringList& tokens);

// The command-line text the user typed after the program's path, rebuilt from the arguments:
// joined by single spaces, an argument holding blanks wrapped in double quotes.
QString commandLineText(const QStringList& arguments);

// `path` made absolute against `currentFolder` and cleaned (no "." or ".." parts, single "/").
QString absoluteCleanPath(const QString& path, const QString& currentFolder);
