// SPDX-License-Identifier: MIT
// veskrename-cli --names-from and --edit, run as a black box: the names taken for the rows in
// list order and renamed with the journal (and undone), each refusal with its line and nothing
// renamed, and the editor started without a shell from $VISUAL or $EDITOR.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include "support/CliProcess.h"
#include "support/FileTree.h"
#include "support/SampleFiles.h"

using testsupport::CliOutcome;

namespace {

// The three files every test starts from, as "name=content" entries for makeFiles and
// describeTree. The content letter shows which file ends up with which name.
const QStringList three{"a.txt=a", "b.txt=b", "c.txt=c"};

}  // namespace

class TestCliGivenNames : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void namesAreRenamedAndUndone_data();
    void namesAreRenamedAndUndone();
    void refusedNamesRenameNothing_data();
    void refusedNamesRenameNothing();
    void givenNamesAreMarkedAsTheRulesNamesAre();
    void theEditorRunsWithoutAShell_data();
    void theEditorRunsWithoutAShell();

private:
    // A script the tests give as the editor: it writes `names` over the file it is given
    // (its last argument) and exits with `status`; it records its arguments in args.txt.
    QString editorScript(const QByteArray& names, int status = 0);

    // temp_ holds root_, which holds the listed folder dir_ as well as the names file, the editor
    // script and args.txt. Those helper files therefore never appear among the renamed files.
    std::unique_ptr<QTemporaryDir> temp_;
    std::unique_ptr<QTemporaryDir> state_;
    QString dir_;
    QString root_;
};

// A fresh temp_ and state_ are made before each test function, so no journal or renamed file
// carries over.
void TestCliGivenNames::init() {
    temp_ = std::make_unique<QTemporaryDir>();
    state_ = std::make_unique<QTemporaryDir>();
    root_ = QDir(temp_->path()).canonicalPath();
    dir_ = root_ + "/files";
    QVERIFY(testsupport::makeFiles(dir_, three));
}

// Returns an empty string if either file cannot be written. The names are copied from a file the
// script reads, so names with quotes or Chinese characters need no shell quoting.
QString TestCliGivenNames::editorScript(const QByteArray& names, int status) {
    const QString namesFile = root_ + "/edited.txt";
    if (!testsupport::writeText(namesFile, names)) {
        return {};
    }
    const QString script = root_ + "/editor.sh";
    // The script writes each argument on its own line into args.txt, then loops so that $last ends
    // as the final argument, and then copies the names over that file. The paths in it are
    // single-quoted.
    const QByteArray text =
        "#!/bin/sh\n"
        "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
        root_.toUtf8() +
        "/args.txt'\n"
        "for last in \"$@\"; do :; done\n"
        "cat '" +
        namesFile.toUtf8() + "' > \"$last\"\nexit " + QByteArray::number(status) + "\n";
    if (!testsupport::writeText(script, text)) {
        return {};
    }
    // Owner read and execute only: the tool has to run the script directly through its #! line.
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    return script;
}

void TestCliGivenNames::namesAreRenamedAndUndone_data() {
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("names");
    QTest::addColumn<QStringList>("after");

    // One line per row in list order a, b, c: "x y.txt" goes to a, the quoted name goes to b and
    // the Chinese name goes to c.
    const QByteArray plain = "x y.txt\n\"quoted\" 'name'.md\n报告 终稿.pdf\n";
    // describeTree gives the entries sorted, so the letters show which original file got each
    // name.
    const QStringList plainAfter{"\"quoted\" 'name'.md=b", "x y.txt=a", "报告 终稿.pdf=c"};
    QTest::addRow("from a file: spaces, quotes and Chinese")
        << false << QStringList{} << plain << plainAfter;
    QTest::addRow("from the editor: spaces, quotes and Chinese")
        << true << QStringList{} << plain << plainAfter;
    // With --desc the rows run c, b, a. The first line, 3.txt, goes to c and 1.txt goes to a, so
    // names follow the sorted rows, not the folder's order.
    QTest::addRow("in the order of the rows after sorting")
        << false << QStringList{"--desc"} << QByteArray("3.txt\n2.txt\n1.txt\n")
        << QStringList{"1.txt=a", "2.txt=b", "3.txt=c"};
    // a and b swap names and c keeps its own, so only two files count as renamed.
    QTest::addRow("two files exchange their names")
        << false << QStringList{} << QByteArray("b.txt\na.txt\nc.txt\n")
        << QStringList{"a.txt=b", "b.txt=a", "c.txt=c"};
    // The mask <N>_<C> is given too, yet the editor's lines are what get applied, with case
    // changes such as B.txt and .TXT taken as written.
    QTest::addRow("the editor's names after a rule's")
        << true << QStringList{"--name-mask", "<N>_<C>"} << QByteArray("a_1.txt\nB.txt\nc_3.TXT\n")
        << QStringList{"B.txt=b", "a_1.txt=a", "c_3.TXT=c"};
}

