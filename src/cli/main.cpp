// The process entry of veskrename-cli: a console application without a display.
#include <QCoreApplication>

#include "cli/CliRun.h"
#include "filelist/PathBytes.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Arguments are bytes like file names: decoded so that every byte survives, which
    // QCoreApplication::arguments() does not promise.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(pathFromBytes(argv[i]));
    }
    return runCli(arguments);
}
