// SPDX-License-Identifier: MIT
// veskrename --help and --version, run as a user runs them: on a machine with no display at
// all, the answer on standard output, status 0, and no window.
#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

#include "VeskVersion.h"

namespace {

struct Outcome {
    bool exitedNormally = false;
    int exitCode = -1;
    QString out;
    QString err;
};

// The built window program, with no X11 or Wayland display and no Qt platform chosen.
Outcome runWithoutDisplay(const QStringList& arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QString::fromLatin1(name));
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(qEnvironmentVariable("VESK_BUILD_DIR") + "/src/app/veskrename", arguments);
    Outcome outcome;
    if (!process.waitForStarted()) {
        outcome.err = process.errorString();
        return outcome;
    }
    // Only a guard against a program that waits for a window to be closed.
    process.waitForFinished(60000);
    outcome.exitedNormally =
        process.state() == QProcess::NotRunning && process.exitStatus() == QProcess::NormalExit;
    outcome.exitCode = process.exitCode();
    outcome.out = QString::fromUtf8(process.readAllStandardOutput());
    outcome.err = QString::fromUtf8(process.readAllStandardError());
    return outcome;
}

const QString version = "veskrename " + QString::fromLatin1(veskVersion) + "\n";

}  // namespace

class TestHelpAndVersion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answeredWithoutDisplay_data();
    void answeredWithoutDisplay();
    void helpNamesEveryOption();
    void optionsAfterDashFAreFileNames();
};

void TestHelpAndVersion::answeredWithoutDisplay_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expectedStart");

    QTest::addRow("--help shows the usage") << QStringList{"--help"} << "Usage: veskrename ";
    QTest::addRow("-h shows the usage") << QStringList{"-h"} << "Usage: veskrename ";
    QTest::addRow("--version shows the name and version") << QStringList{"--version"} << version;
    QTest::addRow("-V shows the name and version") << QStringList{"-V"} << version;
    QTest::addRow("an option before -f is still an option")
        << QStringList{"--version", "-f", "a.txt"} << version;
}

void TestHelpAndVersion::answeredWithoutDisplay() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, expectedStart);

    const Outcome outcome = runWithoutDisplay(arguments);

    QVERIFY2(outcome.exitedNormally, qPrintable(outcome.err));
    QCOMPARE(outcome.exitCode, 0);
    QVERIFY2(outcome.out.startsWith(expectedStart), qPrintable(outcome.out));
    if (expectedStart == version) {
        QCOMPARE(outcome.out, version);
    }
    QCOMPARE(outcome.err, QString());
}

void TestHelpAndVersion::helpNamesEveryOption() {
    const Outcome outcome = runWithoutDisplay({"--help"});

    for (const char* option : {"-f FILE", "-h, --help", "-V, --version"}) {
        QVERIFY2(outcome.out.contains(QLatin1String(option)), option);
    }
}

void TestHelpAndVersion::optionsAfterDashFAreFileNames() {
    const Outcome outcome = runWithoutDisplay({"-f", "--help", "--version"});

    // The window would start with two files; without a display it cannot, and says so.
    QVERIFY2(!outcome.out.contains("Usage:"), qPrintable(outcome.out));
    QVERIFY2(!outcome.out.contains(version), qPrintable(outcome.out));
    QVERIFY(!(outcome.exitedNormally && outcome.exitCode == 0));
}

QTEST_GUILESS_MAIN(TestHelpAndVersion)
#include "tst_helpandversion.moc"
