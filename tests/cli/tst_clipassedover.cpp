// SPDX-License-Identifier: MIT
// What veskrename-cli says about what it passes over: a path named on the command line or on
// standard input that does not become an entry gets one line on standard error, a folder to
// scan that is none stops everything, and so does a regular expression that does not compile or
// that the engine gives up on. Files skipped inside a folder scan stay silent.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "support/CliProcess.h"
#include "support/FileTree.h"
#include "support/SampleFiles.h"

namespace {

// "{dir}" stands for the test's folder in arguments, input and expected output.
using testsupport::expandDir;
using testsupport::tsvRenames;

// Matches the expected standard error: a text ending in "…" stands for any line that begins
// with the text before it (the engine's own words follow there).
bool errorMatches(const QString& err, const QString& expected) {
    // Without a trailing "…" the whole of standard error must match exactly.
    if (!expected.endsWith(u'…')) {
        return err == expected;
    }
    // A prefix match with exactly one newline, at the end, so the engine's own words may follow
    // but may not add a line.
    return err.startsWith(expected.chopped(1)) && err.count(u'\n') == 1 && err.endsWith(u'\n');
}

// Each entry triggers one case below: a plain file, a file without an extension, a name whose only
// dot is first, a folder without a dot, a folder with one, a hidden file and the long name for the
// regex tests.
const QStringList files{"a.txt=a",
                        "README=r",
                        "folder/x.txt=x",
                        "photos.2022/y.jpg=y",
                        ".hidden.txt=h",
                        ".profile=p",
                        QString(28, u'a') + ".txt=q"};
// 28 "a" followed by .txt, the name the regex engine gives up on.
const QString runaway = QString(28, u'a') + ".txt";
// A pattern whose backtracking the engine gives up on for the name of 28 "a".
const QStringList giveUp{"--regex", "--find", "0|(a*)*#", "--replace", "Q"};

}  // namespace

class TestCliPassedOver : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void previewSaysWhatItPassedOver_data();
    void previewSaysWhatItPassedOver();
    void applySaysWhatItPassedOver_data();
    void applySaysWhatItPassedOver();
};

void TestCliPassedOver::previewSaysWhatItPassedOver_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err");
    QTest::addColumn<QStringList>("rows");  // "old name>new name" in list order

    // A path that names nothing gets one line, the other paths are still previewed, and the status
    // stays 0.
    QTest::addRow("a path that names nothing")
        << QStringList{"missing.txt", "a.txt"} << QByteArray() << 0
        << "veskrename-cli: missing.txt: not listed: no such file\n"
        << QStringList{"a.txt>a.txt"};
    QTest::addRow("a file without an extension")
        << QStringList{"a.txt", "README"} << QByteArray() << 0
        << "veskrename-cli: README: not listed: no extension\n"
        << QStringList{"a.txt>a.txt"};
    // ".profile" has its only dot at the start, so it counts as having no extension, unlike
    // .hidden.txt.
    QTest::addRow("a name whose only dot comes first has no extension")
        << QStringList{".profile", "a.txt"} << QByteArray() << 0
        << "veskrename-cli: .profile: not listed: no extension\n"
        << QStringList{"a.txt>a.txt"};
    QTest::addRow("a folder without a dot in its name")
        << QStringList{"folder", "a.txt"} << QByteArray() << 0
        << "veskrename-cli: folder: not listed: a folder without a dot in its name\n"
        << QStringList{"a.txt>a.txt"};
    // A folder with a dot is listed as an entry itself, with 2022 as its extension.
    QTest::addRow("a folder with a dot in its name is listed itself")
        << QStringList{"photos.2022"} << QByteArray() << 0 << ""
        << QStringList{"photos.2022>photos.2022"};
    // The same file reached through the absolute path counts as already listed, and the message
    // quotes the path as it was given.
    QTest::addRow("a path given twice: the second is already listed")
        << QStringList{"a.txt", "{dir}/a.txt"} << QByteArray() << 0
        << "veskrename-cli: {dir}/a.txt: not listed: already listed\n"
        << QStringList{"a.txt>a.txt"};
    QTest::addRow("paths from standard input, in the order given")
        << QStringList{"-"} << QByteArray("nothing.txt\nREADME\na.txt\n") << 0
        << "veskrename-cli: nothing.txt: not listed: no such file\n"
           "veskrename-cli: README: not listed: no extension\n"
        << QStringList{"a.txt>a.txt"};
    // The scan enters subfolders for x.txt and y.jpg but silently leaves out README, .profile and
    // .hidden.txt.
    QTest::addRow("files skipped inside a folder scan stay silent")
        << QStringList{"-d", "."} << QByteArray() << 0 << ""
        << QStringList{"a.txt>a.txt", runaway + ">" + runaway, "x.txt>x.txt", "y.jpg>y.jpg"};
    // A missing folder stops everything with status 2 and no rows, even though a.txt alone was
    // fine. The option is named as -d.
    QTest::addRow("a folder to scan that names nothing stops with status two")
        << QStringList{"a.txt", "-d", "missing"} << QByteArray() << 2
        << "veskrename-cli: -d missing: no such folder\n"
        << QStringList{};
    QTest::addRow("a folder to scan that is a file stops with status two")
        << QStringList{"--folder", "a.txt"} << QByteArray() << 2
        << "veskrename-cli: -d a.txt: not a folder\n"
        << QStringList{};
    // The rows still come out, with the masks applied but no find and replace: "<N>1" turns a.txt
    // into a1.txt.
    QTest::addRow("a regular expression that does not compile: the names of the masks")
        << QStringList{"a.txt", "--name-mask", "<N>1", "--regex", "--find", "(a"} << QByteArray()
        << 2 << "veskrename-cli: --find: the pattern does not compile: …"
        << QStringList{"a.txt>a1.txt"};
    // The mask gives "0a.txt", where "0" matches and becomes Q, so the first row is Qa.txt. On "0"
    // followed by the long name the engine gives up, so that row keeps the masked name and the run
    // ends with status 2.
    QTest::addRow("a regular expression the engine gives up on: the names so far")
        << QStringList{"a.txt", runaway, "--name-mask", "0<N>"} + giveUp << QByteArray() << 2
        << "veskrename-cli: --find: the engine gave up on \"0" + runaway + "\": …"
        << QStringList{"a.txt>Qa.txt", runaway + ">0" + runaway};
    // Without --regex, "(a" is literal text that does not occur in a.txt, so nothing changes and
    // the status is 0.
    QTest::addRow("the same text without --regex is no regular expression")
        << QStringList{"a.txt", "--find", "(a"} << QByteArray() << 0 << ""
        << QStringList{"a.txt>a.txt"};
}

