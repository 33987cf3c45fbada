// The process entry of veskrename-cli: a console application without a display.
#include <QCoreApplication>

#include "cli/CliRun.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return runCli(QCoreApplication::arguments());
}