void TestCliGivenNames::namesAreRenamedAndUndone() {
    QFETCH(bool, edit);
    QFETCH(QStringList, options);
    QFETCH(QByteArray, names);
    QFETCH(QStringList, after);

    QHash<QString, QString> environment;
    QStringList arguments{"-d", ".", "--apply"};
    if (edit) {
        // VISUAL is set empty so that EDITOR is used, as the row "EDITOR when VISUAL is empty"
        // shows.
        environment.insert("VISUAL", "");
        environment.insert("EDITOR", editorScript(names));
        arguments << "--edit";
    } else {
        QVERIFY(testsupport::writeText(root_ + "/names.txt", names));
        arguments << "--names-from" << root_ + "/names.txt";
    }
    const CliOutcome outcome =
        testsupport::runCli(arguments + options, dir_, state_->path(), {}, -1, environment);
    QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.err));
    // The count in the message is 2 for the swap row, where c.txt keeps its name, and 3 for every
    // other row.
    QCOMPARE(outcome.out, QStringLiteral("批量重命名已完成，成功 %1 个！\n")
                              .arg(after == QStringList{"a.txt=b", "b.txt=a", "c.txt=c"} ? 2 : 3));
    QCOMPARE(testsupport::describeTree(dir_), after);

    const CliOutcome undone = testsupport::runCli({"--undo"}, dir_, state_->path());
    QVERIFY2(undone.exitCode == 0, qPrintable(undone.err));
    // Undo brings back the starting three files in every row, including the swap.
    QCOMPARE(testsupport::describeTree(dir_), three);
}

void TestCliGivenNames::refusedNamesRenameNothing_data() {
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QByteArray>("names");
    QTest::addColumn<QString>("mentions");

    // Each refusal is checked twice: once with the names on standard input and once from the
    // editor.
    for (const bool edit : {false, true}) {
        const char* how = edit ? "from the editor" : "from a file";
        QTest::addRow("%s: a name too few", how)
            << edit << QByteArray("x.txt\ny.txt\n") << "line 3: missing";
        QTest::addRow("%s: a name too many", how)
            << edit << QByteArray("1.txt\n2.txt\n3.txt\n4.txt\n") << "line 4: one name more";
        QTest::addRow("%s: a slash", how) << edit << QByteArray("1.txt\nsub/2.txt\n3.txt\n")
                                          << "line 2: a name cannot hold \"/\"";
        // The explicit length keeps the bytes after the embedded NUL, where the one-argument
        // constructor would stop.
        QTest::addRow("%s: a NUL", how) << edit << QByteArray("1.txt\n2.txt\n3\0.txt\n", 20)
                                        << "line 3: a name cannot hold a NUL";
        QTest::addRow("%s: an empty line", how)
            << edit << QByteArray("1.txt\n\n3.txt\n") << "line 2: empty";
    }
}

void TestCliGivenNames::refusedNamesRenameNothing() {
    QFETCH(bool, edit);
    QFETCH(QByteArray, names);
    QFETCH(QString, mentions);

    QHash<QString, QString> environment;
    QStringList arguments{"-d", ".", "--apply"};
    QByteArray input;
    if (edit) {
        // The script is given through VISUAL here.
        environment.insert("VISUAL", editorScript(names));
        arguments << "--edit";
    } else {
        // From standard input.
        input = names;
        // "-" as the value of --names-from reads the list from standard input.
        arguments << "--names-from"
                  << "-";
    }
    const CliOutcome outcome =
        testsupport::runCli(arguments, dir_, state_->path(), input, -1, environment);
    // Status 2, with the offending line named, nothing renamed and nothing printed on standard
    // output.
    QCOMPARE(outcome.exitCode, 2);
    QVERIFY2(outcome.err.contains(mentions), qPrintable(outcome.err));
    QVERIFY2(outcome.err.contains("nothing was renamed"), qPrintable(outcome.err));
    QCOMPARE(outcome.out, QString());
    QCOMPARE(testsupport::describeTree(dir_), three);
    // No journal is written, so a later --undo finds nothing to undo.
    QVERIFY(!QFile::exists(testsupport::cliJournalPath(state_->path())));
}

void TestCliGivenNames::givenNamesAreMarkedAsTheRulesNamesAre() {
    // taken.md lies in the same folder but is not among the three listed paths.
    QVERIFY(testsupport::writeText(dir_ + "/taken.md", "t"));
    QVERIFY(testsupport::writeText(root_ + "/names.txt", "same.txt\nsame.txt\ntaken.md\n"));
    // Without --apply this is only a preview, so the status is 0 even though two rows have
    // problems.
    const CliOutcome outcome = testsupport::runCli(
        {"a.txt", "b.txt", "c.txt", "--names-from", root_ + "/names.txt", "--format", "json"}, dir_,
        state_->path());
    QCOMPARE(outcome.exitCode, 0);
    const QJsonArray rows = QJsonDocument::fromJson(outcome.outBytes).array();
    QCOMPARE(rows.size(), 3);
    // The first of two repeated names keeps it; the second is marked, as is a name a file outside
    // the list holds, as with a rule's names.
    QCOMPARE(rows[0].toObject()["problem"].toString(), QString());
    QCOMPARE(rows[1].toObject()["problem"].toString(),
             QStringLiteral("列表中前面的文件已使用这个新名称"));
    QCOMPARE(rows[2].toObject()["problem"].toString(), QStringLiteral("目标文件已存在"));
    // And --apply leaves the file that holds the name alone.
    const CliOutcome applied = testsupport::runCli(
        {"a.txt", "b.txt", "c.txt", "--names-from", root_ + "/names.txt", "--apply", "--yes"}, dir_,
        state_->path());
    // With --apply only the row without a problem is renamed, a.txt to same.txt, and the status is
    // 1.
    QCOMPARE(applied.exitCode, 1);
    // b.txt and c.txt keep their names, and taken.md keeps its content.
    QCOMPARE(testsupport::describeTree(dir_),
             (QStringList{"b.txt=b", "c.txt=c", "same.txt=a", "taken.md=t"}));
}