void TestCliPassedOver::previewSaysWhatItPassedOver() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    QFETCH(QStringList, rows);

    // Each row gets its own folders, so a journal from one row never affects another.
    QTemporaryDir temp;
    const QString dir = QDir(temp.path()).canonicalPath();
    QVERIFY(testsupport::makeFiles(dir, files));
    // A preview must leave the files exactly as they were.
    const QStringList before = testsupport::describeTree(dir);
    QTemporaryDir state;

    const testsupport::CliOutcome outcome = testsupport::runCli(
        expandDir(arguments, dir) + QStringList{"--format", "tsv"}, dir, state.path(), input);

    QVERIFY2(outcome.finished, qPrintable(outcome.err));
    // replace edits the fetched copy, putting the real folder in before matching.
    QVERIFY2(errorMatches(outcome.err, err.replace("{dir}", dir)), qPrintable(outcome.err));
    QCOMPARE(tsvRenames(outcome.out), rows);
    QCOMPARE(outcome.exitCode, exitCode);
    QCOMPARE(testsupport::describeTree(dir), before);
}

void TestCliPassedOver::applySaysWhatItPassedOver_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err");
    QTest::addColumn<QStringList>("renamed");  // the files whose names changed, as "old>new"

    // Every row renames with the mask N_<N>, which prefixes "N_" to the base name.
    const QStringList mask{"--name-mask", "N_<N>", "--apply"};
    // The two bad paths are reported, the only good one is renamed, and the status is 0.
    QTest::addRow("a path that names nothing: the rest is renamed")
        << QStringList{"missing.txt", "a.txt", "README"} + mask << 0
        << "veskrename-cli: missing.txt: not listed: no such file\n"
           "veskrename-cli: README: not listed: no extension\n"
        << QStringList{"a.txt>N_a.txt"};
    // When no path can be listed, --apply adds its own line and ends with status 2.
    QTest::addRow("nothing that can be listed: status two")
        << QStringList{"missing.txt", "README"} + mask << 2
        << "veskrename-cli: missing.txt: not listed: no such file\n"
           "veskrename-cli: README: not listed: no extension\n"
           "veskrename-cli: --apply: none of the given paths is a file that can be renamed\n"
        << QStringList{};
    // A bad folder stops the run before any rename, even though a.txt could have been renamed.
    QTest::addRow("a folder to scan that names nothing: nothing is renamed")
        << QStringList{"a.txt", "-d", "missing"} + mask << 2
        << "veskrename-cli: -d missing: no such folder\n"
        << QStringList{};
    QTest::addRow("a regular expression that does not compile: nothing is renamed")
        << QStringList{"a.txt", "--regex", "--find", "[a"} + mask << 2
        << "veskrename-cli: --find: the pattern does not compile: …" << QStringList{};
    // The error quotes the masked name "N_" followed by the long name, and even a.txt, whose find
    // had worked, is not renamed.
    QTest::addRow("a regular expression the engine gives up on: nothing is renamed")
        << QStringList{"a.txt", runaway} + giveUp + mask << 2
        << "veskrename-cli: --find: the engine gave up on \"N_" + runaway + "\": …"
        << QStringList{};
}

void TestCliPassedOver::applySaysWhatItPassedOver() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    QFETCH(QStringList, renamed);

    QTemporaryDir temp;
    const QString dir = QDir(temp.path()).canonicalPath();
    QVERIFY(testsupport::makeFiles(dir, files));
    // The expected tree starts as the current one, and each "old>new" pair swaps the name at the
    // front of its "name=content" line.
    QStringList expected = testsupport::describeTree(dir);
    for (const QString& rename : renamed) {
        const QString from = rename.section(u'>', 0, 0);
        const QString to = rename.section(u'>', 1);
        for (QString& line : expected) {
            // Matching on "from=" keeps a.txt from matching a longer name that starts with the
            // same text.
            if (line.startsWith(from + u'=')) {
                line = to + line.mid(from.size());
            }
        }
    }
    // Both lists are sorted, because a rename changes where a name falls in describeTree's order.
    expected.sort();
    QTemporaryDir state;

    const testsupport::CliOutcome outcome =
        testsupport::runCli(expandDir(arguments, dir), dir, state.path());

    QVERIFY2(outcome.finished, qPrintable(outcome.err));
    QVERIFY2(errorMatches(outcome.err, err), qPrintable(outcome.err));
    QCOMPARE(outcome.exitCode, exitCode);
    QStringList tree = testsupport::describeTree(dir);
    tree.sort();
    QCOMPARE(tree, expected);
    // The journal exists exactly when at least one file was renamed.
    QCOMPARE(QFile::exists(testsupport::cliJournalPath(state.path())), !renamed.isEmpty());
}

QTEST_GUILESS_MAIN(TestCliPassedOver)
#include "tst_clipassedover.moc"
