// SPDX-License-Identifier: MIT
// Running the built veskrename-cli as a black box: arguments in, exit status and output out.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace testsupport {

struct CliOutcome {
    bool finished = false;  // the program ran and exited normally
    int exitCode = -1;
    QString out;
    QString err;
    QByteArray outBytes;  // standard output as written, for names that are not valid text
};

// Runs `$VESK_BUILD_DIR/src/cli/veskrename-cli` in `workingFolder`, feeding `input` to its
// standard input. Its journal and any other per-user state live below `stateHome`, which it
// gets as HOME, XDG_DATA_HOME and XDG_STATE_HOME. With `fileSizeLimit`, no file the program
// writes can grow past that many bytes (a write past it fails, as on a full disk). With
// `wrapper` (a program and its arguments, as strace), the program runs under it.
CliOutcome runCli(const QStringList& arguments, const QString& workingFolder,
                  const QString& stateHome, const QByteArray& input = {}, qint64 fileSizeLimit = -1,
                  const QStringList& wrapper = {});

// The built veskrename-cli.
QString cliProgram();

// `texts` with "{dir}" replaced by `dir`, as tests write folders in arguments and output.
QStringList expandDir(QStringList texts, const QString& dir);

// The rows of a tab-separated preview as "old name>new name", in list order.
QStringList tsvRenames(const QString& tsv);

// Where the program keeps its journal for a given `stateHome`.
QString cliJournalPath(const QString& stateHome);

}  // namespace testsupport
