// SPDX-License-Identifier: MIT
#include "cli/NameEditor.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

// The first variable whose value splits into at least one word wins; a value of only blanks falls
// through. E.g. VISUAL="  " and EDITOR="nano -w" give {"nano", "-w"}. The result is never empty,
// which runEditor relies on.
QStringList editorCommand(const QProcessEnvironment& environment) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (const char* variable : {"VISUAL", "EDITOR"}) {
        const QStringList command =
            environment.value(QLatin1String(variable)).split(blanks, Qt::SkipEmptyParts);
        if (!command.isEmpty()) {
            return command;
        }
    }
    // An empty result means no `editor` on the PATH, so the bare name `vi` is left for QProcess to
    // look up.
    const QString editor = QStandardPaths::findExecutable(QStringLiteral("editor"));
    return {editor.isEmpty() ? QStringLiteral("vi") : editor};
}

// `command` must hold at least the program, as editorCommand's result always does.
EditorResult runEditor(const QStringList& command, const QString& file, bool inputFromTerminal) {
    EditorResult result;
    QProcess editor;
    editor.setProgram(command.first());
    editor.setArguments(command.mid(1) << file);
    editor.setProcessChannelMode(QProcess::ForwardedChannels);
    editor.setInputChannelMode(QProcess::ForwardedInputChannel);
    if (inputFromTerminal && QFile::exists(QStringLiteral("/dev/tty"))) {
        editor.setStandardInputFile(QStringLiteral("/dev/tty"));
    }
    editor.start();
    // Waits with no timeout. On failure `started` stays false and `exitCode` keeps -1.
    if (!editor.waitForStarted(-1)) {
        result.errorText = editor.errorString();
        return result;
    }
    result.started = true;
    // The user takes as long as the user likes.
    editor.waitForFinished(-1);
    // `exitCode` means something only when `exitedNormally` is true.
    result.exitedNormally = editor.exitStatus() == QProcess::NormalExit;
    result.exitCode = editor.exitCode();
    return result;
}
