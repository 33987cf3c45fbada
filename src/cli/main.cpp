// SPDX-License-Identifier: MIT
// The process entry of veskrename-cli: a console application without a display.
#include <QCoreApplication>

#include "cli/CliRun.h"
#include "cli/HugePageMalloc.h"
#include "names/PathBytes.h"

int main(int argc, char** argv) {
    // Arguments are bytes like file names: decoded so that every byte survives, which
    // QCoreApplication::arguments() does not promise.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(pathFromBytes(argv[i]));
    }
    const CliParseResult parsed = parseCliOptions(arguments);
    // A few files named on the command line are done before a restart would pay off.
    if (mayListManyFiles(parsed)) {
        restartWithHugePageMalloc(argv);
        keepFreedMemoryForReuse();
    }
    QCoreApplication app(argc, argv);
    return runCli(parsed);
}
