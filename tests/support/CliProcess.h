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
};

// Runs `$VESK_BUILD_DIR/src/cli/veskrename-cli` in `workingFolder`, feeding `input` to its
// standard input. Its journal and any other per-user state live below `stateHome`, which it
// gets as HOME, XDG_DATA_HOME and XDG_STATE_HOME.
CliOutcome runCli(const QStringList& arguments, const QString& workingFolder,
                  const QString& stateHome, const QByteArray& input = {});

// Where the program keeps its journal for a given `stateHome`.
QString cliJournalPath(const QString& stateHome);

}  // namespace testsupport
