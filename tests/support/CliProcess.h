// SPDX-License-Identifier: MIT
// Running the built veskrename-cli as a black box: arguments in, exit status and output out.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QProcessEnvironment>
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
// standard input. Its journal, presets and any other per-user state live below `stateHome`,
// which it gets as HOME, XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_STATE_HOME; `environment` adds
// or replaces variables. With `fileSizeLimit`, no file the program writes can grow past that
// many bytes (a write past it fails, as on a full disk). With `wrapper` (a program and its
// arguments, as strace), the program runs under it.
CliOutcome runCli(const QStringList& arguments, const QString& workingFolder,
                  const QString& stateHome, const QByteArray& input = {}, qint64 fileSizeLimit = -1,
                  const QHash<QString, QString>& environment = {}, const QStringList& wrapper = {});

// The environment runCli gives the program, without `environment`'s additions.
QProcessEnvironment cliEnvironment(const QString& stateHome);
// The program runCli runs.
QString cliProgram();

// `texts` with "{dir}" replaced by `dir`, as tests write folders in arguments and output.
QStringList expandDir(QStringList texts, const QString& dir);

// The rows of a tab-separated preview as "old name>new name", in list order.
QStringList tsvRenames(const QString& tsv);

// Where the program keeps its journal for a given `stateHome`.
QString cliJournalPath(const QString& stateHome);
// Where the program keeps its presets for a given `stateHome`.
QString cliPresetsPath(const QString& stateHome);

}  // namespace testsupport
