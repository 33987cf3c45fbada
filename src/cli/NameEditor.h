// SPDX-License-Identifier: MIT
// The user's text editor for veskrename-cli --edit, started without a shell: a program and its
// arguments as a list, so that neither a file name nor the variable can run a command.
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The editor's program and arguments: $VISUAL, else $EDITOR, else `editor` when it is on the
// PATH, else `vi`. A value such as "code -w" is split on blanks into program and arguments.
QStringList editorCommand(const QProcessEnvironment& environment);

struct EditorResult {
    bool started = false;
    bool exitedNormally = false;  // not killed by a signal
    int exitCode = -1;
    QString errorText;  // why it did not start
};

// Runs `command` with `file` as its last argument on the program's terminal, and waits for it.
// With `inputFromTerminal` the editor reads the controlling terminal (/dev/tty) instead of
// standard input, which then held the paths.
EditorResult runEditor(const QStringList& command, const QString& file, bool inputFromTerminal);