void TestCliGivenNames::theEditorRunsWithoutAShell_data() {
    QTest::addColumn<QString>("visual");  // "{script}" stands for the test's editor script
    QTest::addColumn<QString>("editor");
    QTest::addColumn<int>("status");    // the script's exit status
    QTest::addColumn<bool>("changed");  // whether the script changes the names
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("arguments");  // the editor's arguments before the file
    QTest::addColumn<QString>("mentions");

    // VISUAL holds the script and EDITOR holds "false"; the rename only succeeds if VISUAL was the
    // one run.
    QTest::addRow("VISUAL before EDITOR") << "{script}"
                                          << "false" << 0 << true << 0 << QStringList{} << "";
    QTest::addRow("EDITOR when VISUAL is empty")
        << ""
        << "{script}" << 0 << true << 0 << QStringList{} << "";
    // The value is split on runs of blanks, and the shell syntax reaches the script as plain
    // words. If a shell ran it, a file named pwned would be created, which the test checks for.
    QTest::addRow("a variable with arguments is split on blanks, never run by a shell")
        << "{script}  -w  ;touch${IFS}pwned  $(touch pwned)"
        << "" << 0 << true << 0 << QStringList{"-w", ";touch${IFS}pwned", "$(touch", "pwned)"}
        << "";
    // The script exits with 1 after writing new names, and the tool still renames nothing and
    // returns status 2.
    QTest::addRow("a failing editor renames nothing")
        << "{script}"
        << "" << 1 << true << 2 << QStringList{} << "ended with status 1";
    // The script writes back the unchanged names; the status is 0 and nothing is renamed.
    QTest::addRow("no change renames nothing")
        << "{script}"
        << "" << 0 << false << 0 << QStringList{} << "no name was changed";
    // A path that cannot be started gives status 2 and mentions that the editor did not start.
    QTest::addRow("an editor that is not there")
        << "/nonexistent/editor"
        << "" << 0 << true << 2 << QStringList{} << "did not start";
}

void TestCliGivenNames::theEditorRunsWithoutAShell() {
    QFETCH(QString, visual);
    QFETCH(QString, editor);
    QFETCH(int, status);
    QFETCH(bool, changed);
    QFETCH(int, exitCode);
    QFETCH(QStringList, arguments);
    QFETCH(QString, mentions);

    // changed picks new names x, y and z, or writes back the current names.
    const QString script =
        editorScript(changed ? "x.txt\ny.txt\nz.txt\n" : "a.txt\nb.txt\nc.txt\n", status);
    const QHash<QString, QString> environment{
        {"VISUAL", QString(visual).replace("{script}", script)},
        {"EDITOR", QString(editor).replace("{script}", script)}};
    const CliOutcome outcome = testsupport::runCli({"-d", ".", "--edit", "--apply"}, dir_,
                                                   state_->path(), {}, -1, environment);
    QVERIFY(outcome.finished);
    QCOMPARE(outcome.exitCode, exitCode);
    QVERIFY2(outcome.err.contains(mentions), qPrintable(outcome.err));
    // Both the files folder and root_ are checked for the file the injected commands would create.
    QVERIFY(!QFile::exists(dir_ + "/pwned"));
    QVERIFY(!QFile::exists(root_ + "/pwned"));
    // Only a run that ended with status 0 and changed names renames the files.
    const bool renamed = exitCode == 0 && changed;
    const QStringList renamedTree{"x.txt=a", "y.txt=b", "z.txt=c"};
    QCOMPARE(testsupport::describeTree(dir_), renamed ? renamedTree : three);
    // args.txt exists only if the script ran, so the row with the missing editor skips this part.
    if (visual.startsWith("{script}") || editor.startsWith("{script}")) {
        QFile args(root_ + "/args.txt");
        QVERIFY(args.open(QIODevice::ReadOnly));
        QStringList given = QString::fromUtf8(args.readAll()).split(u'\n', Qt::SkipEmptyParts);
        QVERIFY(!given.isEmpty());
        // The last argument is the file of names, a .txt file; the words before it must equal the
        // expected arguments.
        const QString file = given.takeLast();
        QVERIFY2(file.endsWith(".txt"), qPrintable(file));
        QCOMPARE(given, arguments);
    }
}

QTEST_GUILESS_MAIN(TestCliGivenNames)
#include "tst_cligivennames.moc"
